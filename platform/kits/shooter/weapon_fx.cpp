/*
 * Turns explosions and bullet hits into damage, pushes, sounds and decals. A blast works in two
 * passes: the first walks the overlapping colliders, pushing loose bodies at once and collecting
 * one entry per damage receiver, and the second deals the damage from that list. Explode plays the
 * effect and then runs the blast, while bullet hits come in separately for their sound and their
 * pooled decal. Missing effect objects or clips simply leave that part of the effect out.
 */
#include "platform/kits/shooter/weapon_fx.h"

#include <algorithm>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/kits/combat/damage.h"
#include "platform/core/game_object.h"
#include "platform/kits/shooter/impact_surface.h"
#include "platform/kits/shooter/kit_effects.h"
#include "platform/physics/rigidbody.h"

namespace platform {

namespace {

// Clamps `to` into the collider's axis-aligned world box, not its exact shape, so for a round or
// rotated collider the distance can come out shorter than to the real surface. A point inside the
// box is returned unchanged, which gives distance 0 and the full effect.
Vec3 NearestPoint(const Collider& collider, Vec3 to) {
    ColliderBounds b = collider.WorldBounds();
    return {std::clamp(to.x, b.min.x, b.max.x), std::clamp(to.y, b.min.y, b.max.y),
            std::clamp(to.z, b.min.z, b.max.z)};
}

}  // namespace

int ApplyBlast(const Blast& blast) {
    if (blast.radius <= 0.0f) return 0;
    struct Target {
        Damageable* receiver;
        Collider* collider;
        float distance;
        Vec3 point;
    };
    std::vector<Target> targets;
    std::vector<Rigidbody*> pushed;
    for (Collider* collider : PhysicsWorld().OverlapSphere(blast.position, blast.radius, blast.mask)) {
        Vec3 point = NearestPoint(*collider, blast.position);
        float distance = Vec3::Distance(point, blast.position);
        if (Damageable* receiver = FindDamageable(collider->GetGameObject())) {
            // The list holds one entry per receiver: colliders of one receiver at distances 4 and
            // then 2 leave only the entry at 2.
            auto same = std::find_if(targets.begin(), targets.end(),
                                     [&](const Target& t) { return t.receiver == receiver; });
            if (same == targets.end()) {
                targets.push_back({receiver, collider, distance, point});
            } else if (distance < same->distance) {
                *same = {receiver, collider, distance, point};
            }
        } else if (Rigidbody* body = collider->AttachedRigidbody(); body && !body->isKinematic &&
                   std::find(pushed.begin(), pushed.end(), body) == pushed.end()) {
            // A body with several colliders is pushed once, by whichever of them the overlap query
            // lists first, not by the nearest.
            pushed.push_back(body);
            float share = 1.0f - distance / blast.radius;
            body->AddForce((point - blast.position).Normalized() * (blast.force * share),
                           ForceMode::Impulse);
        }
    }
    // Damage last: a receiver that dies may take its colliders with it.
    std::vector<Handle<Collider>> keep;
    // `keep[i]` belongs to `targets[i]`, so both must stay in the same order. The handle is
    // checked before the raw pointers in the target are used: a collider destroyed by an earlier
    // receiver's death yields null, and its entry is skipped.
    for (const Target& t : targets) keep.emplace_back(t.collider);
    int hit = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        Collider* collider = keep[i].Get();
        if (!collider) continue;
        const Target& t = targets[i];
        // With damage 200 and radius 6, a receiver at distance 3 takes 200 * (1 - 3/6) = 100. At
        // the very edge the amount is 0, and that receiver is neither damaged nor counted.
        float amount = blast.damage * (1.0f - t.distance / blast.radius);
        if (amount <= 0.0f) continue;
        DamageInfo info;
        info.amount = amount;
        info.direction = (t.point - blast.position).Normalized();
        info.attackerPosition = blast.position;
        info.attacker = blast.attacker;
        info.fromPlayer = blast.fromPlayer;
        info.explosion = true;
        info.hitBody = collider->AttachedRigidbody();
        info.pushForce = blast.force;
        t.receiver->ApplyDamage(info);
        ++hit;
    }
    return hit;
}

void WeaponFx::ExplosionEffect(Vec3 position) {
    if (GameObject* original = explosionObj.Get()) {
        GameObject* copy = Instantiate(*original, position, Quat::Identity());
        copy->SetActive(true);
        Destroy(copy, explosionLifetime);
    }
    if (explosionSound) {
        OneShotAudio::PlayClipAt(explosionSound, position, 1.0f, 1.0f, 1.0f, 1.0f, 500.0f);
    }
}

void WeaponFx::ImpactSound(Vec3 point, bool body) {
    const ClipRef& clip = body ? bodyImpactSound : impactSound;
    if (clip) OneShotAudio::PlayClipAt(clip, point, body ? 0.8f : 0.6f, 1.0f, 1.0f, 1.0f, 500.0f);
}

int WeaponFx::Explode(const Blast& blast) {
    // The effect plays even when the radius is 0 or less, in which case the blast returns 0 and
    // hurts nothing.
    ExplosionEffect(blast.position);
    return ApplyBlast(blast);
}

void WeaponFx::BulletImpact(const RaycastHit& hit) {
    GameObject* poolObject = decalPool.Get();
    Collider* collider = hit.collider.Get();
    if (!poolObject || !collider) return;
    auto* pool = poolObject->GetComponent<ObjectPool>();
    if (!pool) return;
    // Lifted 0.01 along the normal so the mark does not flicker against the surface it lies on,
    // and turned to look into that surface.
    GameObject* decal = pool->Spawn(hit.point + hit.normal * 0.01f, Quat::LookRotation(-hit.normal));
    if (!decal) return;
    // Parented to the struck object so that the mark moves along with it.
    decal->GetTransform().SetParent(&collider->GetGameObject().GetTransform(), true);
    // Dust off the ground, chips off a wall, sparks off metal, blood from a body, and the mark
    // to match.
    const ImpactLook& look = LookOf(SurfaceOf(hit));
    for (MeshRenderer* mark : decal->GetComponents<MeshRenderer>()) mark->color = look.mark;
    for (const auto& child : decal->Children())
        if (auto* burst = child->GetComponent<ParticleSystem>()) burst->look = look.burst;
    // A pooled decal may have been faded by an earlier use, so its fader starts over.
    if (auto* fader = decal->GetComponent<DecalFader>()) fader->Restart();
}

}  // namespace platform
