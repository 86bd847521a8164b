#include "platform/kits/npc/npc_hit_zone.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/kits/combat/combat_hooks.h"
#include "platform/kits/npc/npc_brain.h"
#include "platform/kits/npc/npc_damage.h"
#include "platform/physics/rigidbody.h"

namespace platform {

void NpcHitZone::Awake() {
    owner_ = FindOwner();
    // The player's shots and use ray tell body parts apart by their layer.
    const int layer = CurrentKitRules().layers.npcBody;
    if (layer >= 0) GetGameObject().SetLayer(layer);
}

NpcDamage* NpcHitZone::FindOwner() const { return GetGameObject().GetComponentInParent<NpcDamage>(); }

NpcDamage* NpcHitZone::Owner() const {
    // Parts can be re-parented after wake-up (a rig built at run time); look again then.
    if (NpcDamage* owner = owner_.Get()) return owner;
    return FindOwner();
}

NpcBrain* NpcHitZone::Brain() const {
    NpcDamage* owner = Owner();
    return owner ? owner->Brain() : nullptr;
}

void NpcHitZone::ApplyDamage(const DamageInfo& hit) {
    NpcDamage* owner = Owner();
    if (!owner) return;
    DamageInfo scaled = hit;
    const float multiplier = std::isfinite(damageMultiplier) && damageMultiplier > 0.0f
                                 ? damageMultiplier : 0.0f;
    scaled.amount = hit.amount * multiplier;
    if (!scaled.hitBody) scaled.hitBody = GetGameObject().GetComponentInParent<Rigidbody>();
    owner->ApplyDamage(scaled);
}

float NpcHitZone::HitPoints() const {
    NpcDamage* owner = Owner();
    return owner ? owner->HitPoints() : 0.0f;
}

bool NpcHitZone::IsDead() const {
    NpcDamage* owner = Owner();
    return !owner || owner->IsDead();
}

}  // namespace platform
