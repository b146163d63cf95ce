#pragma once

namespace numbrook {

// The program's one generator of uniform values in [0, 1), reseeded from the clock at the
// points where the drill asks for fresh randomness.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double uniform() = 0;
    virtual void reseed() = 0;
};

} // namespace numbrook
