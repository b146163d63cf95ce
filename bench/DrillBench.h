#pragma once

// What the drill-screen benchmarks share: the real program wired to the test doubles and
// walked to its first card, and the yardstick they are all measured against.

#include "ProgramHarness.h"
#include "controls/PictureBox.h"
#include "controls/SSCommand.h"
#include "drill/DrillScreen.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/WelcomeScreen.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace numbrook::bench {

// Program start → Continue → Addition (the default tick) → NEXT: Form1 on screen with its first
// card, the answer dance come to rest. The drill's records go to `history` as well when one is
// given, from the session's start on.
struct OnDrill : testing::ProgramHarness {
    explicit OnDrill(HistoryRecorder* history = nullptr) {
        this->history.forwardTo = history;
        startSession();
        drill().show();
        if (!QTest::qWaitForWindowExposed(&drill())) {
            std::fprintf(stderr, "the drill screen never appeared on the display\n");
            std::exit(1);
        }
        waitUntilQuiet();
    }
    DrillScreen& drill() { return *flow.drill().get(); }

    // The dance runs for ten ticks after every card; measure on a screen at rest.
    void waitUntilQuiet() {
        QElapsedTimer waited;
        waited.start();
        while (drill().danceTimer().isActive() && waited.elapsed() < 2000)
            QTest::qWait(5);
        QApplication::processEvents();
    }
};

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

inline double elapsedMs(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Everything in the window drawn afresh and handed to the display at once. A window's own
// repaint() leaves alone the controls that cover it and have not changed, so every control is
// marked first.
inline void repaintAll(QWidget& window) {
    window.update();
    for (QWidget* control : window.findChildren<QWidget*>())
        control->update();
    window.repaint();
}

// One plain repaint of the whole window and all its controls: the unit the drill benchmarks
// are given in. The median of many, after a warm-up.
inline double plainRepaintMs(QWidget& window, int repaints = 200) {
    for (int i = 0; i < 20; ++i)
        repaintAll(window);
    std::vector<double> times;
    QElapsedTimer timer;
    for (int i = 0; i < repaints; ++i) {
        timer.start();
        repaintAll(window);
        times.push_back(elapsedMs(timer));
    }
    return median(times);
}

// Notes which of the watched widgets have painted since the last reset.
class PaintSpy final : public QObject {
public:
    void watch(QWidget& a, QWidget& b) {
        first_ = &a;
        second_ = &b;
        a.installEventFilter(this);
        b.installEventFilter(this);
        firstPainted_ = secondPainted_ = false;
    }
    void unwatch() {
        first_->removeEventFilter(this);
        second_->removeEventFilter(this);
    }
    bool bothPainted() const { return firstPainted_ && secondPainted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            firstPainted_ = firstPainted_ || watched == first_;
            secondPainted_ = secondPainted_ || watched == second_;
        }
        return false;
    }

private:
    QWidget* first_ = nullptr;
    QWidget* second_ = nullptr;
    bool firstPainted_ = false;
    bool secondPainted_ = false;
};

struct Click {
    double ms = 0;
    int position = 0; // the answer button pressed, 1..4
    bool painted = false;
};

// A fresh card, then a press and release of a right or a wrong answer through the window, as
// the window system delivers them; the clock stops when the event loop has painted both the
// button (its caption now red) and its face box. Sound off.
inline Click clickAnswer(OnDrill& h, bool right) {
    DrillScreen& drill = h.drill();
    h.flow.ShowQuestion();
    drill.feedback().resetAnswerCaptions();
    h.waitUntilQuiet();

    const int correct = h.session().card().correctPosition;
    Click click;
    click.position = right ? correct : correct % 4 + 1;
    auto& button = drill.control<SSCommand>(QStringLiteral("Command3D%1").arg(click.position));
    auto& face = drill.control<PictureBox>(QStringLiteral("Picture%1").arg(click.position));
    const QPoint at = button.mapTo(&drill, button.rect().center());
    QWindow& window = *drill.windowHandle();
    PaintSpy spy;
    spy.watch(button, face);

    QElapsedTimer timer;
    timer.start();
    QTest::mousePress(&window, Qt::LeftButton, {}, at);
    QTest::mouseRelease(&window, Qt::LeftButton, {}, at);
    while (!spy.bothPainted() && timer.elapsed() < 2000)
        QApplication::processEvents();
    click.ms = elapsedMs(timer);
    spy.unwatch();
    click.painted = spy.bothPainted();
    return click;
}

} // namespace numbrook::bench
