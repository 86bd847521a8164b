/*
 * Checks the vector, quaternion, matrix and scalar helpers against results worked out by hand and
 * against rules such as an inverse undoing its rotation. Results that pass through rounding are
 * judged by Near, as a distance, or by SameRotation, as an angle in degrees, while EXPECT_EQ
 * serves for results such as clamped ends and degenerate inputs. Larger tables are walked row by
 * row, with the row's input added to the failure message. The y axis points up, and a yaw of 90
 * degrees turns forward to the right.
 */
#include "platform/base/math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>

namespace platform {

// Readable failure messages; static so no other test file's printers can clash.
static void PrintTo(const Vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
static void PrintTo(const Quat& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

namespace {

testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    const float d = Vec3::Distance(actual, expected);
    // A NaN distance compares false here, so a broken result is reported as a failure instead of
    // passing.
    if (d <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(actual) << " is " << d << " from "
                                       << testing::PrintToString(expected);
}

testing::AssertionResult SameRotation(Quat actual, Quat expected, float degrees = 1e-3f) {
    // Rotations are compared by the angle between them, since q and -q have opposite components
    // but turn a vector the same way.
    const float angle = Quat::Angle(actual, expected);
    if (angle <= degrees) return testing::AssertionSuccess();
    return testing::AssertionFailure() << testing::PrintToString(actual) << " is " << angle
                                       << " degrees from " << testing::PrintToString(expected);
}

TEST(QuatTest, EulerAppliesZThenXThenY) {
    // Each row needs two axes at once, so a wrong multiplication order moves the vector
    // somewhere else.
    struct Case {
        Vec3 euler;
        Vec3 v;
        Vec3 expected;
    };
    // Take {0, 90, 90} on up: the roll first tips up to the left, then the yaw turns left to
    // forward. With yaw first, up would not move and the roll would leave it pointing left.
    const Case cases[] = {
        {{0, 90, 0}, Vec3::Forward(), Vec3::Right()},   // yaw right
        {{90, 0, 0}, Vec3::Forward(), Vec3::Down()},    // positive pitch looks down
        {{0, 0, 90}, Vec3::Right(), Vec3::Up()},        // positive roll
        {{0, 90, 90}, Vec3::Up(), Vec3::Forward()},     // Z before Y
        {{90, 90, 0}, Vec3::Right(), Vec3::Back()},     // X before Y
        {{90, 0, 90}, Vec3::Right(), Vec3::Forward()},  // Z before X
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.euler));
        EXPECT_TRUE(Near(Quat::Euler(c.euler) * c.v, c.expected));
    }
}

TEST(QuatTest, EulerAnglesRoundTrip) {
    struct Case {
        Vec3 euler;
        bool sameNumbers;  // already in the form EulerAngles reports
    };
    // A pitch of 120 leans past vertical, and {120, 30, 40} is the same rotation as {60, 210,
    // 220}: 180 minus the pitch, with 180 added to yaw and roll. Such rows can be compared as
    // rotations but not number by number.
    const Case cases[] = {
        {{0, 0, 0}, true},       {{30, 45, 60}, true},        {{10, 200, 350}, true},
        {{80, 10, 20}, true},    {{89.9f, 10, 20}, true},     {{300, 30, 0}, true},
        {{271, 359, 1}, true},   {{0, 180, 0}, true},         {{45, 0, 180}, true},
        {{359.5f, 0.5f, 180.5f}, true},
        // Pitch past vertical, gimbal lock, negative and wound-up angles: another set of
        // numbers comes back, but it must be the same rotation.
        {{120, 30, 40}, false},  {{180, 0, 0}, false},        {{90, 30, 0}, false},
        {{90, 30, 40}, false},   {{270, 10, 50}, false},      {{-45, -90, -30}, false},
        {{720, 400, -1000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.euler));
        const Quat q = Quat::Euler(c.euler);
        const Vec3 back = q.EulerAngles();
        for (float a : {back.x, back.y, back.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        // Pitch stays within 90 degrees of level, which in wrapped form is 0 to 90 or 270 to 360.
        EXPECT_TRUE(back.x <= 90.0f || back.x >= 270.0f) << back.x;
        EXPECT_TRUE(SameRotation(Quat::Euler(back), q, 0.01f)) << testing::PrintToString(back);
        if (c.sameNumbers) {
            // DeltaAngle measures across the wrap: an expected 0 reported as 359.999 is 0.001 off,
            // where plain subtraction would see almost 360.
            EXPECT_NEAR(mathf::DeltaAngle(back.x, c.euler.x), 0.0f, 0.01f);
            EXPECT_NEAR(mathf::DeltaAngle(back.y, c.euler.y), 0.0f, 0.01f);
            EXPECT_NEAR(mathf::DeltaAngle(back.z, c.euler.z), 0.0f, 0.01f);
        }
        const float pitch = mathf::Repeat(c.euler.x, 360.0f);
        // Facing straight down or up, yaw and roll turn about the same line, so just their
        // combination is defined. {90, 30, 40} is the same rotation as pitch 90, yaw 350 and roll
        // 0, because at pitch 90 the roll works against the yaw.
        if (pitch == 90.0f || pitch == 270.0f) {
            EXPECT_EQ(back.z, 0.0f);  // gimbal lock: all of the turn is reported as yaw
        }
    }
}

TEST(QuatTest, ComposeAndInverse) {
    const Quat a = Quat::Euler(10, 20, 30);
    const Quat b = Quat::AngleAxis(-75, {1, 2, 3});
    const Vec3 v{0.5f, -2, 4};
    EXPECT_TRUE(Near((a * b) * v, a * (b * v), 1e-5f));
    EXPECT_TRUE(Near(Quat::Inverse(a) * (a * v), v, 1e-5f));
    EXPECT_TRUE(SameRotation(a * Quat::Inverse(a), Quat::Identity()));
    // A zero axis names no direction to turn about, so the answer is no rotation instead of a
    // division by zero length.
    EXPECT_EQ(Quat::AngleAxis(45, Vec3::Zero()), Quat::Identity());
}

TEST(QuatTest, LookRotationFacesAlongForwardWithUpOnTop) {
    const Vec3 directions[] = {Vec3::Forward(), Vec3::Right(), Vec3::Back(), {1, 1, 1},
                               {-3, -1, 0.2f},  Vec3::Up(),    Vec3::Down(), {0, -1, 1e-3f}};
    for (Vec3 d : directions) {
        SCOPED_TRACE(testing::PrintToString(d));
        const Quat q = Quat::LookRotation(d);
        EXPECT_NEAR(std::sqrt(Quat::Dot(q, q)), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(q * Vec3::Forward(), d.Normalized()));
        const Vec3 up = q * Vec3::Up();
        EXPECT_NEAR(Vec3::Dot(up, d.Normalized()), 0.0f, 1e-5f);
        // Near vertical the sideways direction is undefined or very sensitive to rounding, so the
        // upright check is skipped: for {0, -1, 0.001} the cross product has length 0.001, under
        // the 0.01 limit. Up and Down give 0.
        if (Vec3::Cross(d, Vec3::Up()).Magnitude() > 1e-2f) {
            // Upright: no roll, so the camera's up leans towards world up.
            EXPECT_NEAR(Vec3::Dot(up, Vec3::Cross(d, Vec3::Up()).Normalized()), 0.0f, 1e-5f);
            EXPECT_GT(up.y, 0.0f);
        }
    }
    EXPECT_TRUE(SameRotation(Quat::LookRotation(Vec3::Right()), Quat::Euler(0, 90, 0)));
    EXPECT_TRUE(
        Near(Quat::LookRotation(Vec3::Forward(), Vec3::Right()) * Vec3::Up(), Vec3::Right()));
    EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
}

TEST(QuatTest, FromToRotationTurnsOneDirectionIntoAnother) {
    struct Case {
        Vec3 from;
        Vec3 to;
    };
    const Case cases[] = {
        {Vec3::Forward(), Vec3::Right()},  {Vec3::Forward(), Vec3::Forward()},
        {{1, 0, 0}, {1, 1e-4f, 0}},         {{2, 0, 0}, {0, 0, 5}},
        // Opposite directions have no single shortest turn; any half turn will do.
        {Vec3::Up(), Vec3::Down()},         {Vec3::Right(), Vec3::Left()},
        {Vec3::Forward(), Vec3::Back()},    {{1, 2, 3}, {-1, -2, -3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.from) + " -> " + testing::PrintToString(c.to));
        const Quat q = Quat::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()));
        // Reaching the target is not enough, as an extra twist about the target direction would
        // pass that check too. Requiring the turn to equal the angle between the two vectors
        // leaves the shortest one; for opposite vectors that is 180 degrees about some
        // perpendicular axis.
        EXPECT_NEAR(Quat::Angle(Quat::Identity(), q), Vec3::Angle(c.from, c.to), 1e-3f);
    }
}

TEST(QuatTest, SlerpAndRotateTowardsTakeTheShortArc) {
    const Quat yaw90 = Quat::Euler(0, 90, 0);
    const Quat yaw90Negated{-yaw90.x, -yaw90.y, -yaw90.z, -yaw90.w};
    EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Identity(), yaw90, 0.5f), Quat::Euler(0, 45, 0)));
    // -q is the same rotation; interpolating to it must not swing the long way round.
    EXPECT_TRUE(
        SameRotation(Quat::Slerp(Quat::Identity(), yaw90Negated, 0.5f), Quat::Euler(0, 45, 0)));
    // Halfway between two unit quaternions a straight blend is symmetric, so Lerp meets Slerp at
    // 45 degrees; at other fractions the two may differ.
    EXPECT_TRUE(
        SameRotation(Quat::Lerp(Quat::Identity(), yaw90Negated, 0.5f), Quat::Euler(0, 45, 0)));
    // The fraction is clamped to 1, so 3 stops at the target instead of turning on to 270 degrees.
    EXPECT_TRUE(SameRotation(Quat::Slerp(Quat::Identity(), yaw90, 3.0f), yaw90));

    const Quat step = Quat::RotateTowards(Quat::Identity(), yaw90, 30.0f);
    EXPECT_TRUE(SameRotation(step, Quat::Euler(0, 30, 0)));
    EXPECT_EQ(Quat::RotateTowards(Quat::Identity(), yaw90, 120.0f), yaw90);
    // Tiny angles matter for aim assist; acos-based formulas read them as 0.
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 0.01f, 0)), 0.01f, 1e-4f);
}

TEST(Matrix4Test, TrsInverseRoundTrip) {
    struct Case {
        Vec3 position;
        Vec3 euler;
        Vec3 scale;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
        {{-5, 0.5f, 12}, {30, -45, 10}, {2, 2, 2}},
        {{100, -20, 3}, {80, 200, 350}, {0.5f, 3, 1.25f}},  // non-uniform
        {{0, 1, 0}, {10, 20, 30}, {-1, 1, 1}},              // mirrored
        {{3, 3, 3}, {45, 45, 45}, {0.01f, 0.02f, 0.03f}},   // small, so the inverse is large
    };
    const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {-2, 3.5f, 7}, {0.25f, -0.5f, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.position) + testing::PrintToString(c.euler) +
                     testing::PrintToString(c.scale));
        const Quat r = Quat::Euler(c.euler);
        const Matrix4 m = Matrix4::TRS(c.position, r, c.scale);
        const Matrix4 inv = m.Inverse();
        for (Vec3 p : points) {
            const Vec3 world = m.MultiplyPoint(p);
            // TRS scales first, then rotates, then moves. With a non-uniform scale, rotating first
            // would stretch along the wrong axes and miss this value.
            EXPECT_TRUE(Near(world, r * Vec3::Scale(c.scale, p) + c.position, 1e-4f));
            EXPECT_TRUE(Near(inv.MultiplyPoint(world), p, 1e-4f));
            EXPECT_TRUE(Near(m.MultiplyVector(p), r * Vec3::Scale(c.scale, p), 1e-4f));
        }
        // Checks all sixteen entries, including the bottom row, which the point checks may not
        // reveal.
        const Matrix4 product = m * inv;
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                EXPECT_NEAR(product(row, col), row == col ? 1.0f : 0.0f, 1e-4f);
            }
        }
    }
}

TEST(Matrix4Test, HierarchyComposesAndZeroScaleStaysFinite) {
    const Matrix4 parent = Matrix4::TRS({10, 0, 0}, Quat::Euler(0, 90, 0), {2, 2, 2});
    const Matrix4 child = Matrix4::TRS({0, 0, 1}, Quat::Euler(0, 0, 45), {1, 1, 1});
    const Vec3 p{0.3f, -1, 2};
    EXPECT_TRUE(Near((parent * child).MultiplyPoint(p),
                     parent.MultiplyPoint(child.MultiplyPoint(p)), 1e-4f));
    // The child's origin sits 1 forward of the parent, which faces right and doubles size.
    EXPECT_TRUE(Near((parent * child).GetPosition(), {12, 0, 0}, 1e-5f));

    const Matrix4 flat = Matrix4::TRS({1, 2, 3}, Quat::Identity(), {1, 0, 1});
    // A zero scale flattens one axis, which cannot be undone. The answer is a default-constructed
    // Matrix4, so no infinities or NaN reach later sums.
    EXPECT_EQ(flat.Inverse(), Matrix4{});
}

TEST(Vec3Test, DirectionsLengthsAndSteps) {
    EXPECT_EQ(Vec3::Cross(Vec3::Right(), Vec3::Up()), Vec3::Forward());
    EXPECT_EQ(Vec3::Zero().Normalized(), Vec3::Zero());
    // Lengths this small count as zero, while 1e-4 is still normalised below, so the cutoff lies
    // between the two.
    EXPECT_EQ((Vec3{1e-6f, 0, 0}).Normalized(), Vec3::Zero());
    EXPECT_TRUE(Near((Vec3{3, 4, 0}).Normalized(), {0.6f, 0.8f, 0}));
    EXPECT_TRUE(Near((Vec3{1e-4f, 0, 0}).Normalized(), Vec3::Right()));

    EXPECT_FLOAT_EQ(Vec3::Angle(Vec3::Right(), Vec3::Up()), 90.0f);
    EXPECT_FLOAT_EQ(Vec3::Angle(Vec3::Right(), Vec3::Left()), 180.0f);
    // The cosine of this angle is about 1 - 5e-9, which a float rounds to 1, so acos would return
    // 0. The expected value is atan(0.0001) in degrees.
    EXPECT_NEAR(Vec3::Angle(Vec3::Right(), {1, 1e-4f, 0}), 0.0057296f, 1e-6f);
    EXPECT_EQ(Vec3::Angle(Vec3::Zero(), Vec3::Up()), 0.0f);
    EXPECT_FLOAT_EQ(Vec2::Angle({1, 0}, {-1, 1}), 135.0f);

    // Step lengths: no overshoot, and a zero step from the target stays there.
    EXPECT_EQ(Vec3::MoveTowards({0, 0, 0}, {0, 0, 1}, 5.0f), (Vec3{0, 0, 1}));
    EXPECT_TRUE(Near(Vec3::MoveTowards({0, 0, 0}, {3, 4, 0}, 2.5f), {1.5f, 2, 0}));
    EXPECT_EQ(Vec3::MoveTowards({1, 1, 1}, {1, 1, 1}, 0.0f), (Vec3{1, 1, 1}));
    EXPECT_TRUE(Near(Vec3::ClampMagnitude({0, 30, 40}, 5), {0, 3, 4}));
    EXPECT_EQ(Vec3::ClampMagnitude({0, 3, 0}, 5), (Vec3{0, 3, 0}));
    EXPECT_EQ(Vec3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), (Vec3{10, 0, 0}));
    EXPECT_EQ(Color::Lerp(Color::Clear(), Color::White(), 0.5f), (Color{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST(MathfTest, RoundToIntSendsHalvesToEven) {
    struct Case {
        float value;
        int expected;
    };
    // 8388609 is 2^23 + 1, where neighbouring floats are 1 apart, so adding 0.5 and flooring would
    // give 8388610. Converting 1e10 or NaN to int directly is undefined in C++, so they have fixed
    // answers: the nearest limit and 0.
    const Case cases[] = {
        {2.5f, 2},         {3.5f, 4},          {-2.5f, -2},     {-3.5f, -4},
        {0.5f, 0},         {-0.5f, 0},         {1.5f, 2},       {2.4999998f, 2},
        {2.5000002f, 3},   {-1.7f, -2},        {0.0f, 0},       {8388609.0f, 8388609},
        {1e10f, INT_MAX},  {-1e10f, INT_MIN},  {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(mathf::RoundToInt(c.value), c.expected) << c.value;
}

TEST(MathfTest, AnglesAndWrapping) {
    EXPECT_FLOAT_EQ(mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(mathf::DeltaAngle(0, 180), 180);
    // Half a turn is equally far both ways, and both signs report +180.
    EXPECT_FLOAT_EQ(mathf::DeltaAngle(0, -180), 180);
    EXPECT_FLOAT_EQ(mathf::DeltaAngle(750, 0), -30);
    EXPECT_NEAR(mathf::DeltaAngle(mathf::LerpAngle(350, 10, 0.5f), 0), 0, 1e-4f);
    EXPECT_FLOAT_EQ(mathf::LerpAngle(350, 10, 0.25f), 355);

    EXPECT_FLOAT_EQ(mathf::Repeat(-1, 360), 359);
    // -1e-9 + 360 rounds to exactly 360 in a float, yet the result must stay below the length.
    EXPECT_LT(mathf::Repeat(-1e-9f, 360), 360.0f);
    EXPECT_FLOAT_EQ(mathf::Repeat(725, 360), 5);
    // PingPong climbs to 2 and comes back: 3 is 1 past the top, giving 1, and 5 is 1 into the next
    // cycle of 4, also giving 1.
    EXPECT_FLOAT_EQ(mathf::PingPong(3, 2), 1);
    EXPECT_FLOAT_EQ(mathf::PingPong(5, 2), 1);
    EXPECT_FLOAT_EQ(mathf::PingPong(-0.5f, 2), 0.5f);
    EXPECT_FLOAT_EQ(mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_FLOAT_EQ(mathf::InverseLerp(20, 10, 25), 0.0f);
    EXPECT_EQ(mathf::InverseLerp(3, 3, 3), 0.0f);
    EXPECT_FLOAT_EQ(mathf::MoveTowards(5, 1, 1.5f), 3.5f);
    EXPECT_FLOAT_EQ(mathf::MoveTowards(5, 4.5f, 1.5f), 4.5f);

    EXPECT_TRUE(mathf::Approximately(0.1f + 0.2f, 0.3f));
    // The tolerance grows with the size of the numbers: 0.5 passes at a million, while 0.001 fails
    // near 1.
    EXPECT_TRUE(mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(mathf::Approximately(1.0f, 1.001f));
}

TEST(MathfTest, SmoothDampEasesInWithoutOvershoot) {
    // The same second of follow at different frame rates must end in nearly the same place.
    auto run = [](float dt, float seconds, float maxSpeed) {
        float x = 0.0f, velocity = 0.0f, previous = 0.0f;
        // Rounded because seconds / dt can land just under a whole number, and a plain cast would
        // then drop a frame.
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) {
            x = mathf::SmoothDamp(x, 10.0f, velocity, 0.3f, dt, maxSpeed);
            EXPECT_GE(x, previous);
            EXPECT_LE(x, 10.0f);
            previous = x;
        }
        return x;
    };
    EXPECT_NEAR(run(1.0f / 60, 3.0f, 1e9f), 10.0f, 0.01f);
    const float at60 = run(1.0f / 60, 0.5f, 1e9f);
    EXPECT_GT(at60, 5.0f);
    EXPECT_NEAR(run(1.0f / 30, 0.5f, 1e9f), at60, 0.1f);
    EXPECT_NEAR(run(1.0f / 120, 0.5f, 1e9f), at60, 0.1f);
    EXPECT_LE(run(1.0f / 60, 1.0f, 2.0f), 2.05f);  // speed cap

    float velocity = 4.0f;
    // No time has passed and the target is already reached, so working out velocity as distance
    // over dt would be 0 / 0.
    EXPECT_EQ(mathf::SmoothDamp(3.0f, 3.0f, velocity, 0.3f, 0.0f), 3.0f);
    EXPECT_TRUE(std::isfinite(velocity));
}

TEST(MathfTest, PerlinNoiseIsBoundedSmoothAndVaried) {
    float lowest = 1.0f, highest = 0.0f;
    // Includes negatives and coordinates past the 256-unit repeat.
    for (float x = -300.0f; x <= 300.0f; x += 1.37f) {
        for (float y = -40.0f; y <= 40.0f; y += 0.91f) {
            const float n = mathf::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f) << x << ", " << y;
            ASSERT_LE(n, 1.0f) << x << ", " << y;
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
            // A step of 0.001 must change the value by less than 0.005, which would expose a jump
            // at a cell border.
            ASSERT_LT(std::fabs(mathf::PerlinNoise(x + 1e-3f, y) - n), 5e-3f) << x << ", " << y;
            ASSERT_LT(std::fabs(mathf::PerlinNoise(x, y + 1e-3f) - n), 5e-3f) << x << ", " << y;
        }
    }
    // A function that returned 0.5 everywhere would pass the checks above, so the samples must
    // also spread towards both ends.
    EXPECT_LT(lowest, 0.25f);
    EXPECT_GT(highest, 0.75f);
    // Across the seams where the coordinates wrap.
    for (float seam : {0.0f, 256.0f, -256.0f}) {
        EXPECT_LT(std::fabs(mathf::PerlinNoise(seam - 1e-4f, 3.3f) -
                            mathf::PerlinNoise(seam + 1e-4f, 3.3f)),
                  1e-3f)
            << seam;
    }
    // Gradient noise is zero at whole-number coordinates, and zero maps to the middle of the 0 to
    // 1 range.
    EXPECT_EQ(mathf::PerlinNoise(7, -3), 0.5f);
    // Infinity has no fractional part to interpolate with, so the midpoint is returned instead of
    // NaN.
    EXPECT_EQ(mathf::PerlinNoise(std::numeric_limits<float>::infinity(), 1), 0.5f);
}

}  // namespace
}  // namespace platform
