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

// A text of a window's plan in the program's language (the window's name is its context).
QString translatedText(const QString& window, const QString& text);

} // namespace numbrook
