#include "history/ClassServer.h"
#include "history/HistoryErasure.h"
#include "history/HistoryExport.h"
#include "history/HistoryReading.h"
#include "history/HistoryWriter.h"
#include "history/LocalHistory.h"
#include "platform/HistoryModule.h"
#include "progress/ClassReport.h"
#include "progress/ProgressEntry.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSqlDatabase>
#include <QStringList>
#include <memory>

namespace numbrook {

namespace {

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

    void openProgressWindow(std::function<void(QList<ProblemBox>, QString)> practise) override {
        // The window opens at once and opens the history itself, off this thread.
        setProgressEraser(eraser());
        showProgressWindow(readingAccess(places_), historyProblem(), std::move(practise));
    }

    QString exportCsv(const QString& path, bool perSession) override {
        return withHistoryRead([&](QSqlDatabase& db) {
            return exportHistoryCsv(db, path,
                                    perSession ? ExportLines::PerSession : ExportLines::PerCard);
        });
    }

    Forgetting forgetPupil(const QString& name) override {
        const ErasureReport report = eraser()->forgetPupil(name);
        return {report.done, report.text};
    }

    QString writeReport(const QString& path, const QString& pupil) override {
        return withHistoryRead([&](QSqlDatabase& db) {
            return writeClassReport(db, path, pupil, QDateTime::currentDateTime());
        });
    }

private:
    // The command line's reads (the export, the report): the whole history, from the class
    // server where one is set and answers, on a connection of their own that is gone after.
    // Returns "" or the first line of what went wrong.
    template <typename Read> QString withHistoryRead(Read read) {
        QString problem;
        {
            const ReadingOutcome opened =
                openHistoryForReading(kExportConnection, places_, WhenServerFails::Refuse);
            if (!opened.open) {
                problem = opened.problem;
            } else {
                QSqlDatabase db = QSqlDatabase::database(kExportConnection, false);
                problem = read(db);
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(kExportConnection);
        return problem.split(QLatin1Char('\n')).constFirst();
    }

    std::shared_ptr<HistoryEraser> eraser() {
        if (!eraser_)
            eraser_ = std::make_shared<HistoryEraser>(writer(), places_);
        return eraser_;
    }

    // What the progress window says about the history before it has read anything: the
    // writer's latest trouble, and the damaged files that were moved aside, which hold what
    // could not be saved from them.
    QString historyProblem() {
        QStringList lines;
        if (const QString writing = writer().problem(); !writing.isEmpty())
            lines << writing;
        QStringList copies;
        for (const QString& copy : movedAsideCopies(places_.localFile))
            copies << QDir::toNativeSeparators(copy);
        if (!copies.isEmpty())
            lines << QCoreApplication::translate("numbrook::HistoryModule",
                                                 "Damaged history files kept aside: %1")
                         .arg(copies.join(QStringLiteral(", ")));
        return lines.join(QLatin1Char('\n'));
    }

    // Made when the program first needs it (startWriting, or the first record), on the GUI
    // thread; the command line's export never starts one.
    HistoryWriter& writer() {
        if (!writer_)
            writer_ = std::make_unique<HistoryWriter>(places_);
        return *writer_;
    }

    HistoryPlaces places_;
    std::unique_ptr<HistoryWriter> writer_;
    std::shared_ptr<HistoryEraser> eraser_;
};

} // namespace

} // namespace numbrook

extern "C" Q_DECL_EXPORT numbrook::HistoryModule* numbrook_history_module() {
    // Made once and never destroyed: the writer's thread may outlive every caller.
    static numbrook::HistoryModule* module = new numbrook::HistoryModuleLibrary;
    return module;
}
