// Opening the progress window over a big history (10,000 sessions, 500,000 cards) against the
// same window over 10 sessions: from the call that opens it to its first frame painted, with
// the history file already open, as the history module holds it.
// Run: progress_bench (on the display QT_QPA_PLATFORM / DISPLAY name; scripts/bench.sh uses Xvfb).

#include "HistoryFixture.h"
#include "Ratio.h"
#include "history/LocalHistory.h"
#include "progress/ProgressEntry.h"
#include "progress/ProgressWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

using namespace numbrook;
using namespace numbrook::bench;
using namespace numbrook::testing;

namespace {

constexpr int kRuns = 9;

class FirstPaint final : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

struct Opening {
    double firstFrameMs = 0;
    double missedCountedMs = 0; // the missed problems are counted apart and listed afterwards
    double firstOpeningMs = 0;  // the run's first opening: nothing of the file in SQLite's cache
    double boxesReadMs = 0;     // from choosing one pupil until their boxes are read
};

Opening openOnce(const QString& connection) {
    FirstPaint spy;
    QElapsedTimer clock;
    clock.start();
    showProgressWindow(connection, QString(), [](QList<ProblemBox>) {});
    ProgressWindow* window = progressWindow();
    window->installEventFilter(&spy);
    while (!spy.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Opening opening;
    opening.firstFrameMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    while (!window->missedCounted())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    opening.missedCountedMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    // The pupils are in the chooser once the reads asked for at the opening are answered.
    while (window->isReading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    auto* chooser = window->findChild<QComboBox*>(QStringLiteral("pupilChooser"));
    clock.restart();
    chooser->setCurrentIndex(1);
    while (!window->boxesRead())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    opening.boxesReadMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    window->removeEventFilter(&spy);
    closeProgressWindow();
    QCoreApplication::processEvents();
    return opening;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Opening medianOpening(const QString& connection) {
    std::vector<double> frames;
    std::vector<double> counted;
    std::vector<double> boxes;
    // The first opening also loads the chart's and the table's code (over the small history,
    // measured first).
    const double firstMs = openOnce(connection).firstFrameMs;
    for (int run = 0; run < kRuns; ++run) {
        const Opening opening = openOnce(connection);
        frames.push_back(opening.firstFrameMs);
        counted.push_back(opening.missedCountedMs);
        boxes.push_back(opening.boxesReadMs);
    }
    return {median(frames), median(counted), firstMs, median(boxes)};
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir folder;
    QSqlDatabase small =
        openHistoryFile(folder.filePath(QStringLiteral("small.sqlite")), QStringLiteral("small"));
    insertGeneratedHistory(small, 10, 50, 3);
    QSqlDatabase big =
        openHistoryFile(folder.filePath(QStringLiteral("big.sqlite")), QStringLiteral("big"));
    QElapsedTimer filling;
    filling.start();
    insertGeneratedHistory(big, 10'000, 50, 30);
    for (const QString& name : {QStringLiteral("small"), QStringLiteral("big")}) {
        const OpenOutcome opened = openLocalHistory(name, folder.filePath(name + ".sqlite"));
        if (!opened.open) {
            std::fprintf(stderr, "progress_bench: %s\n", qPrintable(opened.problem));
            return 1;
        }
    }
    std::printf("big history of 10000 sessions, 500000 cards made in %.1f s\n",
                static_cast<double>(filling.elapsed()) / 1000);

    const Opening small10 = medianOpening(QStringLiteral("small"));
    const Opening big10k = medianOpening(QStringLiteral("big"));
    const double smallMs = small10.firstFrameMs;
    const double bigMs = big10k.firstFrameMs;
    std::printf("progress window, first frame: %.1f ms over 10 sessions, %.1f ms over 10000 "
                "sessions and 500000 cards (median of %d)\n",
                smallMs, bigMs, kRuns);
    std::printf("the first opening of the big history in the run, its file not yet in SQLite's "
                "cache: %.1f ms\n",
                big10k.firstOpeningMs);
    std::printf("missed problems listed: %.1f ms over 10 sessions, %.1f ms over 10000 sessions "
                "(all pupils, counted apart from the window)\n",
                small10.missedCountedMs, big10k.missedCountedMs);
    std::printf("one pupil's learnt, learning and due counted: %.1f ms over 10 sessions, %.1f ms "
                "over 10000 sessions (from choosing the pupil)\n",
                small10.boxesReadMs, big10k.boxesReadMs);
    const double ratio = bigMs / smallMs;
    printRatio("progress window, 10000 sessions", ratio, "10 sessions",
               format("%.1f ms vs %.1f ms", bigMs, smallMs), "under 2x and under 200 ms",
               verdict(ratio < 2 && bigMs < 200));
    return 0;
}
