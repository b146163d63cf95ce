#pragma once

#include "platform/RandomSource.h"

#include <cstdint>
#include <functional>
#include <random>

namespace numbrook {

class ClockSeededRandom final : public RandomSource {
public:
    // The clock readings a reseed mixes, as counts of their own ticks. A test puts in clocks
    // that stand still, which real ones never do on cue.
    struct Clocks {
        std::function<std::uint64_t()> wall;
        std::function<std::uint64_t()> steady;

        static Clocks system();
    };

    ClockSeededRandom();
    explicit ClockSeededRandom(Clocks clocks);
    double uniform() override;
    void reseed() override;

private:
    Clocks clocks_;
    std::mt19937_64 engine_;
    std::uint64_t reseedCount_ = 0;
};

} // namespace numbrook
