#include "controls/SSPanel.h"

#include "controls/Bevel.h"
#include "controls/Colours.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace numbrook {

SSPanel::SSPanel(QWidget* parent) : QWidget(parent) {}

void SSPanel::setText(const QString& text) {
    text_ = text;
    setAccessibleName(text);
    update();
}

void SSPanel::setTextColour(const QColor& colour) {
    setPaletteColour(*this, QPalette::WindowText, colour);
    update();
}

QColor SSPanel::textColour() const {
    return palette().color(QPalette::WindowText);
}

void SSPanel::setBackColour(const QColor& colour) {
    setPaletteColour(*this, QPalette::Window, colour);
    update();
}

QColor SSPanel::backColour() const {
    return palette().color(QPalette::Window);
}

void SSPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, backColour());
    paintBevel(painter, r, BevelStyle::Raised);
    painter.setFont(paintFont());
    painter.setPen(textColour());
    painter.drawText(textArea(), textFlags(), text_);
    if (hasFocus()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        const QRect bounds = painter.boundingRect(textArea(), textFlags(), text_);
        painter.drawRect(bounds.adjusted(-3, -1, 2, 0).intersected(rect().adjusted(3, 3, -4, -4)));
    }
}

void SSPanel::setActsAsButton(bool button) {
    actsAsButton_ = button;
    setFocusPolicy(button ? Qt::StrongFocus : Qt::NoFocus);
}

void SSPanel::click() {
    Q_EMIT clicked();
}

QRect SSPanel::textArea() const {
    return rect().adjusted(2, 2, -2, -2);
}

int SSPanel::textFlags() const {
    return flagsFor(paintFont());
}

int SSPanel::flagsFor(const QFont& font) const {
    // One centred line; a text too long for it breaks between words instead of being cut off.
    const bool fits = QFontMetrics(font).horizontalAdvance(text_) <= textArea().width();
    return Qt::AlignCenter | (fits ? Qt::TextSingleLine : Qt::TextWordWrap);
}

void SSPanel::setShrinkToFit(bool shrink) {
    shrinkToFit_ = shrink;
    update();
}

QFont SSPanel::paintFont() const {
    QFont f = font();
    if (!shrinkToFit_)
        return f;
    const QRect area = textArea();
    constexpr double kSmallest = 6;
    for (double points = f.pointSizeF(); points > kSmallest; points -= 0.5) {
        f.setPointSizeF(points);
        const QRect needed = QFontMetrics(f).boundingRect(area, flagsFor(f), text_);
        if (needed.width() <= area.width() && needed.height() <= area.height())
            return f;
    }
    f.setPointSizeF(kSmallest);
    return f;
}

void SSPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
}

void SSPanel::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (wasPressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        click();
}

void SSPanel::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first half of a double click already pressed the panel.
    event->accept();
}

void SSPanel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool presses = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!actsAsButton_ || !presses) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat())
        return;
    // Space acts when let go, as on any button; Return and Enter at once.
    if (key == Qt::Key_Space)
        spaceDown_ = true;
    else
        click();
}

void SSPanel::keyReleaseEvent(QKeyEvent* event) {
    if (!actsAsButton_ || event->key() != Qt::Key_Space) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (event->isAutoRepeat() || !spaceDown_)
        return;
    spaceDown_ = false;
    click();
}

void SSPanel::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void SSPanel::focusOutEvent(QFocusEvent* event) {
    spaceDown_ = false;
    update();
    QWidget::focusOutEvent(event);
}

} // namespace numbrook
