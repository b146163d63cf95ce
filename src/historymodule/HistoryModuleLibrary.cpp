#include "history/ClassServer.h"
#include "history/HistoryExport.h"
#include "history/HistoryReading.h"
#include "history/HistoryWriter.h"
#include "history/LocalHistory.h"
#include "platform/HistoryModule.h"
#include "progress/ProgressEntry.h"

#include <QSqlDatabase>
#include <memory>

namespace numbrook {

namespace {

const QString kProgressConnection = QStringLiteral("numbrook-progress");
const QString kExportConnection = QStringLiteral("numbrook-export");

HistoryPlaces userPlaces() {
    return {defaultHistoryFile(), defaultClassServerFile()};
}

class HistoryModuleLibrary final : public HistoryModule {
public:
    HistoryModuleLibrary() : places_(userPlaces()) {}

    HistoryRecorder& recorder() override { return writer(); }
    void startWriting() override { writer(); }
    bool finishWrites(std::chrono::milliseconds localLimit,
                      std::chrono::milliseconds serverLimit) override {
        // The program is ending: its windows close at once, this one with them.
        closeProgressWindow();
        return !writer_ || writer_->finishWrites(localLimit, serverLimit);
    }

    void openProgressWindow(std::function<void(QList<MissedProblem>)> practise) override {
        QString problem;
        if (!QSqlDatabase::contains(kProgressConnection) ||
            !QSqlDatabase::database(kProgressConnection, false).isOpen())
            problem =
                openHistoryForReading(kProgressConnection, places_, WhenServerFails::ReadLocalFile)
                    .problem;
        const QString writing = writer().problem();
        if (!writing.isEmpty())
            problem = problem.isEmpty() ? writing : problem + QLatin1Char('\n') + writing;
        showProgressWindow(kProgressConnection, problem, std::move(practise));
    }

    QString exportCsv(const QString& path) override {
        QString problem;
        {
            const ReadingOutcome opened =
                openHistoryForReading(kExportConnection, places_, WhenServerFails::Refuse);
            if (!opened.open) {
                problem = opened.problem;
            } else {
                QSqlDatabase db = QSqlDatabase::database(kExportConnection, false);
                problem = exportHistoryCsv(db, path);
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(kExportConnection);
        return problem.split(QLatin1Char('\n')).constFirst();
    }

private:
    // Made when the program first needs it (startWriting, or the first record), on the GUI
    // thread; the command line's export never starts one.
    HistoryWriter& writer() {
        if (!writer_)
            writer_ = std::make_unique<HistoryWriter>(places_);
        return *writer_;
    }

    HistoryPlaces places_;
    std::unique_ptr<HistoryWriter> writer_;
};

} // namespace

} // namespace numbrook

extern "C" Q_DECL_EXPORT numbrook::HistoryModule* numbrook_history_module() {
    // Made once and never destroyed: the writer's thread may outlive every caller.
    static numbrook::HistoryModule* module = new numbrook::HistoryModuleLibrary;
    return module;
}
