#pragma once

#include <cstdint>
#include <random>

namespace numbrook {

// The program's one generator of uniform values in [0, 1), reseeded from the clock at the
// points where the drill asks for fresh randomness.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double uniform() = 0;
    virtual void reseed() = 0;
};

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
