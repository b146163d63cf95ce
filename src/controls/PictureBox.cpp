#include "controls/PictureBox.h"

#include "controls/Colours.h"
#include "controls/Pictures.h"

#include <QMouseEvent>
#include <QPainter>
#include <utility>

namespace numbrook {

namespace {

// Device pixels per logical pixel where this painter draws: the screen's ratio, or the scale of
// a render into an image or a printer, whichever is larger.
qreal resolutionOf(const QPainter& painter) {
    const qreal scale =
        qMax(qAbs(painter.deviceTransform().m11()), qAbs(painter.deviceTransform().m22()));
    return qMax(painter.device()->devicePixelRatioF(), scale);
}

} // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPicture(const QString& name) {
    picture_ = name;
    update();
}

void PictureBox::setBackColour(const QColor& colour) {
    setPaletteColour(*this, QPalette::Window, colour);
    update();
}

QColor PictureBox::backColour() const {
    return palette().color(QPalette::Window);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), backColour());
    if (!picture_.isEmpty())
        painter.drawPixmap(QPointF(1, 1), rendered(resolutionOf(painter)));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QPixmap PictureBox::rendered(qreal ratio) {
    // Drawing a picture from its vector form takes milliseconds (the welcome banner's lettering
    // most of all), so it is drawn once for the resolution it is shown at and kept.
    if (cachedFor_ != picture_ || cache_.devicePixelRatio() != ratio) {
        cachedFor_ = picture_;
        cache_ = pictures::predrawn(picture_, ratio);
        if (!cache_.isNull())
            return cache_;
        const QSize size = pictures::naturalSize(picture_);
        cache_ = QPixmap((QSizeF(size) * ratio).toSize());
        cache_.setDevicePixelRatio(ratio);
        cache_.fill(Qt::transparent);
        QPainter painter(&cache_);
        painter.setRenderHint(QPainter::Antialiasing);
        pictures::paint(painter, picture_, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return cache_;
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasPressed = std::exchange(pressed_, false);
    if (wasPressed && event->button() == Qt::LeftButton &&
        rect().contains(event->position().toPoint()))
        click();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace numbrook
