#pragma once

#include <string_view>

#include "platform/kits/combat/damage.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {

class NpcBrain;
class NpcDamage;

/// A hit box on an NPC's body part, on the kit layers' `npcBody` layer. A hit on it is scaled by
/// the part's multiplier and handed to the NpcDamage on the part or above it.
class NpcHitZone : public Script<NpcHitZone>, public Damageable {
public:
    static constexpr std::string_view kTypeName = "NpcHitZone";

    /// 2 for a head, below 1 for limbs.
    float damageMultiplier = 1.0f;

    void Awake() override;

    void ApplyDamage(const DamageInfo& hit) override;
    /// The owner's hit points; 0 for a zone with no owner (nothing to kill).
    float HitPoints() const override;
    bool IsDead() const override;

    /// The NpcDamage this zone reports to, or null when the part has none above it.
    NpcDamage* Owner() const;
    /// The owner's brain, for the player's use ray.
    NpcBrain* Brain() const;

private:
    NpcDamage* FindOwner() const;
    Handle<NpcDamage> owner_;
};

}  // namespace platform
