#include "engine/ArcGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace numbrook {

namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;

double finiteOr(double value, double fallback) {
    return std::isfinite(value) ? value : fallback;
}

// The magnitude of an angle within one turn; the sign only asks for an edge. A whole turn
// counts as zero, so an arc from 0 to 2π closes on itself like any arc whose ends meet.
double withinOneTurn(double angle) {
    const double magnitude = std::fmod(std::fabs(finiteOr(angle, 0)), kFullTurn);
    return std::isfinite(magnitude) ? magnitude : 0;
}

// The eccentric angle whose point lies on the ray at polar angle theta. Keeps the quadrant,
// so the order of angles around the ellipse stays the same.
double eccentricAngle(double theta, double halfWidth, double halfHeight) {
    if (halfWidth == halfHeight)
        return theta;
    double t = std::atan2(halfWidth * std::sin(theta), halfHeight * std::cos(theta));
    if (t < 0)
        t += kFullTurn;
    return std::clamp(t, 0.0, std::nextafter(kFullTurn, 0.0));
}

TwipPoint pointAt(const TwipPoint& centre, double t, double halfWidth, double halfHeight) {
    return TwipPoint{centre.x + halfWidth * std::cos(t), centre.y - halfHeight * std::sin(t)};
}

} // namespace

EllipseArc ellipseArcFor(const ArcShape& arc) {
    const double radius = std::max(0.0, finiteOr(arc.radius, 0));
    const double aspect = std::fabs(std::isnan(arc.aspect) ? 1.0 : arc.aspect);

    // Height over width: a tall ellipse keeps the radius as its vertical half-axis.
    double halfWidth = radius;
    double halfHeight = radius;
    if (aspect > 1)
        halfWidth = radius / aspect;
    else
        halfHeight = radius * aspect;

    EllipseArc out;
    out.centre = TwipPoint{finiteOr(arc.centre.x, 0), finiteOr(arc.centre.y, 0)};
    out.left = out.centre.x - halfWidth;
    out.top = out.centre.y - halfHeight;
    out.width = 2 * halfWidth;
    out.height = 2 * halfHeight;
    // -0.0 is not below zero, so it draws no edge, like any other zero.
    out.edgeToStart = arc.start < 0;
    out.edgeToEnd = arc.end < 0;

    const double start = withinOneTurn(arc.start);
    const double end = withinOneTurn(arc.end);
    const double startT = eccentricAngle(start, halfWidth, halfHeight);
    const double endT = eccentricAngle(end, halfWidth, halfHeight);
    out.startAngle = startT;
    if (start == end) {
        out.span = kFullTurn;
    } else {
        // Counter-clockwise from start to end: an end below the start goes on past zero.
        double span = endT - startT;
        if (end < start)
            span += kFullTurn;
        out.span = std::clamp(span, 0.0, kFullTurn);
    }
    out.startPoint = pointAt(out.centre, startT, halfWidth, halfHeight);
    out.endPoint = pointAt(out.centre, endT, halfWidth, halfHeight);
    return out;
}

} // namespace numbrook
