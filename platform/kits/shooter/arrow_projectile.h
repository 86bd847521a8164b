#pragma once

#include <string_view>

#include "platform/audio/audio.h"
#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/core/script.h"

namespace platform {

class GameObject;

/// A thrown or shot projectile: an arrow that flies under gravity, damages what it strikes and
/// sticks in it, or (with a fuse) a grenade that stops where it lands and explodes when the
/// fuse runs out. Its flight is swept with a ray each frame, so it never passes through thin
/// things at speed.
class ArrowProjectile : public Script<ArrowProjectile> {
public:
    static constexpr std::string_view kTypeName = "ArrowProjectile";

    Vec3 velocity = Vec3::Zero();
    float gravity = 9.81f;
    float damage = 50.0f;
    float force = 2.0f;
    LayerMask hitMask = Physics::kDefaultRaycastLayers;
    /// Removed this many seconds after launch unless stuck.
    float lifetime = 10.0f;
    /// Seconds to the explosion; below 0, none (an arrow).
    float fuseTime = -1.0f;
    float explosionRadius = 6.0f;
    float explosionDamage = 200.0f;
    /// A grenade's knock on the ground where it lands, heard from there.
    ClipRef landSound;

    Handle<GameObject> attacker;
    bool fromPlayer = false;
    /// Stuck in what it struck.
    bool stuck = false;
    /// Let go by what held it, and falling as a loose body.
    bool falling = false;

    void Start() override;
    void Update() override;
    /// Lets a stuck arrow fall from what held it: detached, its body no longer kinematic, its
    /// box collider solid, tagged "Usable" so it can be picked up.
    void Release();

private:
    void StickIn(GameObject& target, Vec3 point);
    void Detonate();
    float launched_ = 0.0f;
};

}  // namespace platform
