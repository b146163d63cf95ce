#pragma once

#include <array>

namespace numbrook {

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The standard 16-colour palette, entries 0..15.
inline constexpr std::array<Rgb, 16> kPalette{{
    {0, 0, 0},
    {0, 0, 128},
    {0, 128, 0},
    {0, 128, 128},
    {128, 0, 0},
    {128, 0, 128},
    {128, 128, 0},
    {192, 192, 192},
    {128, 128, 128},
    {0, 0, 255},
    {0, 255, 0},
    {0, 255, 255},
    {255, 0, 0},
    {255, 0, 255},
    {255, 255, 0},
    {255, 255, 255},
}};

enum PaletteEntry : int {
    kLightBlue = 9,
    kLightRed = 12,
    kLightMagenta = 13,
    kYellow = 14,
};

inline constexpr Rgb paletteColour(int entry) {
    return kPalette.at(static_cast<unsigned>(entry));
}

} // namespace numbrook
