#include "controls/SSCheck.h"

#include "controls/Bevel.h"
#include "controls/Colours.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace numbrook {

SSCheck::SSCheck(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setPaletteColour(*this, QPalette::Button, kButtonFace);
}

QSize SSCheck::sizeHint() const {
    return size();
}

void SSCheck::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QRect r = rect();
    painter.fillRect(r, palette().color(QPalette::Button));

    const int side = qMin(13, r.height() - 4);
    const QRect box(4, (r.height() - side) / 2, side, side);
    painter.fillRect(box, Qt::white);
    paintBevel(painter, box.adjusted(-2, -2, 1, 1), BevelStyle::Sunken);
    if (isChecked()) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath tick;
        tick.moveTo(box.left() + side * 0.2, box.top() + side * 0.5);
        tick.lineTo(box.left() + side * 0.42, box.top() + side * 0.75);
        tick.lineTo(box.left() + side * 0.82, box.top() + side * 0.22);
        painter.setPen(
            QPen(Qt::black, qMax(1.5, side / 6.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(tick);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }

    const QRect textRect(box.right() + 6, 0, r.width() - box.right() - 8, r.height());
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    if (hasFocus()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        const QRect bounds = painter.boundingRect(
            textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
        painter.drawRect(bounds.adjusted(-1, 0, 1, 0).intersected(r.adjusted(0, 0, -1, -1)));
    }
}

void SSCheck::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace numbrook
