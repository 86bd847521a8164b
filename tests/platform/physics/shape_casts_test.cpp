// The exact casts behind ray casts and character moves: rays against boxes, spheres and
// capsules, and an upright capsule moving against them, with the answers worked out by hand.

#include "platform/physics/internal/shape_casts.h"

#include <cmath>

#include <gtest/gtest.h>

namespace platform::test {
namespace {

using shape_casts::Hit;
using shape_casts::Sweep;
using Kind = ColliderGeometry::Kind;

// `half` holds half sizes, so {1, 1, 2} spans 2 x 2 x 4. The radius, segment and axis stay at the
// type's defaults.
ColliderWorldShape Box(Vec3 position, Vec3 half, Quat rotation = Quat::Identity()) {
    ColliderWorldShape s;
    s.kind = Kind::Box;
    s.position = position;
    s.halfExtents = half;
    s.rotation = rotation;
    return s;
}

// Builds a sphere or a capsule from the same arguments. `halfSegment` runs from the centre to a
// cap's centre, so along its axis the shape reaches halfSegment + radius.
ColliderWorldShape Round(Vec3 position, float radius, float halfSegment = 0.0f,
                         ColliderAxis axis = ColliderAxis::Y, Quat rotation = Quat::Identity()) {
    ColliderWorldShape s;
    // Only a zero segment on the default Y axis makes a sphere. Naming another axis gives a
    // capsule even when the segment is zero.
    s.kind = halfSegment > 0.0f || axis != ColliderAxis::Y ? Kind::Capsule : Kind::Sphere;
    s.position = position;
    s.radius = radius;
    s.halfSegment = halfSegment;
    s.axis = axis;
    s.rotation = rotation;
    return s;
}

// Checks each component apart, and without stopping, so one run reports every component that is
// off.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(ShapeCastsTest, RaysMeetEachShapeWhereItsSurfaceIs) {
    struct Case {
        const char* what;
        ColliderWorldShape shape;
        Vec3 origin;
        Vec3 direction;
        bool hit;
        float distance;
        Vec3 normal;
    };
    // The sine and cosine of 45 degrees, used both to place the slanting ray and as the components
    // of the diagonal normals.
    const float s = std::sqrt(0.5f);
    // Slanting cap: the cap's centre is at y = 1 and the ray runs s above it, so it meets the unit
    // sphere at x = s after 3 - s, about 2.29. Turned box: the corner reaches x = sqrt(2), and the
    // 0.01 offset in z picks one of the two faces beside it, which costs 0.01 more distance. A
    // start 0.00005 inside a face, heading out, still counts as a hit at distance 0.
    const Case cases[] = {
        {"sphere from above", Round({0, 0, 0}, 1.0f), {0, 5, 0}, {0, -1, 0}, true, 4.0f, {0, 1, 0}},
        {"capsule's top cap", Round({0, 0, 0}, 0.5f, 1.0f), {0, 5, 0}, {0, -1, 0}, true, 3.5f,
         {0, 1, 0}},
        {"capsule's side", Round({0, 0, 0}, 0.5f, 1.0f), {3, 0.5f, 0}, {-1, 0, 0}, true, 2.5f,
         {1, 0, 0}},
        {"capsule's cap, slanting", Round({0, 0, 0}, 1.0f, 1.0f), {3, 1 + s, 0}, {-1, 0, 0},
         true, 3.0f - s, {s, s, 0}},
        {"beside a capsule", Round({0, 0, 0}, 0.5f, 1.0f), {0.6f, 5, 0}, {0, -1, 0}, false, 0, {}},
        {"box turned a quarter about the vertical", Box({0, 0, 0}, {1, 1, 2}, Quat::Euler(0, 90, 0)),
         {5, 0, 0}, {-1, 0, 0}, true, 3.0f, {1, 0, 0}},
        {"box's corner first, turned an eighth", Box({0, 0, 0}, {1, 1, 1}, Quat::Euler(0, 45, 0)),
         {5, 0, 0.01f}, {-1, 0, 0}, true, 5.0f - std::sqrt(2.0f) + 0.01f, {s, 0, s}},
        {"start just inside a face", Box({0, 0, 0}, {1, 1, 1}), {0, 0.99995f, 0}, {0, 1, 0}, true,
         0.0f, {0, 1, 0}},
        {"too short", Box({0, 0, 0}, {1, 1, 1}), {0, 5, 0}, {0, -1, 0}, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hit hit;
        // The box's top is 4 below the origin, so 3.9 ends 0.1 short of it. The other rays are
        // long enough that length never decides the result.
        const float length = std::string_view(c.what) == "too short" ? 3.9f : 100.0f;
        // A wrong answer ends the whole test here, since `hit` would have nothing worth comparing.
        ASSERT_EQ(shape_casts::Ray(c.shape, c.origin, c.direction, length, hit), c.hit);
        if (!c.hit) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        ExpectNear(hit.normal, c.normal);
        // Holds because the directions in the table have length 1, so distance along the ray is
        // also distance in space.
        ExpectNear(hit.point, c.origin + c.direction * c.distance);
    }
}

// A capsule 2 m tall and 0.5 m round, its centre at `from`.
TEST(ShapeCastsTest, AnUprightCapsuleStopsWhereItFirstTouches) {
    // `distance`, `normal` and `point` count only when `answer` is Sweep::Hit; the other rows
    // leave them zero or empty.
    struct Case {
        const char* what;
        ColliderWorldShape shape;
        Vec3 from;
        Vec3 direction;
        float length;
        Sweep answer;
        float distance;
        Vec3 normal;
        Vec3 point;
    };
    // In that row the centre stops at x = -1 - 0.4 = -1.4, having travelled 1.6 from -3. The
    // normal is the offset from edge to centre over the radius: (-0.4, 0, 0.3) / 0.5 = (-0.8, 0,
    // 0.6).
    const float edge = std::sqrt(0.25f - 0.09f);  // 0.4: the edge 0.3 m off the capsule's path
    // The capsule reaches 1 above and below its centre and 0.5 sideways. Falling from 3 to a floor
    // at 0 it travels 2, so a length of 1.9 misses, while a gap equal to the length is a hit.
    // Against the other capsule the radii add up to 0.8, so it stops after 3 - 0.8 = 2.2; the
    // contact height 0.2 is the middle of the stretch where both segments overlap, 0 to 0.4.
    const Case cases[] = {
        {"down onto a floor", Box({0, -0.5f, 0}, {20, 0.5f, 20}), {0, 3, 0}, {0, -1, 0}, 5.0f,
         Sweep::Hit, 2.0f, {0, 1, 0}, {0, 0, 0}},
        {"resting exactly the cast's length above it", Box({0, -0.5f, 0}, {20, 0.5f, 20}),
         {0, 1.08f, 0}, {0, -1, 0}, 0.08f, Sweep::Hit, 0.08f, {0, 1, 0}, {0, 0, 0}},
        {"short of the floor", Box({0, -0.5f, 0}, {20, 0.5f, 20}), {0, 3, 0}, {0, -1, 0}, 1.9f,
         Sweep::Miss, 0, {}, {}},
        {"into a wall turned a quarter", Box({0, 0, 0}, {2, 1, 0.5f}, Quat::Euler(0, 90, 0)),
         {-3, 0, 0}, {1, 0, 0}, 5.0f, Sweep::Hit, 2.0f, {-1, 0, 0}, {-0.5f, 0, 0}},
        {"against a wall's upright edge", Box({0, 0, 0}, {1, 1, 1}), {-3, 0, 1.3f}, {1, 0, 0},
         5.0f, Sweep::Hit, 3.0f - 1.0f - edge, {-edge / 0.5f, 0, 0.3f / 0.5f}, {-1, 0, 1}},
        {"another upright capsule", Round({3, 0.2f, 0}, 0.3f, 0.2f), {0, 0, 0}, {1, 0, 0}, 5.0f,
         Sweep::Hit, 2.2f, {-1, 0, 0}, {2.7f, 0.2f, 0}},
        {"a ball overhead", Round({0, 3, 0}, 0.5f), {0, 0, 0}, {0, 1, 0}, 5.0f, Sweep::Hit, 1.5f,
         {0, -1, 0}, {0, 2.5f, 0}},
        {"already touching", Round({1, 0, 0}, 0.5f), {0, 0, 0}, {1, 0, 0}, 5.0f, Sweep::Hit, 0.0f,
         {-1, 0, 0}, {0.5f, 0, 0}},
        {"a tilted box is not solved here", Box({0, 0, 0}, {1, 1, 1}, Quat::Euler(30, 0, 0)),
         {-3, 0, 0}, {1, 0, 0}, 5.0f, Sweep::NotExact, 0, {}, {}},
        {"nor a lying capsule", Round({3, 0, 0}, 0.3f, 1.0f, ColliderAxis::X), {0, 0, 0},
         {1, 0, 0}, 5.0f, Sweep::NotExact, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hit hit;
        // The two 0.5 arguments are the radius and the half segment: 2 * (0.5 + 0.5) gives the 2 m
        // height. Being equal, they would not reveal a swapped order.
        ASSERT_EQ(shape_casts::UprightCapsule(c.shape, c.from, 0.5f, 0.5f, c.direction, c.length,
                                              hit),
                  c.answer);
        if (c.answer != Sweep::Hit) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        ExpectNear(hit.normal, c.normal);
        // The contact lies on the capsule's surface, not on its centre's path, so it has its own
        // column instead of being derived from the distance as for rays.
        ExpectNear(hit.point, c.point);
    }
}

// The same capsule standing where it overlaps: the shortest push out.
TEST(ShapeCastsTest, AnOverlappingUprightCapsuleIsPushedOutTheShortestWay) {
    struct Case {
        const char* what;
        ColliderWorldShape shape;
        Vec3 center;
        shape_casts::Overlap answer;
        float depth;
        Vec3 normal;
    };
    using shape_casts::Overlap;
    // In the crate the centre is at x = 0.8, so leaving by the +x face takes 1 + 0.5 - 0.8 = 0.7,
    // against 2 going up. Under the ball, the upper cap's centre is at 0.5 and the ball's at 1.3:
    // 0.8 apart with radii adding up to 1 leaves 0.2. Normals point the way the capsule has to
    // move.
    const Case cases[] = {
        {"sunk into a floor", Box({0, -0.5f, 0}, {20, 0.5f, 20}), {0, 0.9f, 0}, Overlap::Inside,
         0.1f, {0, 1, 0}},
        {"its segment through a crate", Box({0, 0, 0}, {1, 1, 1}), {0.8f, 0, 0}, Overlap::Inside,
         0.7f, {1, 0, 0}},
        {"beside a crate turned a quarter", Box({0, 0, 0}, {2, 1, 0.5f}, Quat::Euler(0, 90, 0)),
         {0.9f, 0, 0}, Overlap::Inside, 0.1f, {1, 0, 0}},
        {"clear of a crate", Box({0, 0, 0}, {1, 1, 1}), {1.6f, 0, 0}, Overlap::Apart, 0, {}},
        {"against another capsule", Round({0.8f, 0, 0}, 0.5f, 0.5f), {0, 0, 0}, Overlap::Inside,
         0.2f, {-1, 0, 0}},
        {"under a ball", Round({0, 1.3f, 0}, 0.5f), {0, 0, 0}, Overlap::Inside, 0.2f, {0, -1, 0}},
        {"a tilted crate is not solved here", Box({0, 0, 0}, {1, 1, 1}, Quat::Euler(0, 0, 30)),
         {0.8f, 0, 0}, Overlap::NotExact, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Hit hit;
        ASSERT_EQ(shape_casts::UprightCapsuleOverlap(c.shape, c.center, 0.5f, 0.5f, hit), c.answer);
        if (c.answer != Overlap::Inside) continue;
        // For an overlap, `distance` carries the depth of the push rather than a length travelled.
        EXPECT_NEAR(hit.distance, c.depth, 1e-4f);
        ExpectNear(hit.normal, c.normal);
    }
}

}  // namespace
}  // namespace platform::test
