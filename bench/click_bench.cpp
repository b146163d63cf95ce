// Click → painted feedback on the drill screen with the sound off: from the mouse press on an
// answer button to the moment the red caption and the face on its box have been painted and
// handed to the display, set against one plain repaint of the same window.
//
// The press and release enter through the window, as the window system delivers them; the
// clock stops when the event loop has painted both the button (its caption now red) and its
// face box and flushed the window. Each click is then checked on the display itself (a grab of
// the window from the screen, outside the clock): the face box sits over the button's caption,
// so the face and its background colour must be there.
// Run: click_bench (on the display QT_QPA_PLATFORM / DISPLAY name; scripts/bench.sh uses Xvfb).

#include "DrillBench.h"
#include "Ratio.h"
#include "controls/PictureBox.h"
#include "controls/SSCommand.h"

#include <QScreen>
#include <cstdio>

using namespace numbrook;
using namespace numbrook::bench;

namespace {

constexpr int kClicksPerKind = 25;
constexpr double kFrameMs = 16;
const QColor kPressedCaption(255, 0, 0);
const QColor kFaceYellow(255, 255, 0);

bool showsColour(const QImage& shown, const QRect& area, const QColor& colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (shown.pixelColor(x, y) == colour)
                return true;
    return false;
}

struct Kind {
    const char* label;
    bool right;
    std::vector<double> times;
    int verified = 0;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    OnDrill h;
    DrillScreen& drill = h.drill();
    QTest::mouseClick(&drill.control<PictureBox>(QStringLiteral("Picture8")), Qt::LeftButton);

    const double plainMs = plainRepaintMs(drill);
    Kind kinds[] = {{"wrong answer", false, {}, 0}, {"right answer", true, {}, 0}};
    for (int click = 0; click < 2 * kClicksPerKind; ++click) {
        Kind& kind = kinds[click % 2];
        const Click done = clickAnswer(h, kind.right);
        const int k = done.position;
        if (!done.painted) {
            std::fprintf(stderr, "click_bench: button %d or its face was never painted\n", k);
            return 1;
        }
        kind.times.push_back(done.ms);
        auto& button = drill.control<SSCommand>(QStringLiteral("Command3D%1").arg(k));
        auto& face = drill.control<PictureBox>(QStringLiteral("Picture%1").arg(k));

        const QImage shown = drill.screen()->grabWindow(drill.winId()).toImage();
        const QRect faceArea(face.mapTo(&drill, QPoint(0, 0)), face.size());
        // The face box sits over the button's caption, so what the pupil sees of the press is
        // the face on its colour; the caption's red must have been painted under it.
        if (button.textColour() == kPressedCaption && face.isVisible() &&
            showsColour(shown, faceArea, face.backColour()) &&
            showsColour(shown, faceArea, kFaceYellow))
            ++kind.verified;
    }

    std::printf("click -> painted feedback on the drill screen, sound off (platform %s, %d clicks "
                "of each kind); unit = one plain repaint of the window = %.3f ms here\n\n",
                qPrintable(QApplication::platformName()), kClicksPerKind, plainMs);
    std::printf("%-14s %10s %11s %13s %14s %20s\n", "", "median ms", "slowest ms", "median/plain",
                "slowest/plain", "checked on screen");
    double worstMedian = 0;
    double slowest = 0;
    for (const Kind& kind : kinds) {
        const double m = median(kind.times);
        const double worst = *std::max_element(kind.times.begin(), kind.times.end());
        worstMedian = std::max(worstMedian, m);
        slowest = std::max(slowest, worst);
        std::printf("%-14s %10.2f %11.2f %13.2f %14.2f %14d of %d\n", kind.label, m, worst,
                    m / plainMs, worst / plainMs, kind.verified, kClicksPerKind);
    }
    std::printf("\n");
    printRatio("click -> painted feedback, sound off", worstMedian / plainMs,
               format("one plain repaint of Form1 (%.2f ms)", plainMs),
               format("median %.2f ms, slowest %.2f ms", worstMedian, slowest),
               "under one frame (16 ms)", verdict(worstMedian < kFrameMs));
    const bool allVerified =
        kinds[0].verified == kClicksPerKind && kinds[1].verified == kClicksPerKind;
    return allVerified ? 0 : 1;
}
