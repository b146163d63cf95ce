#include "history/HistoryReading.h"

#include "history/ClassServer.h"
#include "history/LocalHistory.h"

#include <QCoreApplication>
#include <QSqlDatabase>

namespace numbrook {

namespace {

// Reading happens while a window waits for it: a server gets less time than the writer gives.
constexpr int kReadingConnectSeconds = 3;

} // namespace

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
