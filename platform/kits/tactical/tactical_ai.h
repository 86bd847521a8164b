#pragma once

// The tactical kit: soldiers that find a target they can see, close in on the nav mesh, fire and
// throw grenades (here), their health, bullets and grenades, and squads of a captain and followers
// (squad.h). It owns those soldiers' choices in a fight. It includes only the engine and the other
// kits, and takes its rules (start health, who counts a kill) from KitRules, never from a game
// class.

#include <functional>
#include <optional>
#include <string_view>

#include "platform/kits/combat/damage.h"
#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/core/script.h"

namespace platform {

class NavMeshAgent;
class TacticalSoldier;
class Transform;

/// The tactical kit's enemy health: starting and current health, a health bar, and the kill
/// routine that runs once when the health reaches 0.
class TacticalHealth : public Script<TacticalHealth>, public Damageable {
public:
    static constexpr std::string_view kTypeName = "TacticalHealth";

    float startHealth = 100.0f;
    float health = 100.0f;
    /// Scaled along x to the share of health left.
    Handle<Transform> healthBar;
    /// Seconds from the kill to the removal of the body; below 0 keeps it.
    float removeDelay = 10.0f;

    /// This enemy's own kill hook; the rules for every enemy (start health, who counts the
    /// kill) are the engine's KitRules.
    std::function<void(TacticalHealth&, const DamageInfo&)> onKilled;

    void Awake() override;
    void ApplyDamage(const DamageInfo& hit) override;
    float HitPoints() const override { return health; }
    bool IsDead() const override { return dead_; }

private:
    void UpdateBar();
    void Kill(const DamageInfo& hit);
    bool dead_ = false;
};

enum class TacticalState { Idle, Engage, Dead };
std::string_view TacticalStateName(TacticalState state);

/// The tactical kit's enemy soldier: finds the nearest enabled AiTarget it can see, closes to
/// its attack range on the nav mesh, fires bullets at a rate and throws its grenades at targets
/// in grenade range. Transitions are logged as "TacticalSoldier <path>: idle -> engage".
class TacticalSoldier : public Script<TacticalSoldier> {
public:
    static constexpr std::string_view kTypeName = "TacticalSoldier";

    float sightRange = 40.0f;
    float eyeHeight = 1.6f;
    LayerMask sightMask = Physics::kDefaultRaycastLayers;
    /// Seconds an engaged target may stay unseen before it is given up.
    float loseTargetTime = 5.0f;
    float runSpeed = 4.0f;

    float attackRange = 15.0f;
    /// Seconds between bullets.
    float fireRate = 0.4f;
    float bulletDamage = 10.0f;
    float bulletSpeed = 80.0f;

    int grenades = 2;
    /// Seconds between throws.
    float grenadeInterval = 6.0f;
    /// Targets nearer than this are too close to throw at.
    float grenadeMinRange = 6.0f;
    float grenadeRange = 20.0f;
    float grenadeFuse = 2.5f;
    float grenadeRadius = 5.0f;
    float grenadeDamage = 60.0f;

    int bulletsFired = 0;
    int grenadesThrown = 0;

    void Awake() override;
    void Update() override;

    /// Takes `target` as its enemy (a squad shares its captain's).
    void Engage(GameObject* target);
    void Die();

    TacticalState State() const { return state_; }
    GameObject* Target() const { return target_.Get(); }
    NavMeshAgent* Agent() const;
    Vec3 Eye() const;

private:
    void SetState(TacticalState next);
    bool CanSee(GameObject& target) const;
    void Search();
    void FireBullet(Vec3 aim);
    void ThrowGrenade(Vec3 at);

    TacticalState state_ = TacticalState::Idle;
    Handle<NavMeshAgent> agent_;
    Handle<GameObject> target_;
    double lastSeenTime_ = 0.0;
    double nextSearchTime_ = 0.0;
    double nextFireTime_ = 0.0;
    double nextGrenadeTime_ = 0.0;
    double nextRepathTime_ = 0.0;
};

/// A bullet in flight: moves along its forward each frame and damages the first thing it meets.
class TacticalBullet : public Script<TacticalBullet> {
public:
    static constexpr std::string_view kTypeName = "TacticalBullet";

    float damage = 10.0f;
    float speed = 80.0f;
    float maxDistance = 200.0f;
    LayerMask mask = Physics::kDefaultRaycastLayers;
    /// Never hit: the soldier that fired it.
    Handle<GameObject> shooter;

    void Update() override;

private:
    float travelled_ = 0.0f;
};

/// A thrown grenade: flies, lands, and after its fuse damages everything within its radius,
/// less with distance from the blast.
class TacticalGrenade : public Script<TacticalGrenade> {
public:
    static constexpr std::string_view kTypeName = "TacticalGrenade";

    float fuse = 2.5f;
    float radius = 5.0f;
    /// At the centre of the blast, falling to 0 at the radius.
    float damage = 60.0f;
    Vec3 velocity = Vec3::Zero();
    LayerMask mask = Physics::kDefaultRaycastLayers;
    Handle<GameObject> thrower;

    void Update() override;
    /// The blast, at once.
    void Explode();
    bool Exploded() const { return exploded_; }

private:
    float timer_ = 0.0f;
    bool landed_ = false;
    bool exploded_ = false;
};

}  // namespace platform
