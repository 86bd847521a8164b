#pragma once

// The physics module: the physics world of an engine. It owns colliders, rigid bodies, character
// controllers, the 32 layers and which meet, ray casts, overlap tests and trigger contacts, and
// steps the world at the fixed-step stage. Bullet stays behind it: no header of it shows the
// library, and its own shape casts sit in internal/. It never knows what a hit means to the game.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/base/math.h"
#include "platform/core/object.h"

namespace platform {

class CharacterController;
class Collider;
struct ColliderWorldShape;
class Rigidbody;
enum class ForceMode;

/// One bit per layer (bit n for layer n).
using LayerMask = std::uint32_t;

/// Whether a query sees trigger colliders.
enum class QueryTriggers { Ignore, Collide };

/// Where a ray met a collider. The collider is held weakly: a hit kept across frames tests
/// false once its collider is gone.
struct RaycastHit {
    Handle<Collider> collider;
    Vec3 point = Vec3::Zero();
    /// Unit surface normal at the point, facing the ray.
    Vec3 normal = Vec3::Zero();
    /// From the ray's origin to the point.
    float distance = 0.0f;
};

/// The physics world of an engine (`Engine::Get<Physics>()`, or `PhysicsWorld()` from game
/// code): colliders, rigid bodies and character controllers, 32 layers with an ignore matrix,
/// ray casts and overlap tests, and trigger contacts.
///
/// Each fixed step (after the scripts' FixedUpdate) it moves static colliders to their
/// transforms, steps the simulation by `GameTime().FixedDeltaTime()`, writes the rigid bodies'
/// poses back to their transforms, and reports trigger contacts: OnTriggerEnter in the step a
/// pair starts touching, OnTriggerStay in every later step while it touches, OnTriggerExit in the
/// step it stops, and also at once when either collider leaves the world (disabled, its object
/// deactivated or destroyed). Every contact goes to every script on both objects, enabled or not,
/// each with the other collider, the trigger's side first. Contacts are handed out in order: a
/// script that switches a collider off during a contact hears its exits after that contact.
/// Shapes count as touching when they overlap, not when their faces merely meet (a zone standing
/// on the floor). Colliders on one object, or moving with one rigid body, never touch each
/// other; neither do pairs whose layers ignore each other or that were told to ignore each
/// other.
class Physics : public EngineService {
public:
    static constexpr int kLayerCount = 32;
    static constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
    /// The layer whose colliders the game's default ray mask leaves out.
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit Physics(Engine& engine);
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// The closest collider along the ray within `maxDistance`, on a layer of `layerMask`. A ray
    /// that starts inside a collider does not hit that collider; a zero direction hits nothing.
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                      LayerMask layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    /// Every collider along the ray, nearest first, one hit each.
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                       LayerMask layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore);
    /// Colliders touching or inside the sphere, in the order they joined the world. The pointers
    /// are for use at once (within the frame).
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                         LayerMask layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Ignore);

    /// Stops (or restarts) contacts and triggers between colliders of layers a and b. Ray casts
    /// are not affected; they have their masks. Layers are 0 ... 31.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    /// The same for one pair of colliders, whatever their layers.
    void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);

    /// Moves every collider to its transform now, for code that moves objects and casts rays
    /// in the same frame. The world does this itself at the start of each frame's update and
    /// before each step.
    void SyncTransforms();

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;

    // Colliders and bodies join and leave through their lifecycle.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    Rigidbody* AttachedRigidbody(const Collider& collider) const;
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);

    // A registered rigid body's state; false when the body is not in the world.
    bool BodyVelocity(const Rigidbody& body, Vec3& velocity) const;
    bool SetBodyVelocity(Rigidbody& body, Vec3 velocity);
    bool ApplyForce(Rigidbody& body, Vec3 force, ForceMode mode);
    /// The body jumps to its object's transform, keeping its velocity.
    void Teleport(Rigidbody& body);

    /// What a character's capsule meets on its way from one centre to another.
    struct Sweep {
        bool hit = false;
        float distance = 0.0f;
        Vec3 normal = Vec3::Zero();
        Vec3 point = Vec3::Zero();
    };
    Sweep SweepCharacter(const CharacterController& character, Vec3 fromCenter, Vec3 toCenter);
    /// What a ray from `from` to `to` meets first among the things that block the character.
    Sweep ProbeSurface(const CharacterController& character, Vec3 from, Vec3 to);
    /// The nearest centre to the capsule's own (`shape`, the character's world shape now) at
    /// which it overlaps nothing solid.
    Vec3 Depenetrate(const CharacterController& character, const ColliderWorldShape& shape);
    /// The character's own shape follows its transform after a move.
    void CharacterMoved(const CharacterController& character);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// The current engine's physics world.
inline Physics& PhysicsWorld() {
    return Engine::Current().Get<Physics>();
}

}  // namespace platform
