#include "controls/ClientArea.h"

#include "controls/Colours.h"

#include <QPaintEvent>
#include <QPainter>

namespace numbrook {

ClientArea::ClientArea(QWidget* parent) : QWidget(parent) {}

void ClientArea::setBackgroundColour(const QColor& colour) {
    setPaletteColour(*this, QPalette::Window, colour);
    setAutoFillBackground(true);
    clearDrawing();
    update();
}

QColor ClientArea::backgroundColour() const {
    return palette().color(QPalette::Window);
}

QImage& ClientArea::drawingLayer() {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (layer_.size() != pixels || layer_.devicePixelRatio() != ratio) {
        layer_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        layer_.setDevicePixelRatio(ratio);
        layer_.fill(Qt::transparent);
    }
    return layer_;
}

void ClientArea::clearDrawing() {
    if (layer_.isNull())
        return;
    layer_ = QImage();
    update();
}

void ClientArea::paintEvent(QPaintEvent* event) {
    if (layer_.isNull())
        return;
    QPainter painter(this);
    const qreal ratio = layer_.devicePixelRatio();
    for (const QRect& r : event->region()) {
        const QRect source((QPointF(r.topLeft()) * ratio).toPoint(),
                           (QSizeF(r.size()) * ratio).toSize());
        painter.drawImage(r, layer_, source);
    }
}

} // namespace numbrook
