#pragma once

#include <functional>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/kits/combat/damage.h"
#include "platform/base/math.h"
#include "platform/core/script.h"

namespace platform {

class NpcBrain;
class Rigidbody;
class Transform;

/// The hit points of an enemy or friend, and its death. Every hit on the character (weapon rays,
/// explosions, bites, and hits on its NpcHitZones) ends here.
///
/// Death happens once: the hit points stop at 0, the brain goes to its dead state (its agent
/// stopped), the killing hit pushes the hit body, the death hooks run, and the corpse remover
/// runs `removeCorpseTime` seconds later.
class NpcDamage : public Script<NpcDamage>, public Damageable {
public:
    static constexpr std::string_view kTypeName = "NpcDamage";

    float hitPoints = 100.0f;
    /// Seconds from death to the corpse remover; below 0 keeps the corpse.
    float removeCorpseTime = 20.0f;
    /// Heard on the character's own audio source: a hit that hurts, and the death.
    ClipRef hurtSound;
    ClipRef deathSound;

    /// This character's own death hook, called once, before the rule for every NPC (the
    /// engine's KitRules::onAnyDeath).
    std::function<void(NpcDamage&, const DamageInfo&)> onDeath;

    static void DeclareOperations(OperationTable& table);

    void Awake() override;

    /// Takes one hit; a hit on the dead, or one that does not hurt (0, negative, not a number),
    /// changes nothing.
    void ApplyDamage(const DamageInfo& hit) override;
    /// The same hit spelled out, as the game's damage scripts pass it.
    void ApplyDamage(float damage, Vec3 attackDir, Vec3 attackerPos, Transform* attacker,
                     bool isPlayer, bool isExplosion, Rigidbody* hitBody = nullptr,
                     float bodyForce = 0.0f);
    float HitPoints() const override { return hitPoints; }
    bool IsDead() const override { return dead_; }

    /// Hit points at wake-up, for health bars.
    float StartHitPoints() const { return startHitPoints_; }
    /// The last hit taken (the killing one once dead).
    const DamageInfo& LastHit() const { return lastHit_; }
    NpcBrain* Brain() const;

    /// The kit's corpse remover: the delayed call after death.
    void RemoveCorpse();

private:
    void Die(const DamageInfo& hit);
    void Cry(const ClipRef& clip);

    float startHitPoints_ = 0.0f;
    bool dead_ = false;
    DamageInfo lastHit_;
};

}  // namespace platform
