#pragma once

#include <string_view>

#include "platform/base/math.h"
#include "platform/core/script.h"

namespace platform {

class Rigidbody;

/// The axis a capsule's length lies along, in its object's local axes.
enum class ColliderAxis { X, Y, Z };

/// The unit direction of an axis in the collider's own space (X right, Y up, Z forward).
constexpr Vec3 AxisVector(ColliderAxis axis) {
    return axis == ColliderAxis::X   ? Vec3::Right()
           : axis == ColliderAxis::Z ? Vec3::Forward()
                                     : Vec3::Up();
}

/// A collider's primitive in its object's local units, before the object's scale.
struct ColliderGeometry {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 center = Vec3::Zero();
    Vec3 size = Vec3::One();  // box
    float radius = 0.5f;      // sphere, capsule
    float height = 2.0f;      // capsule, tip to tip
    ColliderAxis axis = ColliderAxis::Y;
    /// Stays upright whatever its object's rotation (a walking body does not tip over).
    bool upright = false;
};

/// A collider's primitive as it stands in the world now: its object's pose and scale applied.
/// The navigation baker and the physics world both build from this.
struct ColliderWorldShape {
    ColliderGeometry::Kind kind = ColliderGeometry::Kind::Box;
    Vec3 position = Vec3::Zero();  // centre of the shape
    Quat rotation = Quat::Identity();
    Vec3 halfExtents = Vec3::Zero();  // box
    float radius = 0.0f;              // sphere, capsule
    float halfSegment = 0.0f;         // capsule: half the distance between its two cap centres
    ColliderAxis axis = ColliderAxis::Y;
};

/// An axis-aligned box in world space.
struct ColliderBounds {
    Vec3 min = Vec3::Zero();
    Vec3 max = Vec3::Zero();

    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Size() const { return max - min; }
};

/// The shape of a game object for contacts, triggers and ray casts. A trigger reports objects
/// entering, staying in and leaving it to the scripts of both objects; it does not push.
///
/// A collider takes part in the physics world while it is enabled on an active object of a live
/// scene: it joins in OnEnable and leaves in OnDisable (a trigger it was touching reports the
/// exit at that moment). It follows its object's world position, rotation and scale, and its
/// fields may change at any time. The world catches up before each fixed step and at the start
/// of each frame's update; a collider added this frame is seen at once, but one moved by hand
/// is seen by queries from the next frame on, or at once after `Physics::SyncTransforms()`.
/// A collider moves with the `Rigidbody` on its object or on the nearest parent that has one
/// when either joins the world.
class Collider : public Behaviour {
public:
    bool isTrigger = false;
    /// Offset of the shape from the object's origin, in local space.
    Vec3 center = Vec3::Zero();

    virtual ColliderGeometry Geometry() const = 0;
    ColliderWorldShape WorldShape() const;
    ColliderBounds WorldBounds() const;
    /// The rigid body this collider moves with, or null for a static collider.
    Rigidbody* AttachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

class BoxCollider : public Script<BoxCollider, Collider> {
public:
    static constexpr std::string_view kTypeName = "BoxCollider";
    Vec3 size = Vec3::One();

    ColliderGeometry Geometry() const override;
};

class SphereCollider : public Script<SphereCollider, Collider> {
public:
    static constexpr std::string_view kTypeName = "SphereCollider";
    float radius = 0.5f;

    ColliderGeometry Geometry() const override;
};

class CapsuleCollider : public Script<CapsuleCollider, Collider> {
public:
    static constexpr std::string_view kTypeName = "CapsuleCollider";
    float radius = 0.5f;
    /// Tip to tip, caps included; a height below twice the radius makes a sphere.
    float height = 2.0f;
    using Axis = ColliderAxis;
    /// The axis the capsule's length lies along.
    Axis direction = Axis::Y;

    ColliderGeometry Geometry() const override;
};

}  // namespace platform
