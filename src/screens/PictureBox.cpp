#include "screens/PictureBox.h"

#include "screens/Pictures.h"

#include <QMouseEvent>
#include <QPainter>

namespace numbrook {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPicture(const QString& name) {
    picture_ = name;
    update();
}

void PictureBox::setBackColour(const QColor& colour) {
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    update();
}

QColor PictureBox::backColour() const { return palette().color(QPalette::Window); }

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), backColour());
    if (!picture_.isEmpty()) {
        const QSize size = pictures::naturalSize(picture_);
        painter.setRenderHint(QPainter::Antialiasing);
        pictures::paint(painter, picture_, QRectF(QPointF(1, 1), QSizeF(size)));
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

} // namespace numbrook
