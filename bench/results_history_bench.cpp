// The results screen with and without a history: from the press of NEXT QUESTION on a session's
// last card to the results screen painted and handed to the display, once with the drill's
// records going nowhere and once with them written by the real history writer into an SQLite
// file (which it does on its own thread, shortly after each step). Runs alternate, so that
// both see the same machine.
// Run: results_history_bench (on the display QT_QPA_PLATFORM / DISPLAY name).

#include "DrillBench.h"
#include "Ratio.h"
#include "controls/SSCommand.h"
#include "history/HistoryWriter.h"
#include "results/ResultsScreen.h"

#include <QTemporaryDir>
#include <chrono>
#include <memory>

using namespace numbrook;
using namespace numbrook::bench;
using namespace std::chrono_literals;

namespace {

constexpr int kRunsPerKind = 61;

// One session of one card, answered, up to the press of NEXT QUESTION; returns the time to
// the painted results screen.
double resultsScreenMs(HistoryRecorder* history) {
    testing::ProgramHarness h;
    h.history.forwardTo = history;
    h.writeSettings("1,9,1\r\n");
    h.startSession();
    DrillScreen* drill = h.flow.drill().get();
    if (!drill) {
        std::fprintf(stderr, "the drill screen did not open\n");
        std::exit(1);
    }
    drill->show();
    if (!QTest::qWaitForWindowExposed(drill)) {
        std::fprintf(stderr, "the drill screen never appeared on the display\n");
        std::exit(1);
    }
    QTest::mouseClick(&drill->control<SSCommand>(QStringLiteral("Command3D1")), Qt::LeftButton);
    // A pupil takes in the answer's feedback (its tunes alone last a second) before NEXT
    // QUESTION; the card's record is written meanwhile, as it is in the drill.
    QTest::qWait(300);

    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(&drill->control<SSCommand>(QStringLiteral("Command3D5")), Qt::LeftButton);
    ResultsScreen* results = h.flow.results().get();
    if (!results) {
        std::fprintf(stderr, "the results screen did not open\n");
        std::exit(1);
    }
    results->show();
    repaintAll(*results);
    const double ms = elapsedMs(timer);
    h.flow.end();
    return ms;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    HistoryWriter writer({dir.filePath(QStringLiteral("history.sqlite")),
                          dir.filePath(QStringLiteral("no-server.conf"))});
    resultsScreenMs(nullptr); // fonts, pictures and the file made before any clock runs
    resultsScreenMs(&writer);
    writer.waitUntilWritten(5s);

    std::vector<double> without, with;
    for (int run = 0; run < kRunsPerKind; ++run) {
        without.push_back(resultsScreenMs(nullptr));
        with.push_back(resultsScreenMs(&writer));
    }
    const bool allWritten = writer.waitUntilWritten(10s);
    writer.finishWrites(200ms);

    const double plain = median(without);
    const double recorded = median(with);
    std::printf("results screen painted, median of %d runs: %.2f ms without a history, %.2f ms "
                "with one (%s)\n",
                kRunsPerKind, plain, recorded,
                allWritten ? "every session written" : "NOT every session written");
    const double ratio = recorded / plain;
    printRatio("results screen with a history", ratio, "the same screen without one",
               format("%.2f ms / %.2f ms", recorded, plain), "<= 1.05x",
               verdict(ratio <= 1.05 && allWritten));
    return 0;
}
