#include "controls/SSCommand.h"

#include "controls/Bevel.h"
#include "controls/Colours.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace numbrook {

SSCommand::SSCommand(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setPaletteColour(*this, QPalette::Button, kButtonFace);
}

void SSCommand::setDisplayOnly(bool displayOnly) {
    if (displayOnly_ == displayOnly)
        return;
    displayOnly_ = displayOnly;
    // Qt keeps the description it made when the caption was first set, role and all: drop it,
    // so that the next reader gets one made for the new role.
    if (QAccessibleInterface* described = QAccessible::queryAccessibleInterface(this))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(described));
}

void SSCommand::setTextColour(const QColor& colour) {
    setPaletteColour(*this, QPalette::ButtonText, colour);
    update();
}

QColor SSCommand::textColour() const {
    return palette().color(QPalette::ButtonText);
}

QSize SSCommand::sizeHint() const {
    return size();
}

void SSCommand::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, palette().color(QPalette::Button));
    painter.setPen(Qt::black);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    const bool down = isDown();
    paintBevel(painter, r.adjusted(1, 1, -1, -1), down ? BevelStyle::Sunken : BevelStyle::Raised);

    const QRect textRect = r.adjusted(3, 3, -3, -3).translated(down ? 1 : 0, down ? 1 : 0);
    painter.setFont(font());
    painter.setPen(textColour());
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text());

    if (hasFocus()) {
        QPen pen(Qt::black, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRect textBounds =
            painter.boundingRect(textRect, Qt::AlignCenter | Qt::TextSingleLine, text());
        painter.drawRect(textBounds.adjusted(-2, -1, 1, 0).intersected(r.adjusted(3, 3, -4, -4)));
    }
}

void SSCommand::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace numbrook
