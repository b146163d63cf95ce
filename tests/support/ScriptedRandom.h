#pragma once

#include "platform/RandomSource.h"

#include <deque>
#include <initializer_list>
#include <random>
#include <stdexcept>

namespace numbrook::testing {

// Hands out exactly the values a test queued; once they run out it falls back to a fixed
// value, so a test that scripts only the draws it cares about still runs to its end. Whole
// sessions need varied values once the script is spent (a constant would pick the same pool
// row for ever): useGeneratorWhenEmpty switches the fallback to a fixed-seed generator.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(double fallback = 0.0) : fallback_(fallback) {}

    void queue(std::initializer_list<double> values) {
        for (double v : values)
            values_.push_back(v);
    }
    void queue(double value) { values_.push_back(value); }
    void setFallback(double value) { fallback_ = value; }
    void useGeneratorWhenEmpty(std::uint64_t seed) {
        generator_.seed(seed);
        useGenerator_ = true;
    }

    double uniform() override {
        ++draws_;
        if (values_.empty()) {
            if (useGenerator_)
                return static_cast<double>(generator_() >> 11) * 0x1.0p-53;
            return fallback_;
        }
        const double v = values_.front();
        values_.pop_front();
        return v;
    }
    void reseed() override { ++reseeds_; }

    int draws() const { return draws_; }
    int reseeds() const { return reseeds_; }
    std::size_t remaining() const { return values_.size(); }

private:
    std::deque<double> values_;
    double fallback_;
    bool useGenerator_ = false;
    std::mt19937_64 generator_;
    int draws_ = 0;
    int reseeds_ = 0;
};

// A reproducible stand-in for the clock-seeded generator, for checks over whole pools.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(unsigned seed) : engine_(seed) {}
    double uniform() override { return std::uniform_real_distribution<double>(0, 1)(engine_); }
    void reseed() override {}

private:
    std::mt19937 engine_;
};

} // namespace numbrook::testing
