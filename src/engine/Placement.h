#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace numbrook {

enum class CentringRounding {
    Exact,      // the half difference in floating point, to the nearest pixel
    WholeTwips, // the difference made whole twips and halved without remainder
};

// Where the top-left corner of a window frame goes: centred on the display, then moved the
// least needed to lie on the work area (what panels and docks leave of it). A frame larger than
// the work area in one direction starts at the work area's edge in that direction, so that its
// caption and menu bar stay within reach.
QPoint centredFramePosition(const QRect& display, const QRect& workArea, const QSize& frame,
                            CentringRounding rounding);

} // namespace numbrook
