#include "engine/DrawingBurst.h"

#include "engine/FeedbackColours.h"
#include "engine/Rounding.h"

#include <algorithm>
#include <cmath>

namespace numbrook {

namespace {

// Several steps below build a value from more than one draw; braced initialisers evaluate
// their elements left to right, which keeps the draws in the order the values are listed.

int floorOf(double x) {
    return static_cast<int>(std::floor(x));
}

TwipPoint randomPlace(RandomSource& random) {
    return TwipPoint{random.uniform() * 9900, random.uniform() * 7000};
}

// Circle and arc centres share one range for x and y, so they scatter below the window too.
TwipPoint randomCentre(RandomSource& random) {
    return TwipPoint{random.uniform() * 9900, random.uniform() * 9900};
}

int roundedLineWidth(RandomSource& random) {
    return static_cast<int>(roundHalfEven(random.uniform() * 20 + 1));
}

int flooredLineWidth(RandomSource& random, int widest) {
    return floorOf(random.uniform() * widest + 1);
}

// The radius and angles that every arc of a burst shares: radius, start, then the draw that
// pulls the end below the start (possibly below zero, which adds the pie edge).
struct ArcSettings {
    double radius = 0;
    double start = 0;
    double end = 0;
};

ArcSettings randomArcSettings(RandomSource& random, int largestRadius) {
    ArcSettings arc;
    arc.radius = floorOf(random.uniform() * largestRadius + 1);
    arc.start = random.uniform() * 2;
    arc.end = arc.start - 2 * random.uniform();
    return arc;
}

} // namespace

Burst makeBurst(RandomSource& random, double lastColumn) {
    random.reseed();
    Burst burst;
    burst.pattern = std::clamp(floorOf(random.uniform() * kBurstPatterns), 0, kBurstPatterns - 1);

    double fixedRadius = 0; // pattern 4
    ArcSettings arc;        // patterns 6 to 14
    switch (burst.pattern) {
    case 0:
    case 1:
    case 2:
    case 3:
        burst.lineWidth = roundedLineWidth(random);
        break;
    case 4:
        burst.lineWidth = flooredLineWidth(random, 20);
        fixedRadius = floorOf(random.uniform() * 990 + 1);
        break;
    case 5:
        burst.lineWidth = flooredLineWidth(random, 20);
        break;
    case 6:
        burst.lineWidth = flooredLineWidth(random, 10);
        arc = randomArcSettings(random, 360);
        break;
    default:
        burst.lineWidth = flooredLineWidth(random, 20);
        arc = randomArcSettings(random, 990);
        break;
    }

    burst.shapes.reserve(burst.pattern == 2 ? 2 * kBurstRepetitions : kBurstRepetitions);
    for (int repetition = 0; repetition < kBurstRepetitions; ++repetition) {
        const int colour = randomPaletteEntry(random);
        switch (burst.pattern) {
        case 0:
            burst.shapes.emplace_back(PointShape{randomPlace(random), colour});
            break;
        case 1:
            burst.shapes.emplace_back(LineShape{randomPlace(random), randomPlace(random), colour});
            break;
        case 2:
            burst.shapes.emplace_back(PointShape{randomPlace(random), colour});
            burst.shapes.emplace_back(LineShape{randomPlace(random), randomPlace(random), colour});
            break;
        case 3:
            // centre x, centre y, radius, then red, green, blue
            burst.shapes.emplace_back(
                CircleShape{randomCentre(random), random.uniform() * 990, randomRgb(random, 255)});
            break;
        case 4:
            burst.shapes.emplace_back(
                CircleShape{randomCentre(random), fixedRadius, randomRgb(random, 255)});
            break;
        case 5:
            burst.shapes.emplace_back(BoxShape{randomPlace(random), randomPlace(random), colour});
            break;
        case 6:
            // centre x, centre y, then red, green, blue
            burst.shapes.emplace_back(ArcShape{randomCentre(random), arc.radius, arc.start, arc.end,
                                               lastColumn, randomRgb(random, 250)});
            break;
        default:
            burst.shapes.emplace_back(ArcShape{randomCentre(random), arc.radius, arc.start, arc.end,
                                               1, randomRgb(random, 255)});
            break;
        }
    }
    return burst;
}

} // namespace numbrook
