#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one random source of a World, seedable so runs and tests repeat.
class Random {
public:
    explicit Random(uint64_t seed = 12345) : rng_(seed) {}
    void Seed(uint64_t seed) { rng_.seed(seed); }

    // [minInclusive, maxExclusive), as the engine's integer range; returns min if empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(rng_);
    }
    // [min, max] for floats.
    float Range(float min, float max) {
        if (max <= min) return min;
        return std::uniform_real_distribution<float>(min, max)(rng_);
    }
    float Value() { return Range(0.0f, 1.0f); }
    std::mt19937_64& engine() { return rng_; }

private:
    std::mt19937_64 rng_;
};

}  // namespace engine
