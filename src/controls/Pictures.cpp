#include "controls/Pictures.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QResource>
#include <QSvgRenderer>
#include <cstring>
#include <memory>

// Resources compiled into a static library are only registered when asked for by name.
static void registerPictureResources() {
    Q_INIT_RESOURCE(pictures);
    Q_INIT_RESOURCE(numbrook_raster_pictures);
}

namespace numbrook::pictures {

namespace {

void ensureRegistered() {
    static const bool registered = (registerPictureResources(), true);
    (void)registered;
}

QSvgRenderer* renderer(const QString& name) {
    static QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.insert(name, std::make_shared<QSvgRenderer>(resourcePath(name)));
    return it->get();
}

} // namespace

QString resourcePath(const QString& name) {
    ensureRegistered();
    return QStringLiteral(":/pictures/%1.svg").arg(name);
}

bool exists(const QString& name) {
    return QFile::exists(resourcePath(name));
}

QSize naturalSize(const QString& name) {
    QSvgRenderer* r = renderer(name);
    return r->isValid() ? r->defaultSize() : QSize();
}

void paint(QPainter& painter, const QString& name, const QRectF& target) {
    QSvgRenderer* r = renderer(name);
    if (r->isValid())
        r->render(&painter, target);
}

QIcon icon(const QString& name) {
    return QIcon(resourcePath(name));
}

QPixmap predrawn(const QString& name, qreal ratio) {
    ensureRegistered();
    if (ratio != 1.0 && ratio != 2.0)
        return {};
    // Plain RGB32 pixels after their width and height (tools/render_icon.cpp), stored
    // uncompressed: the image is made around the program's own copy, so nothing is decoded or
    // copied before the first paint.
    const QResource resource(
        QStringLiteral(":/pictures/raster/%1@%2x.rgb32").arg(name).arg(int(ratio)));
    const qint64 length = resource.size();
    const uchar* data = resource.data();
    quint32 size[2] = {};
    if (!data || resource.compressionAlgorithm() != QResource::NoCompression ||
        length < qint64(sizeof size))
        return {};
    std::memcpy(size, data, sizeof size);
    if (size[0] == 0 || size[1] == 0 || size[0] > 8192 || size[1] > 8192 ||
        length != qint64(sizeof size) + qint64(size[0]) * size[1] * 4)
        return {};
    const uchar* pixels = data + sizeof size;
    const int width = int(size[0]);
    const int height = int(size[1]);
    QImage image;
    if (reinterpret_cast<quintptr>(pixels) % alignof(quint32) == 0) {
        image = QImage(pixels, width, height, QImage::Format_RGB32);
    } else {
        // A QImage around outside data needs it aligned: copy it once.
        image = QImage(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), pixels + qsizetype(y) * width * 4, size_t(width) * 4);
    }
    // Set on the image: set on the pixmap, it would detach it from the program's copy.
    image.setDevicePixelRatio(ratio);
    QPixmap pixmap = QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
    if (pixmap.devicePixelRatio() != ratio)
        pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace numbrook::pictures
