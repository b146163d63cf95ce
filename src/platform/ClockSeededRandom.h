#pragma once

#include "platform/RandomSource.h"

#include <cstdint>
#include <random>

namespace numbrook {

class ClockSeededRandom final : public RandomSource {
public:
    ClockSeededRandom();
    double uniform() override;
    void reseed() override;

private:
    std::mt19937_64 engine_;
    std::uint64_t reseedCount_ = 0;
};

} // namespace numbrook
