#pragma once

namespace numbrook {

// Places and sizes on screen are twips, 1440 to the inch: 15 to a device-independent pixel,
// which Qt lays out at 96 to the inch before any scale factor.
inline constexpr int kTwipsPerPixel = 15;

// The nearest whole pixel; halves go away from zero.
inline int twipsToPixels(double twips) {
    return static_cast<int>(twips / kTwipsPerPixel + (twips < 0 ? -0.5 : 0.5));
}

// Left and top of a control in twips.
struct TwipPosition {
    int left = 0;
    int top = 0;
    friend bool operator==(const TwipPosition&, const TwipPosition&) = default;
};

} // namespace numbrook
