#pragma once

#include "plans/WindowPlan.h"

#include <QColor>
#include <QRect>

class QWidget;

namespace numbrook {

inline QColor toQColor(const Rgb& rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Creates the controls of a designed window inside its client area, each carrying its design
// name as object name, and applies the keyboard focus order.
void buildControls(QWidget& clientArea, const WindowSpec& plan);

QRect twipsRect(const ControlSpec& control);

} // namespace numbrook
