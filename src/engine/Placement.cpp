#include "engine/Placement.h"

#include "plans/Twips.h"

#include <QtMath>
#include <algorithm>

namespace numbrook {

namespace {

int centredStart(int areaStart, int areaLength, int length, CentringRounding rounding) {
    if (rounding == CentringRounding::WholeTwips) {
        const int difference = (areaLength - length) * kTwipsPerPixel;
        return areaStart + difference / 2 / kTwipsPerPixel;
    }
    return areaStart + qRound((areaLength - length) / 2.0);
}

int keptOn(int start, int length, int areaStart, int areaLength) {
    if (length >= areaLength)
        return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length);
}

} // namespace

QPoint centredFramePosition(const QRect& display, const QRect& workArea, const QSize& frame,
                            CentringRounding rounding) {
    const int left = centredStart(display.left(), display.width(), frame.width(), rounding);
    const int top = centredStart(display.top(), display.height(), frame.height(), rounding);
    return {keptOn(left, frame.width(), workArea.left(), workArea.width()),
            keptOn(top, frame.height(), workArea.top(), workArea.height())};
}

} // namespace numbrook
