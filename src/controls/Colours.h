#pragma once

#include "plans/Palette.h"

#include <QColor>
#include <QPalette>

class QWidget;

namespace numbrook {

inline QColor toQColor(const Rgb& rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Changes one role of the widget's own palette and keeps the others as they are, set or
// inherited.
void setPaletteColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour);

} // namespace numbrook
