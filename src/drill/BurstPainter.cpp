#include "drill/BurstPainter.h"

#include "engine/ArcGeometry.h"
#include "plans/Twips.h"
#include "controls/LayoutBuilder.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace numbrook {

namespace {

constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

double toPixels(double twips) {
    return twips / kTwipsPerPixel;
}
QPointF toPixels(const TwipPoint& point) {
    return {toPixels(point.x), toPixels(point.y)};
}

QColor paletteQColour(int entry) {
    return toQColor(paletteColour(std::clamp(entry, 0, static_cast<int>(kPalette.size()) - 1)));
}

class ShapePainter {
public:
    ShapePainter(QPainter& painter, int lineWidth)
        : painter_(painter), lineWidth_(std::max(1, lineWidth)) {}

    QRegion operator()(const PointShape& point) {
        use(paletteQColour(point.colour));
        const QPointF at = toPixels(point.at);
        painter_.drawPoint(at);
        return around(QRectF(at, at));
    }

    QRegion operator()(const LineShape& line) {
        use(paletteQColour(line.colour));
        const QPointF from = toPixels(line.from);
        const QPointF to = toPixels(line.to);
        painter_.drawLine(from, to);
        return alongLine(from, to);
    }

    QRegion operator()(const BoxShape& box) {
        use(paletteQColour(box.colour));
        const QRectF outline =
            QRectF(toPixels(box.corner), toPixels(box.oppositeCorner)).normalized();
        painter_.drawRect(outline);
        // Only the four sides change; the inside is not filled.
        return around(QRectF(outline.topLeft(), outline.topRight())) |
               around(QRectF(outline.bottomLeft(), outline.bottomRight())) |
               around(QRectF(outline.topLeft(), outline.bottomLeft())) |
               around(QRectF(outline.topRight(), outline.bottomRight()));
    }

    QRegion operator()(const CircleShape& circle) {
        use(toQColor(circle.colour));
        const double radius = std::max(0.0, toPixels(circle.radius));
        const QPointF centre = toPixels(circle.centre);
        painter_.drawEllipse(centre, radius, radius);
        return around(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius));
    }

    QRegion operator()(const ArcShape& arc) {
        use(toQColor(arc.colour));
        const EllipseArc geometry = ellipseArcFor(arc);
        const QRectF ellipse(toPixels(geometry.left), toPixels(geometry.top),
                             toPixels(geometry.width), toPixels(geometry.height));
        const double startDegrees = geometry.startAngle * kDegreesPerRadian;
        const double spanDegrees = geometry.span * kDegreesPerRadian;

        QPainterPath path;
        if (geometry.edgeToStart)
            path.moveTo(toPixels(geometry.centre)); // arcTo adds the line out to the start
        else
            path.arcMoveTo(ellipse, startDegrees);
        path.arcTo(ellipse, startDegrees, spanDegrees);
        if (geometry.edgeToEnd)
            path.lineTo(toPixels(geometry.centre));
        painter_.drawPath(path);
        return around(path.boundingRect());
    }

private:
    void use(const QColor& colour) {
        QPen pen(colour, lineWidth_, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
    }

    // Half the pen reaches past the geometry, and one more pixel covers the rounding of
    // aliased drawing.
    QRegion around(const QRectF& geometry) const {
        const double margin = lineWidth_ / 2.0 + 1;
        return QRegion(geometry.adjusted(-margin, -margin, margin, margin).toAlignedRect());
    }

    // A long slanting line crosses only a thin band of its bounding box; covering it piece by
    // piece keeps the repaint, and the controls it has to redraw, small.
    QRegion alongLine(const QPointF& from, const QPointF& to) const {
        constexpr double kPieceLength = 64;
        constexpr int kMostPieces = 64;
        const double length = std::hypot(to.x() - from.x(), to.y() - from.y());
        const int pieces =
            std::clamp(static_cast<int>(std::ceil(length / kPieceLength)), 1, kMostPieces);
        QRegion region;
        QPointF pieceStart = from;
        for (int piece = 1; piece <= pieces; ++piece) {
            const QPointF pieceEnd = from + (to - from) * (static_cast<double>(piece) / pieces);
            region |= around(QRectF(pieceStart, pieceEnd).normalized());
            pieceStart = pieceEnd;
        }
        return region;
    }

    QPainter& painter_;
    int lineWidth_;
};

} // namespace

QRegion paintBurstShape(QPainter& painter, const BurstShape& shape, int lineWidth) {
    return std::visit(ShapePainter(painter, lineWidth), shape);
}

} // namespace numbrook
