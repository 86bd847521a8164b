#pragma once

// The combat kit, under the other kits: one hit as every damage path sees it and what takes hits
// (here), the marks enemies may attack (ai_target.h), and the rules and control names the game
// tells the kits (combat_hooks.h). It includes only the engine, never a game header: the game's
// rules come in through KitRules.

#include "platform/core/game_object.h"
#include "platform/base/math.h"
#include "platform/core/object.h"

namespace platform {

class Rigidbody;

/// One hit, as every damage path in the game sees it.
struct DamageInfo {
    float amount = 0.0f;
    /// Which way the hit travelled (unit length, or zero when it has no direction).
    Vec3 direction = Vec3::Zero();
    /// Where the attacker stood when it struck.
    Vec3 attackerPosition = Vec3::Zero();
    Handle<GameObject> attacker;
    bool fromPlayer = false;
    bool explosion = false;
    bool melee = false;
    /// The body part's rigid body, pushed by `pushForce` when the hit kills.
    Handle<Rigidbody> hitBody;
    float pushForce = 0.0f;
};

/// Anything that takes hits and can die: enemies, friends, the player, destructible props.
/// A weapon, an explosion or a bite finds the receiver on the object it hit or on a parent.
class Damageable {
public:
    virtual ~Damageable() = default;
    virtual void ApplyDamage(const DamageInfo& hit) = 0;
    virtual float HitPoints() const = 0;
    virtual bool IsDead() const { return HitPoints() <= 0.0f; }
};

/// The receiver for a hit on `object`: the first component of the object or of a parent that
/// takes damage, or null.
inline Damageable* FindDamageable(GameObject& object) {
    for (GameObject* o = &object; o; o = o->Parent()) {
        for (const auto& component : o->Components()) {
            if (auto* receiver = ComponentCast<Damageable>(component.get())) return receiver;
        }
    }
    return nullptr;
}

}  // namespace platform
