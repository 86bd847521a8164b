#pragma once

#include <string_view>

#include "platform/script.h"

namespace platform {

/// The shape of a game object for contacts, triggers and ray casts. A trigger reports objects
/// entering, staying in and leaving it to the scripts of both objects; it does not push.
class Collider : public Behaviour {
public:
    bool isTrigger = false;
    /// Offset of the shape from the object's origin, in local space.
    Vec3 center = Vec3::Zero();
};

class BoxCollider : public Script<BoxCollider, Collider> {
public:
    static constexpr std::string_view kTypeName = "BoxCollider";
    Vec3 size = Vec3::One();
};

class SphereCollider : public Script<SphereCollider, Collider> {
public:
    static constexpr std::string_view kTypeName = "SphereCollider";
    float radius = 0.5f;
};

class CapsuleCollider : public Script<CapsuleCollider, Collider> {
public:
    static constexpr std::string_view kTypeName = "CapsuleCollider";
    float radius = 0.5f;
    float height = 2.0f;
    enum class Axis { X, Y, Z };
    /// The axis the capsule's length lies along.
    Axis direction = Axis::Y;
};

}  // namespace platform
