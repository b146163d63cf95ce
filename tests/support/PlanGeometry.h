#pragma once

#include "plans/WindowPlan.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace numbrook::testing {

// Where a window plan puts things, in pixels, for tests that only need to find a window or hit
// a control: taken from the plan, so that a change of the design moves them along.

inline QSize clientSizeOf(const WindowPlan& window) {
    return {twipsToPixels(window.clientWidth), twipsToPixels(window.clientHeight)};
}

// Relative to the top left of the window's client area as designed (below any menu bar).
inline QRect controlRectOf(const WindowPlan& window, const QString& name) {
    const ControlPlan& control = controlPlan(window, name);
    return {twipsToPixels(control.left), twipsToPixels(control.top), twipsToPixels(control.width),
            twipsToPixels(control.height)};
}

inline QPoint controlCentreOf(const WindowPlan& window, const QString& name) {
    return controlRectOf(window, name).center();
}

} // namespace numbrook::testing
