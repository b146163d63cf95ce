#include "screens/SSPanel.h"

#include "screens/Bevel.h"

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
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
    update();
}

QColor SSPanel::textColour() const {
    return palette().color(QPalette::WindowText);
}

void SSPanel::setBackColour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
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
        Q_EMIT clicked();
}

} // namespace numbrook
