#include "controls/Pictures.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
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
    QPixmap pixmap(QStringLiteral(":/pictures/raster/%1@%2x.png").arg(name).arg(int(ratio)));
    if (!pixmap.isNull())
        pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace numbrook::pictures
