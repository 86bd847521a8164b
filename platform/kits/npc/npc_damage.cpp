/*
 * Takes hits off a character's hit points and runs its death when they reach zero. Both
 * ApplyDamage forms end in the one taking a DamageInfo, which either calls Die or plays the hurt
 * sound and alerts the brain to the attacker. Die raises the dead flag before it calls the brain
 * or a hook, so further damage dealt from inside one of those calls is ignored.
 */
#include "platform/kits/npc/npc_damage.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/kits/combat/combat_hooks.h"
#include "platform/kits/npc/npc_brain.h"
#include "platform/physics/rigidbody.h"

namespace platform {

void NpcDamage::DeclareOperations(OperationTable& table) {
    // Die passes this same string to Invoke, so the two must change together.
    table.Add("RemoveCorpse", &NpcDamage::RemoveCorpse);
}

void NpcDamage::Awake() {
    startHitPoints_ = hitPoints;
    // A character set up with no hit points is dead from the start, not killable again later.
    if (hitPoints <= 0.0f) {
        hitPoints = 0.0f;
        dead_ = true;
    }
}

NpcBrain* NpcDamage::Brain() const { return GetGameObject().GetComponentInParent<NpcBrain>(); }

void NpcDamage::ApplyDamage(const DamageInfo& hit) {
    // NaN fails every comparison, so the negated test rejects it along with zero and negative
    // amounts; isfinite then stops infinity.
    if (dead_ || !(hit.amount > 0.0f) || !std::isfinite(hit.amount)) return;
    lastHit_ = hit;
    hitPoints -= hit.amount;
    // With 30 points left, a hit of 20 leaves 10 and only hurts, while a hit of 50 gives -20 and
    // kills, after which Die resets the value to 0.
    if (hitPoints <= 0.0f) {
        Die(hit);
        return;
    }
    Cry(hurtSound);
    if (NpcBrain* brain = Brain()) brain->Alert(hit.attacker.Get());
}

void NpcDamage::ApplyDamage(float damage, Vec3 attackDir, Vec3 attackerPos, Transform* attacker,
                            bool isPlayer, bool isExplosion, Rigidbody* hitBody, float bodyForce) {
    DamageInfo hit;
    hit.amount = damage;
    // A zero direction stays zero instead of being normalized, so a killing hit without one adds
    // no push.
    hit.direction = attackDir.SqrMagnitude() > 0.0f ? attackDir.Normalized() : Vec3::Zero();
    hit.attackerPosition = attackerPos;
    hit.attacker = attacker ? &attacker->GetGameObject() : nullptr;
    hit.fromPlayer = isPlayer;
    hit.explosion = isExplosion;
    hit.hitBody = hitBody;
    hit.pushForce = bodyForce;
    ApplyDamage(hit);
}

void NpcDamage::Cry(const ClipRef& clip) {
    if (!clip) return;
    if (auto* source = GetComponent<AudioSource>(); source && source->IsActiveAndEnabled()) source->PlayOneShot(clip, 1.0f);
}

void NpcDamage::Die(const DamageInfo& hit) {
    hitPoints = 0.0f;
    dead_ = true;
    Cry(deathSound);
    if (NpcBrain* brain = Brain()) brain->Die();
    if (Rigidbody* body = hit.hitBody.Get(); body && hit.pushForce > 0.0f) {
        body->AddForce(hit.direction * hit.pushForce, ForceMode::Impulse);
    }
    Logger().Info("NpcDamage " + GetGameObject().Path() + ": killed");
    // Copies: a hook may replace the hooks (or destroy this object) while it runs.
    if (auto own = onDeath) own(*this, hit);
    if (auto every = CurrentKitRules().onAnyDeath) every(*this, hit);
    if (removeCorpseTime >= 0.0f) Invoke("RemoveCorpse", removeCorpseTime);
}

void NpcDamage::RemoveCorpse() {
    if (auto every = CurrentKitRules().onAnyCorpseRemoved) every(*this);
    Destroy(&GetGameObject());
}

}  // namespace platform
