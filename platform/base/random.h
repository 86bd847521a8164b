#pragma once

#include <cstdint>

namespace platform {

/// The game's random source: seedable, so that every run with the same seed is identical, and
/// the same numbers on every platform (no library distributions).
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);

    /// A whole number in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    /// A float in [min, max] (both ends reachable).
    float Range(float min, float max);
    /// A float in [0, 1].
    float Value();
    std::uint64_t NextU64();

private:
    std::uint64_t state_[4];
};

}  // namespace platform
