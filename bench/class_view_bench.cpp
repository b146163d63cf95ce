// The class view at class scale: 30 pupils x 200 sessions x 50 cards (300,000 cards) against
// 10 sessions, in a history file and on the class server (the private PostgreSQL of
// scripts/with-private-postgres.sh; scripts/bench.sh starts it).
//  - click → rows: the Class tab chosen in a progress window that has read its first views,
//    until the class's rows reach the table, plus one paint of the table; and until every
//    figure is there;
//  - the report, read and painted into a PDF;
//  - "Practise due problems": the session dealt from one pupil's boxes, as the flow deals it
//    when the button is pressed (the window has read the boxes when the pupil was chosen).
// Run: class_view_bench (on a display)

#include "ClassServerBench.h"
#include "HistoryFixture.h"
#include "Ratio.h"
#include "app/PracticeRound.h"
#include "history/HistorySchema.h"
#include "platform/ClockSeededRandom.h"
#include "progress/ClassQueries.h"
#include "progress/ClassReport.h"
#include "progress/ProgressQueries.h"
#include "progress/ProgressWindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <vector>

using namespace numbrook;
using namespace numbrook::bench;
using namespace numbrook::testing;

namespace {

constexpr const char* kBench = "class_view_bench";
constexpr int kRuns = 11;
constexpr int kBigPupils = 30;
constexpr int kBigSessions = kBigPupils * 200;
constexpr int kCards = 50;
constexpr int kSmallSessions = 10;
constexpr int kSmallPupils = 3;

double median(std::vector<double> runs) {
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

double msSince(const QElapsedTimer& clock) {
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Waits, turning the event loop, until `done`; the bench fails after a minute.
void waitFor(const std::function<bool()>& done, const char* what) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 60000)
            fail(kBench, QStringLiteral("gave up waiting for ") + QString::fromLatin1(what));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
}

// The generated sessions end an hour before now, so that this week and the last 30 days hold
// some of them, as a class in use does.
void fill(QSqlDatabase& db, int sessions, int pupils) {
    const QDateTime first = QDateTime::currentDateTimeUtc().addSecs(
        -(static_cast<qint64>(sessions) * kGeneratedSessionsApartSecs + 3600));
    insertGeneratedHistory(db, sessions, kCards, pupils, first);
}

struct Figures {
    double rowsMs = 0;     // click → the rows painted
    double wholeMs = 0;    // click → every figure there
    double rowsReadMs = 0; // of which reading the rows
    double reportMs = 0;
    double dealMs = 0;
    int pupils = 0;
};

Figures measure(QSqlDatabase& db, const QString& folder) {
    Figures figures;
    std::vector<double> rows;
    std::vector<double> whole;
    for (int run = 0; run < kRuns; ++run) {
        ProgressWindow window(db, [](QList<ProblemBox>) {});
        window.show();
        waitFor([&] { return !window.isReading(); }, "the window's first views");
        auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("progressTabs"));
        auto* pupils = window.findChild<QTableWidget*>(QStringLiteral("classPupils"));
        if (!tabs || !pupils)
            fail(kBench, QStringLiteral("the window has no class tab"));
        QElapsedTimer clock;
        // The moment the rows reach the table, taken as they arrive: when the whole figures
        // follow at once (a small class), the loop below may well handle both answers before
        // it looks.
        double inserted = -1;
        const auto connection =
            QObject::connect(pupils->model(), &QAbstractItemModel::rowsInserted, [&] {
                if (inserted < 0)
                    inserted = msSince(clock);
            });
        clock.start();
        tabs->setCurrentIndex(1);
        waitFor([&] { return !window.isReading(); }, "the class's figures");
        whole.push_back(msSince(clock));
        QObject::disconnect(connection);
        if (inserted < 0)
            fail(kBench, QStringLiteral("no rows reached the class's table"));
        // Then painted: the table holds as many rows as it had then.
        QElapsedTimer paint;
        paint.start();
        pupils->repaint();
        rows.push_back(inserted + msSince(paint));
        figures.pupils = pupils->rowCount();
        if (!window.classFigures().problemsCounted)
            fail(kBench, QStringLiteral("the class's figures were not read"));
    }
    figures.rowsMs = median(rows);
    figures.wholeMs = median(whole);

    std::vector<double> reads;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        QString error;
        const ClassFigures read = classRows(db, QDateTime::currentDateTimeUtc(), error);
        reads.push_back(msSince(clock));
        if (!error.isEmpty() || read.pupils.isEmpty())
            fail(kBench, QStringLiteral("cannot read the class's rows: ") + error);
    }
    figures.rowsReadMs = median(reads);

    std::vector<double> reports;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        const QString problem = writeClassReport(db, folder + QStringLiteral("/report.pdf"),
                                                 QString(), QDateTime::currentDateTime());
        reports.push_back(msSince(clock));
        if (!problem.isEmpty())
            fail(kBench, problem);
    }
    figures.reportMs = median(reports);

    // One pupil's boxes as the window reads them on choosing the pupil; the deal is timed.
    QString error;
    const QList<PupilBoxes> boxes =
        pupilBoxes(db, PupilFilter::pupil(QStringLiteral("pupil 0")), error);
    if (!error.isEmpty() || boxes.size() != 1)
        fail(kBench, QStringLiteral("cannot read one pupil's boxes: ") + error);
    ClockSeededRandom random;
    std::vector<double> deals;
    for (int run = 0; run < kRuns; ++run) {
        PracticeRound round(random);
        QElapsedTimer clock;
        clock.start();
        const std::optional<DrillSession> session = round.begin(
            boxes.first().boxes, QStringLiteral("Pupil 0"), folder, QDateTime::currentDateTime());
        deals.push_back(msSince(clock));
        if (!session)
            fail(kBench, QStringLiteral("nothing was due"));
    }
    figures.dealMs = median(deals);
    return figures;
}

void report(const char* where, const Figures& small, const Figures& big) {
    std::printf("%s: click -> rows %.1f ms (10 sessions) and %.1f ms (%d pupils, 6000 sessions, "
                "300000 cards); every figure %.1f and %.1f ms; report %.1f and %.1f ms; deal %.2f "
                "and %.2f ms (median of %d); of the click -> rows, reading the rows %.1f and %.1f "
                "ms\n",
                where, small.rowsMs, big.rowsMs, big.pupils, small.wholeMs, big.wholeMs,
                small.reportMs, big.reportMs, small.dealMs, big.dealMs, kRuns, small.rowsReadMs,
                big.rowsReadMs);
    const std::string place(where);
    printRatio("class view, click -> rows, " + place, big.rowsMs / small.rowsMs, "10 sessions",
               format("%.1f ms vs %.1f ms", big.rowsMs, small.rowsMs), "under 300 ms and 2x",
               verdict(big.rowsMs < 300 && big.rowsMs <= 2 * small.rowsMs));
    printRatio("class view, click -> every figure, " + place, big.wholeMs / small.wholeMs,
               "10 sessions", format("%.1f ms vs %.1f ms", big.wholeMs, small.wholeMs), "-", "-");
    printRatio("class report, " + place, big.reportMs / small.reportMs, "10 sessions",
               format("%.1f ms vs %.1f ms", big.reportMs, small.reportMs), "under 2 s",
               verdict(big.reportMs < 2000));
    printRatio("practise due problems deal, " + place, big.dealMs / small.dealMs, "10 sessions",
               format("%.2f ms vs %.2f ms", big.dealMs, small.dealMs), "under 50 ms",
               verdict(big.dealMs < 50));
}

QSqlDatabase serverDatabase(const PrivateServer& server, const QString& database, int sessions,
                            int pupils) {
    server.recreateDatabase(database);
    QSqlDatabase db = server.connect(database, database);
    const QString problem = prepareHistorySchema(db);
    if (!problem.isEmpty())
        fail(kBench, problem);
    fill(db, sessions, pupils);
    server.exec(db, QStringLiteral("ANALYZE"));
    return db;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir folder;
    {
        QSqlDatabase small = openHistoryFile(folder.filePath(QStringLiteral("small.sqlite")),
                                             QStringLiteral("small"));
        fill(small, kSmallSessions, kSmallPupils);
        QSqlDatabase big =
            openHistoryFile(folder.filePath(QStringLiteral("big.sqlite")), QStringLiteral("big"));
        fill(big, kBigSessions, kBigPupils);
        report("history file", measure(small, folder.path()), measure(big, folder.path()));
    }
    const PrivateServer server(kBench);
    QSqlDatabase small = serverDatabase(server, QStringLiteral("numbrook_class_view_small"),
                                        kSmallSessions, kSmallPupils);
    QSqlDatabase big =
        serverDatabase(server, QStringLiteral("numbrook_class_view_big"), kBigSessions, kBigPupils);
    report("class server", measure(small, folder.path()), measure(big, folder.path()));
    return 0;
}
