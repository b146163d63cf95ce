#include "history/ClassServer.h"
#include "history/HistoryExport.h"
#include "history/HistoryReading.h"
#include "history/HistoryWriter.h"
#include "history/LocalHistory.h"
#include "platform/HistoryModule.h"
#include "progress/ProgressEntry.h"

#include <QSqlDatabase>

namespace numbrook {

namespace {

const QString kExportConnection = QStringLiteral("numbrook-export");

HistoryPlaces userPlaces() {
    return {defaultHistoryFile(), defaultClassServerFile()};
}

class HistoryModuleLibrary final : public HistoryModule {
public:
    HistoryModuleLibrary() : places_(userPlaces()), writer_(places_) {}

    HistoryRecorder& recorder() override { return writer_; }
    void finishWrites(std::chrono::milliseconds limit) override {
        // The program is ending: its windows close at once, this one with them.
        closeProgressWindow();
        writer_.finishWrites(limit);
    }

    void openProgressWindow(std::function<void(QList<MissedProblem>, QString)> practise) override {
        // The window opens at once and opens the history itself, off this thread.
        showProgressWindow(readingAccess(places_), writer_.problem(), std::move(practise));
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
    HistoryPlaces places_;
    HistoryWriter writer_;
};

} // namespace

} // namespace numbrook

extern "C" Q_DECL_EXPORT numbrook::HistoryModule* numbrook_history_module() {
    // Made once and never destroyed: the writer's thread may outlive every caller.
    static numbrook::HistoryModule* module = new numbrook::HistoryModuleLibrary;
    return module;
}
