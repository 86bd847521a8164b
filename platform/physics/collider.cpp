/*
 * Turns a collider's local primitive into its world shape and bounds, and enters or removes the
 * collider from the physics world. Geometry supplies unscaled local values, WorldShape applies the
 * object's pose and scale to them, and WorldBounds encloses that result. Nothing is cached here,
 * so each call reflects the current fields and transform. OnEnable registers with Physics;
 * OnDisable and OnDestroy both unregister.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"

namespace platform {
namespace {

float Component(Vec3 v, ColliderAxis axis) {
    switch (axis) {
        case ColliderAxis::X:
            return v.x;
        case ColliderAxis::Y:
            return v.y;
        case ColliderAxis::Z:
            return v.z;
    }
    return v.y;
}

Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace

ColliderWorldShape Collider::WorldShape() const {
    const ColliderGeometry g = Geometry();
    Vec3 position;
    Quat rotation;
    Vec3 signedScale;
    GetTransform().WorldPose(position, rotation, signedScale);
    const Vec3 scale = Abs(signedScale);

    ColliderWorldShape shape;
    shape.kind = g.kind;
    shape.axis = g.axis;
    // The offset takes the signed scale, so a mirrored object mirrors its collider's centre, while
    // the sizes below use absolute scale and cannot turn negative.
    shape.position = position + rotation * Vec3::Scale(g.center, signedScale);
    // An upright shape drops the rotation only for itself: its centre offset has already been
    // turned with the object.
    shape.rotation = g.upright ? Quat::Identity() : rotation;
    switch (g.kind) {
        case ColliderGeometry::Kind::Box:
            shape.halfExtents = Abs(Vec3::Scale(g.size, scale)) * 0.5f;
            break;
        case ColliderGeometry::Kind::Sphere:
            // A sphere cannot stretch, so the largest scale wins: radius 0.5 under scale (1, 2, 3)
            // gives 1.5.
            shape.radius = std::fabs(g.radius) * std::max({scale.x, scale.y, scale.z});
            break;
        case ColliderGeometry::Kind::Capsule: {
            // The length scales with its own axis, the girth with the larger of the other two.
            const float along = Component(scale, g.axis);
            const float across = g.axis == ColliderAxis::X   ? std::max(scale.y, scale.z)
                                 : g.axis == ColliderAxis::Y ? std::max(scale.x, scale.z)
                                                             : std::max(scale.x, scale.y);
            shape.radius = std::fabs(g.radius) * across;
            // Height 2 and radius 0.5 at scale 1 leave 1 - 0.5 = 0.5. With x scaled by 3 on a Y
            // capsule the radius is 1.5, and 1 - 1.5 is clamped to 0, which leaves a sphere.
            shape.halfSegment = std::max(0.0f, std::fabs(g.height) * along * 0.5f - shape.radius);
            break;
        }
    }
    return shape;
}

ColliderBounds Collider::WorldBounds() const {
    const ColliderWorldShape s = WorldShape();
    Vec3 reach;
    switch (s.kind) {
        case ColliderGeometry::Kind::Box: {
            // The box's half extents seen along each world axis.
            const std::array<Vec3, 3> axes = {s.rotation * Vec3::Right(), s.rotation * Vec3::Up(),
                                              s.rotation * Vec3::Forward()};
            // A unit cube turned 45 degrees about Y reaches about 0.707 * 0.5 + 0.707 * 0.5 =
            // 0.707 along X and Z, and still 0.5 along Y.
            reach = Abs(axes[0]) * s.halfExtents.x + Abs(axes[1]) * s.halfExtents.y +
                    Abs(axes[2]) * s.halfExtents.z;
            break;
        }
        case ColliderGeometry::Kind::Sphere:
            reach = Vec3::One() * s.radius;
            break;
        case ColliderGeometry::Kind::Capsule:
            // Only the segment depends on rotation; the caps add the radius equally along every
            // world axis.
            reach = Abs(s.rotation * AxisVector(s.axis)) * s.halfSegment + Vec3::One() * s.radius;
            break;
    }
    return {s.position - reach, s.position + reach};
}

Rigidbody* Collider::AttachedRigidbody() const {
    // Null also results when there is no current engine or it has no Physics, so null alone does
    // not prove the collider static.
    const Physics* physics = Engine::HasCurrent() ? Engine::Current().Find<Physics>() : nullptr;
    return physics ? physics->AttachedRigidbody(*this) : nullptr;
}

void Collider::OnEnable() {
    Engine::Current().Get<Physics>().Register(*this);
}

void Collider::OnDisable() {
    if (Physics* physics = Engine::Current().Find<Physics>()) physics->Unregister(*this);
}

void Collider::OnDestroy() {
    // OnDisable has taken it out already when it was enabled; leaving twice is harmless.
    if (Physics* physics = Engine::Current().Find<Physics>()) physics->Unregister(*this);
}

// The upright flag keeps its default of false here and in the two below, so these shapes turn with
// their object.
ColliderGeometry BoxCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    g.center = center;
    g.size = size;
    return g;
}

ColliderGeometry SphereCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Sphere;
    g.center = center;
    g.radius = radius;
    return g;
}

ColliderGeometry CapsuleCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.center = center;
    g.radius = radius;
    g.height = height;
    g.axis = direction;
    return g;
}

}  // namespace platform
