#pragma once

#include "plans/Palette.h"

#include <variant>

namespace numbrook {

// A place in the drill window in twips; bursts keep the fractions of their random values.
struct TwipPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const TwipPoint&, const TwipPoint&) = default;
};

// Points, lines and boxes carry the palette entry that was the drawing colour when they were
// made; circles and arcs carry a colour of their own.
struct PointShape {
    TwipPoint at;
    int colour = 0;
};

struct LineShape {
    TwipPoint from;
    TwipPoint to;
    int colour = 0;
};

// An outline through two opposite corners, in either order.
struct BoxShape {
    TwipPoint corner;
    TwipPoint oppositeCorner;
    int colour = 0;
};

struct CircleShape {
    TwipPoint centre;
    double radius = 0;
    Rgb colour;
};

// An elliptic arc. Angles are radians counter-clockwise from the positive x axis as seen on
// screen; a negative angle means its absolute value plus a straight edge from the centre to
// that end. Aspect is the ellipse's height over its width.
struct ArcShape {
    TwipPoint centre;
    double radius = 0;
    double start = 0;
    double end = 0;
    double aspect = 1;
    Rgb colour;
};

using BurstShape = std::variant<PointShape, LineShape, BoxShape, CircleShape, ArcShape>;

} // namespace numbrook
