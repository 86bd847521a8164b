// Sums onto saved counters stop at the ends of their type instead of wrapping.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "state/saturating.h"

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
// Both ends matter: a negative sum has to stop at the minimum just as a positive one stops at the
// maximum.
constexpr int kMin = std::numeric_limits<int>::min();

TEST(Saturating, IntSumsStopAtTheEnds) {
    // With kMax - 99 saved there is room for 99 more, so adding 500 stops at kMax. Opposite signs
    // can't overflow, so kMin + kMax gives exactly -1.
    const struct {
        int saved, amount, sum;
    } cases[] = {
        {0, 0, 0},         {1000, 250, 1250},      {-5, 3, -2},
        {kMax, 1, kMax},   {kMax - 99, 500, kMax}, {kMax, kMax, kMax},
        {kMin, -1, kMin},  {kMin, kMin, kMin},     {kMin, kMax, -1},
        {kMax, -1, kMax - 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(saturating::Add(c.saved, c.amount), c.sum) << c.saved << " + " << c.amount;
    }
    // Holds Add to being constexpr; signed overflow inside it would fail to compile here.
    static_assert(saturating::Add(kMax, 100) == kMax);
}

TEST(Saturating, FloatSumsStayFinite) {
    constexpr float kBig = std::numeric_limits<float>::max();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(saturating::Add(0.02f, 0.02f), 0.04f);
    EXPECT_EQ(saturating::Add(kBig, kBig), kBig);
    EXPECT_EQ(saturating::Add(-kBig, -kBig), -kBig);
    EXPECT_EQ(saturating::Add(kInf, 1.0f), kBig);
    // NaN counts as zero on either side, leaving the other operand.
    EXPECT_FLOAT_EQ(saturating::Add(nan, 0.02f), 0.02f);
    EXPECT_FLOAT_EQ(saturating::Add(0.5f, nan), 0.5f);
    // Plain float addition would give NaN here; the expected result is zero.
    EXPECT_EQ(saturating::Add(kInf, -kInf), 0.0f);
}

}  // namespace
