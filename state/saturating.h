#pragma once

#include <cmath>
#include <limits>

/// Adding to a saved counter (coins, first-aid kits, rewards). A save may hold any value, even
/// one edited by hand, so a sum past the largest (or smallest) value stops there: a rich
/// player stays rich instead of waking up deep in debt, and nothing overflows on the way.
namespace saturating {

constexpr int Add(int saved, int amount) {
    constexpr long long kMax = std::numeric_limits<int>::max();
    constexpr long long kMin = std::numeric_limits<int>::min();
    const long long sum = static_cast<long long>(saved) + amount;
    return static_cast<int>(sum > kMax ? kMax : sum < kMin ? kMin : sum);
}

/// The float counter's sum, always finite: a saved value that is not a number counts as
/// nothing, and a sum past the largest float stays at it.
inline float Add(float saved, float amount) {
    constexpr float kMax = std::numeric_limits<float>::max();
    if (std::isnan(saved)) saved = 0.0f;
    if (std::isnan(amount)) amount = 0.0f;
    const double sum = static_cast<double>(saved) + static_cast<double>(amount);
    if (std::isnan(sum)) return 0.0f;  // +inf + -inf
    return static_cast<float>(sum > kMax ? kMax : sum < -kMax ? -kMax : sum);
}

}  // namespace saturating
