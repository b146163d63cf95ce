#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

class QPainter;
class QRectF;

namespace numbrook {

// The program's pictures are vector drawings kept as resources, so they stay crisp at any
// scale. Names are the resource names without folder and extension ("ear", "welcome-banner").
namespace pictures {

QString resourcePath(const QString& name);
bool exists(const QString& name);
// Size in device-independent pixels, as drawn at scale factor 1.
QSize naturalSize(const QString& name);
void paint(QPainter& painter, const QString& name, const QRectF& target);
QIcon icon(const QString& name);
// The picture as drawn at build time for this device pixel ratio, if it was; null otherwise.
QPixmap predrawn(const QString& name, qreal ratio);

} // namespace pictures

} // namespace numbrook
