#include "controls/Colours.h"

#include <QWidget>

namespace numbrook {

void setPaletteColour(QWidget& widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette p = widget.palette();
    p.setColor(role, colour);
    widget.setPalette(p);
}

} // namespace numbrook
