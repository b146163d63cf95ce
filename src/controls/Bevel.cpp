#include "controls/Bevel.h"

#include <QPainter>

namespace numbrook {

void paintBevel(QPainter& painter, const QRect& rect, BevelStyle style, int width) {
    const QColor light = style == BevelStyle::Raised ? Qt::white : QColor(128, 128, 128);
    const QColor dark = style == BevelStyle::Raised ? QColor(128, 128, 128) : Qt::white;
    painter.save();
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < width; ++i) {
        const QRect r = rect.adjusted(i, i, -i, -i);
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), light);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), light);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), dark);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), dark);
    }
    painter.restore();
}

} // namespace numbrook
