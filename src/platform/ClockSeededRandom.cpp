#include "platform/ClockSeededRandom.h"

#include <chrono>
#include <utility>

namespace numbrook {

namespace {

// splitmix64: spreads nearby clock readings over the whole seed space.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

} // namespace

ClockSeededRandom::Clocks ClockSeededRandom::Clocks::system() {
    return {[] {
                return static_cast<std::uint64_t>(
                    std::chrono::system_clock::now().time_since_epoch().count());
            },
            [] {
                return static_cast<std::uint64_t>(
                    std::chrono::steady_clock::now().time_since_epoch().count());
            }};
}

ClockSeededRandom::ClockSeededRandom() : ClockSeededRandom(Clocks::system()) {}

ClockSeededRandom::ClockSeededRandom(Clocks clocks) : clocks_(std::move(clocks)) {
    reseed();
}

double ClockSeededRandom::uniform() {
    // 53 random bits give every double in [0, 1) the same spacing and never 1.0 itself.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

void ClockSeededRandom::reseed() {
    // Reseeds come many times a second (every dance tick); a seconds-based seed would replay
    // the same sequence, so mix the wall clock, a monotonic nanosecond clock and a counter.
    const std::uint64_t wall = clocks_.wall();
    const std::uint64_t steady = clocks_.steady();
    ++reseedCount_;
    engine_.seed(mix(wall ^ mix(steady ^ mix(reseedCount_))));
}

} // namespace numbrook
