#pragma once

// Only platform/physics builds this: its library and its own tests define SOLDIER_MODULE_PHYSICS.
#if !defined(SOLDIER_MODULE_PHYSICS)
#error "platform/physics/internal/shape_casts.h is internal to platform/physics; include platform/physics/physics.h instead"
#endif

#include "platform/base/math.h"
#include "platform/physics/collider.h"

namespace platform::shape_casts {

/// Where a ray or a moving shape first meets a collider's shape.
struct Hit {
    /// Along the ray (or the motion) from its start, in world units.
    float distance = 0.0f;
    /// Unit surface normal, pointing away from the shape that was met.
    Vec3 normal = Vec3::Zero();
    /// On the surface of the shape that was met.
    Vec3 point = Vec3::Zero();
};

/// A ray from `origin` along the unit `direction`, as far as `maxDistance`, against a collider's
/// world shape, solved exactly: boxes, spheres and capsules need no iterative convex cast. A
/// ray that starts on or just inside the surface meets it at 0; one that starts deeper inside
/// is the caller's to leave out.
bool Ray(const ColliderWorldShape& shape, Vec3 origin, Vec3 direction, float maxDistance,
         Hit& hit);

/// `q` at unit length. Most colliders stand square: the exact identity is returned as it is,
/// which is what normalising it gives, without the square root.
inline Quat UnitRotation(Quat q) {
    return q == Quat::Identity() ? q : q.Normalized();
}

/// `q * v`, with the exact identity leaving `v` as it is.
inline Vec3 Rotate(Quat q, Vec3 v) {
    return q == Quat::Identity() ? v : q * v;
}

enum class Sweep { Miss, Hit, NotExact };

/// An upright capsule (its cap centres `halfSegment` above and below `center`) moving along
/// the unit `direction` by `length`, against a collider's world shape. Exact for spheres, for
/// capsules standing upright and for boxes turned only about the vertical (every other pair
/// answers NotExact, for the caller's general cast). A capsule that starts touching or
/// overlapping the shape meets it at 0; one that ends within a tenth of a millimetre of it meets
/// it at the end of the motion.
Sweep UprightCapsule(const ColliderWorldShape& shape, Vec3 center, float radius,
                     float halfSegment, Vec3 direction, float length, Hit& hit);

enum class Overlap { Apart, Inside, NotExact };

/// How deep an upright capsule (as for UprightCapsule) stands in a collider's shape, for the
/// same shapes: Inside with the shortest push out of it (`hit.normal` its way, `hit.distance`
/// its length), Apart when they do not overlap, NotExact for the other pairs.
Overlap UprightCapsuleOverlap(const ColliderWorldShape& shape, Vec3 center, float radius,
                              float halfSegment, Hit& hit);

}  // namespace platform::shape_casts
