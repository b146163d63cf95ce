// Reading the class view's figures (a row per pupil and the families' grid) over a class of
// 30 pupils x 200 sessions x 50 cards (300,000 cards) in a history file, against 10 sessions.
// The window shows the rows as soon as this read is answered, so it is the bulk of the wait
// after a click on the class tab.
// Run: class_view_bench

#include "HistoryFixture.h"
#include "Ratio.h"
#include "progress/ClassQueries.h"
#include "progress/ClassReport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

using namespace numbrook;
using namespace numbrook::bench;
using namespace numbrook::testing;

namespace {

constexpr int kRuns = 5;

double medianReadMs(QSqlDatabase& db) {
    // The generated history ends in 2022; "now" is set just after its last session.
    const QDateTime now = QDateTime(QDate(2023, 9, 1), QTime(12, 0), Qt::UTC);
    std::vector<double> runs;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer clock;
        clock.start();
        QString error;
        const ClassFigures figures =
            classFigures(db, weekStartUtc(now), familiesFromUtc(now), error);
        runs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        if (!error.isEmpty() || figures.pupils.isEmpty()) {
            std::fprintf(stderr, "class_view_bench: %s\n", qPrintable(error));
            std::exit(1);
        }
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    QSqlDatabase small =
        openHistoryFile(folder.filePath(QStringLiteral("small.sqlite")), QStringLiteral("small"));
    insertGeneratedHistory(small, 10, 50, 3);
    QSqlDatabase big =
        openHistoryFile(folder.filePath(QStringLiteral("big.sqlite")), QStringLiteral("big"));
    insertGeneratedHistory(big, 30 * 200, 50, 30);
    const double smallMs = medianReadMs(small);
    const double bigMs = medianReadMs(big);
    std::printf("class view figures: %.1f ms over 10 sessions, %.1f ms over 6000 sessions and "
                "300000 cards (median of %d)\n",
                smallMs, bigMs, kRuns);
    printRatio("class view, 30 pupils x 200 sessions", bigMs / smallMs, "10 sessions",
               format("%.1f ms vs %.1f ms", bigMs, smallMs), "under 300 ms", verdict(bigMs < 300));
    return 0;
}
