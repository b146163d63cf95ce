#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace numbrook {

enum class BevelStyle { Raised, Sunken };

// The bevelled edge the 3-D controls share: light on the top-left, shadow on the bottom-right.
void paintBevel(QPainter& painter, const QRect& rect, BevelStyle style, int width = 2);

inline const QColor kButtonFace{192, 192, 192};

} // namespace numbrook
