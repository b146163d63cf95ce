#include "history/HistoryReading.h"

#include "history/ClassServer.h"
#include "history/LocalHistory.h"
#include "history/ServerDeadline.h"

#include <QCoreApplication>
#include <QSqlDatabase>

namespace numbrook {

namespace {

// Reading happens while a window waits for it: a server gets less time than the writer gives.
constexpr int kReadingConnectSeconds = 3;

// The reader's connection on the class server, as the server lists it (pg_stat_activity): a
// teacher, or a test, tells it from the program's writer by this.
const QString kReadingApplicationName = QStringLiteral("numbrook-progress");

void nameTheConnection(ClassServerSettings& settings) {
    for (const QString& option : settings.connectOptions.split(QLatin1Char(';')))
        if (option.startsWith(QLatin1String("application_name=")))
            return;
    if (!settings.connectOptions.isEmpty())
        settings.connectOptions += QLatin1Char(';');
    settings.connectOptions += QStringLiteral("application_name=") + kReadingApplicationName;
}

class ReadingAccess final : public HistoryAccess {
public:
    explicit ReadingAccess(HistoryPlaces places) : places_(std::move(places)) {}

    Opening openClassServer(const QString& connectionName) const override {
        ClassServerSettings server = readClassServerSettings(places_.classServerFile);
        if (!server.configured)
            return {false, server.problem};
        nameTheConnection(server);
        const QString problem =
            numbrook::openClassServer(connectionName, server, kReadingConnectSeconds);
        if (!problem.isEmpty())
            QSqlDatabase::removeDatabase(connectionName);
        return {problem.isEmpty(), problem};
    }

    Opening openThisComputer(const QString& connectionName) const override {
        const OpenOutcome local = openLocalHistory(connectionName, places_.localFile);
        return {local.open, local.problem};
    }

    bool runWithinDeadline(const QSqlDatabase& db,
                           const std::function<void()>& call) const override {
        ServerDeadline deadline(db, kReadingDeadline);
        call();
        return deadline.expired();
    }

    std::chrono::milliseconds longestCall() const override {
        return kReadingDeadline + kCancelGrace;
    }

private:
    HistoryPlaces places_;
};

} // namespace

std::shared_ptr<const HistoryAccess> readingAccess(const HistoryPlaces& places) {
    return std::make_shared<ReadingAccess>(places);
}

ReadingOutcome openHistoryForReading(const QString& connectionName, const HistoryPlaces& places,
                                     WhenServerFails whenServerFails) {
    const ClassServerSettings server = readClassServerSettings(places.classServerFile);
    QString serverProblem = server.problem;
    if (server.configured) {
        serverProblem = openClassServer(connectionName, server, kReadingConnectSeconds);
        if (serverProblem.isEmpty())
            return {true, {}};
        QSqlDatabase::removeDatabase(connectionName);
    }
    if (!serverProblem.isEmpty() && whenServerFails == WhenServerFails::Refuse)
        return {false, serverProblem};
    const OpenOutcome local = openLocalHistory(connectionName, places.localFile);
    QString problem =
        serverProblem.isEmpty()
            ? local.problem
            : QCoreApplication::translate("numbrook::HistoryReading",
                                          "Only this computer's sessions are shown: ") +
                  serverProblem +
                  (local.problem.isEmpty() ? QString() : QLatin1Char('\n') + local.problem);
    return {local.open, problem};
}

} // namespace numbrook
