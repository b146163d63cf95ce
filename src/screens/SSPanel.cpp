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

QColor SSPanel::textColour() const { return palette().color(QPalette::WindowText); }

void SSPanel::setBackColour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    update();
}

QColor SSPanel::backColour() const { return palette().color(QPalette::Window); }

void SSPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, backColour());
    paintBevel(painter, r, BevelStyle::Raised);
    painter.setFont(font());
    painter.setPen(textColour());
    painter.drawText(r.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextSingleLine, text_);
}

void SSPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
}

void SSPanel::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

} // namespace numbrook
