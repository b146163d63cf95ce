#pragma once

// What the drill-screen benchmarks share: the real program wired to the test doubles and
// walked to its first card, and the yardstick they are all measured against.

#include "ProgramHarness.h"
#include "drill/DrillScreen.h"
#include "setup/OperationChoiceScreen.h"
#include "shell/WelcomeScreen.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace numbrook::bench {

// Program start → Continue → Addition (the default tick) → NEXT: Form1 on screen with its first
// card, the answer dance come to rest.
struct OnDrill : testing::ProgramHarness {
    OnDrill() {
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

} // namespace numbrook::bench
