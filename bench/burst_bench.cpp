// Times NEXT QUESTION's drawing burst as the drill screen draws it (DrillFeedback::drawBurst on
// a shown Form1: the burst's shapes painted onto the window's drawing layer, each repainted on
// screen as it is drawn) for each of the 15 patterns, and sets it against one plain repaint of
// the same window measured in the same run, so the figures carry over between machines.
// The pattern is scripted as the first draw after the burst's reseed; every other draw comes
// from the harness's fixed-seed generator, so line widths, radii and places vary from burst to
// burst as they do in the program.
// Run: burst_bench (on the display QT_QPA_PLATFORM / DISPLAY name; scripts/bench.sh uses Xvfb).

#include "DrillBench.h"
#include "Ratio.h"
#include "engine/DrawingBurst.h"

#include <cstdio>

using namespace numbrook;
using namespace numbrook::bench;

namespace {

constexpr int kBurstsPerPattern = 11;
constexpr double kAimMs = 100;

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    OnDrill h;
    DrillScreen& drill = h.drill();
    drill.danceTimer().stop();

    const double plainMs = plainRepaintMs(drill);
    std::printf("burst on the drill screen (%d x %d px, platform %s); unit = one plain repaint of "
                "the window = %.3f ms here; %d bursts of each pattern\n\n",
                drill.width(), drill.height(), qPrintable(QApplication::platformName()), plainMs,
                kBurstsPerPattern);
    std::printf("%-7s %6s %6s | %12s %9s | %12s %9s | %11s\n", "pattern", "shapes", "widths",
                "median/plain", "median ms", "slowest/plain", "slowest ms", "shape/plain");

    double slowestMs = 0;
    int slowestPattern = 0;
    std::vector<double> allMedians;
    for (int pattern = 0; pattern < kBurstPatterns; ++pattern) {
        std::vector<double> times;
        std::size_t shapes = 0;
        int thinnest = 1000;
        int widest = 0;
        for (int run = 0; run < kBurstsPerPattern; ++run) {
            // Each card's new background clears the layer; start every burst from that state.
            drill.feedback().clearDrawing();
            drill.repaint();
            h.random.queue((pattern + 0.5) / kBurstPatterns);
            // The same draws, replayed on a copy, tell which burst is about to be drawn.
            testing::ScriptedRandom preview = h.random;
            const Burst burst = makeBurst(preview, h.flow.lastColumn());
            if (burst.pattern != pattern) {
                std::fprintf(stderr, "burst_bench: scripted pattern %d, drew %d\n", pattern,
                             burst.pattern);
                return 1;
            }
            shapes = burst.shapes.size();
            thinnest = std::min(thinnest, burst.lineWidth);
            widest = std::max(widest, burst.lineWidth);

            QElapsedTimer timer;
            timer.start();
            drill.feedback().drawBurst(h.flow.lastColumn());
            times.push_back(elapsedMs(timer));
        }
        const double medianMs = median(times);
        const double worstMs = *std::max_element(times.begin(), times.end());
        allMedians.push_back(medianMs);
        if (worstMs > slowestMs) {
            slowestMs = worstMs;
            slowestPattern = pattern;
        }
        std::printf("%-7d %6zu %3d-%-2d | %12.1f %9.2f | %12.1f %9.2f | %11.3f\n", pattern, shapes,
                    thinnest, widest, medianMs / plainMs, medianMs, worstMs / plainMs, worstMs,
                    medianMs / static_cast<double>(shapes) / plainMs);
    }
    const double worstMedian = *std::max_element(allMedians.begin(), allMedians.end());
    std::printf("\nslowest single burst: pattern %d, %.2f ms = %.0f%% of the %.0f ms aim\n",
                slowestPattern, slowestMs, 100 * slowestMs / kAimMs, kAimMs);
    // "Well under" the aim: the typical burst of every pattern under half of it, and not one
    // burst over it.
    printRatio("drawing burst, slowest pattern", worstMedian / plainMs,
               format("one plain repaint of Form1 (%.2f ms)", plainMs),
               format("median %.1f ms, slowest single burst %.1f ms", worstMedian, slowestMs),
               "whole burst well under 100 ms",
               verdict(worstMedian < kAimMs / 2 && slowestMs < kAimMs));
    return 0;
}
