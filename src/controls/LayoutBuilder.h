#pragma once

#include "controls/Colours.h" // toQColor, for the screens that build on a plan
#include "plans/WindowPlan.h"

#include <QRect>

class QWidget;

namespace numbrook {

// Creates the controls of a window plan inside its client area, each with its planned name
// (Label1, Command3D5 ...) as object name, and applies the keyboard focus order.
void buildControls(QWidget& clientArea, const WindowPlan& plan);

QRect twipsRect(const ControlPlan& control);

} // namespace numbrook
