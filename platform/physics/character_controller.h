#pragma once

#include <string_view>

#include "platform/physics/collider.h"
#include "platform/base/math.h"

namespace platform {

/// Which sides of a character's capsule touched something during its last move.
enum class CollisionFlags : unsigned { None = 0u, Sides = 1u, Above = 2u, Below = 4u };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
/// True when `flags` holds every bit of `part`.
constexpr bool HasFlags(CollisionFlags flags, CollisionFlags part) {
    return part != CollisionFlags::None && (flags & part) == part;
}

/// A walking body: an upright capsule moved only by Move, which slides along walls, climbs
/// steps up to `stepOffset` and stops under ceilings. Rigid bodies bounce off it but never push
/// it. It is a collider like the others for ray casts and triggers (never a trigger itself).
/// Colliders on its own object and on its children do not block it.
class CharacterController : public Script<CharacterController, Collider> {
public:
    static constexpr std::string_view kTypeName = "CharacterController";

    /// Tip to tip, caps included, along the world's up axis.
    float height = 2.0f;
    float radius = 0.5f;
    /// Steepest ground, in degrees from level, that horizontal motion walks up.
    float slopeLimit = 45.0f;
    /// Highest ledge that a grounded move steps onto.
    float stepOffset = 0.3f;
    /// Gap kept between the capsule and what it touches, so that it never starts a move inside.
    float skinWidth = 0.08f;

    /// Results of the last Move.
    /// Standing on something: the move was not rising and ended with ground no further than the
    /// skin below the capsule (at rest it is grounded every frame, however gently it presses).
    bool isGrounded = false;
    /// The last move's displacement per second of that frame.
    Vec3 velocity = Vec3::Zero();
    CollisionFlags collisionFlags = CollisionFlags::None;

    /// Moves by `motion` (world space, this frame's displacement, gravity included by the caller)
    /// and returns what the capsule touched. Does nothing while the controller is not in the
    /// world (disabled, or its object inactive).
    CollisionFlags Move(Vec3 motion);

    ColliderGeometry Geometry() const override;
};

}  // namespace platform
