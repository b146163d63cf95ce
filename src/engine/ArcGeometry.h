#pragma once

#include "engine/BurstShape.h"

namespace numbrook {

// An arc as ellipse-drawing primitives take it. Lengths are twips; y grows downwards.
//
// startAngle and span are eccentric angles (the parameter t of centre + (a·cos t, −b·sin t)),
// which is how Qt's arc functions place angles on an ellipse. For a circle they equal the
// arc's own angles; on other ellipses they are converted so that the arc's ends still lie on
// the rays at the arc's angles.
struct EllipseArc {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    double startAngle = 0; // radians in [0, 2π)
    double span = 0;       // radians counter-clockwise in [0, 2π]; 2π is the whole ellipse
    TwipPoint centre;
    TwipPoint startPoint;
    TwipPoint endPoint;
    bool edgeToStart = false;
    bool edgeToEnd = false;
};

// Any input gives finite values: a negative or missing radius draws nothing but a dot, an
// aspect of zero or infinity flattens the ellipse to a line.
EllipseArc ellipseArcFor(const ArcShape& arc);

} // namespace numbrook
