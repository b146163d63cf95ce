#pragma once

#include "engine/BurstShape.h"

#include <QRegion>

class QPainter;

namespace numbrook {

// Draws one burst shape at 15 twips to a device-independent pixel, with a round pen of
// lineWidth pixels (so a point is a dot lineWidth across). Points, lines and boxes take their
// palette entry, circles and arcs their own colour; nothing is filled. What falls outside
// the device is clipped by the painter. Leaves the pen and brush set on the painter and does
// not touch its render hints: the drill window draws without antialiasing.
//
// Returns the pixels the shape may have changed, in the painter's logical coordinates and not
// clipped to the device, so a window can repaint just that part while a burst grows. Lines
// and boxes give a region that follows their strokes, not their whole bounding box. Repaint
// it rect by rect: a region whose rects lie side by side (a box's left and right sides) puts
// a complex clip on the window's painter, and drawing an image through that costs more than
// repainting the whole window.
QRegion paintBurstShape(QPainter& painter, const BurstShape& shape, int lineWidth);

} // namespace numbrook
