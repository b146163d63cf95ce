#pragma once

#include "plans/WindowPlan.h"

#include <QColor>
#include <QRect>

class QWidget;

namespace numbrook {

inline QColor toQColor(const Rgb& rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Creates the controls of a window plan inside its client area, each with its planned name
// (Label1, Command3D5 ...) as object name, and applies the keyboard focus order.
void buildControls(QWidget& clientArea, const WindowPlan& plan);

QRect twipsRect(const ControlPlan& control);

} // namespace numbrook
