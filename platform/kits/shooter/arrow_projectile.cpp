/*
 * Moves an arrow or a fused grenade by script, sweeping a ray over each frame's step. Start makes
 * the body kinematic; Update then checks the timers, applies gravity and either advances or
 * handles the hit. A fuseTime of 0 or more selects the grenade path, where a hit stops the flight
 * and the fuse later calls Detonate. Below 0 a hit deals damage and ends in StickIn. Both stuck
 * and falling halt Update, so neither flight nor lifetime goes on after StickIn or Release.
 */
#include "platform/kits/shooter/arrow_projectile.h"

#include "platform/kits/shooter/camera_rig.h"
#include "platform/kits/shooter/kit_effects.h"
#include "platform/physics/collider.h"
#include "platform/kits/combat/damage.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/kits/shooter/weapon_fx.h"
#include "platform/kits/shooter/weapon_inventory.h"

namespace platform {

namespace {
float Now() { return static_cast<float>(GameTime().time); }
}  // namespace

void ArrowProjectile::Start() {
    launched_ = Now();
    if (auto* body = GetComponent<Rigidbody>()) body->isKinematic = true;  // flown by hand
}

void ArrowProjectile::Detonate() {
    Blast blast;
    blast.position = GetTransform().Position();
    blast.radius = explosionRadius;
    blast.damage = explosionDamage;
    blast.attacker = attacker;
    blast.fromPlayer = fromPlayer;
    // Only the player's grenade looks for a WeaponFx to take the blast; when there is no inventory
    // or no WeaponFx, the blast is applied directly.
    WeaponInventory* inventory = fromPlayer ? FindPlayerInventory(attacker.Get()) : nullptr;
    WeaponFx* fx = inventory ? inventory->GetComponent<WeaponFx>() : nullptr;
    if (fx) {
        fx->Explode(blast);
    } else {
        ApplyBlast(blast);
    }
    Destroy(&GetGameObject());
}

void ArrowProjectile::StickIn(GameObject& target, Vec3 point) {
    stuck = true;
    velocity = Vec3::Zero();
    GetTransform().SetPosition(point);
    GetTransform().SetParent(&target.GetTransform(), true);
    if (auto* body = GetComponent<Rigidbody>()) body->isKinematic = true;
    if (auto* box = GetComponent<BoxCollider>()) box->isTrigger = true;
}

void ArrowProjectile::Release() {
    stuck = false;
    falling = true;
    GetTransform().SetParent(nullptr, true);
    if (auto* body = GetComponent<Rigidbody>()) body->isKinematic = false;
    if (auto* box = GetComponent<BoxCollider>()) box->isTrigger = false;
    GetGameObject().SetTag("Usable");
}

void ArrowProjectile::Update() {
    const float dt = GameTime().deltaTime;
    if (dt <= 0.0f || stuck || falling) return;
    const float now = Now();
    // Tested before the at-rest return below, so a grenade that has landed still goes off.
    // Launched at 10 with a fuse of 3, it explodes in the first update at or after 13.
    if (fuseTime >= 0.0f && now - launched_ >= fuseTime) {
        Detonate();
        return;
    }
    if (fuseTime < 0.0f && now - launched_ >= lifetime) {
        Destroy(&GetGameObject());
        return;
    }
    if (velocity.SqrMagnitude() == 0.0f) return;  // a grenade at rest
    // Gravity changes the velocity before the step is taken from it: at 9.81 and a dt of 0.02, y
    // drops by about 0.196 and this frame already moves with the new value.
    velocity.y -= gravity * dt;
    Transform& t = GetTransform();
    Vec3 from = t.Position();
    Vec3 step = velocity * dt;
    auto hit = PhysicsWorld().Raycast(from, step, step.Magnitude(), hitMask);
    if (!hit) {
        t.SetPosition(from + step);
        if (velocity.SqrMagnitude() > 0.0f) t.SetRotation(Quat::LookRotation(velocity));
        return;
    }
    Collider* collider = hit->collider.Get();
    if (fuseTime >= 0.0f) {
        velocity = Vec3::Zero();  // grenades stop where they land and wait for the fuse
        // The small offset along the surface normal rests the grenade just off the surface instead
        // of in it.
        t.SetPosition(hit->point + hit->normal * 0.05f);
        if (landSound) OneShotAudio::PlayClipAt(landSound, t.Position(), 0.9f, 1.0f, 1.0f, 1.0f, 500.0f);
        return;
    }
    if (!collider) return;
    GameObject& target = collider->GetGameObject();
    if (Damageable* receiver = FindDamageable(target)) {
        DamageInfo info;
        info.amount = damage;
        // Has to be read before StickIn, which zeroes the velocity.
        info.direction = velocity.Normalized();
        info.attackerPosition = from;
        info.attacker = attacker;
        info.fromPlayer = fromPlayer;
        info.hitBody = collider->AttachedRigidbody();
        info.pushForce = force;
        receiver->ApplyDamage(info);
        if (fromPlayer) {
            WeaponInventory* inventory = FindPlayerInventory(attacker.Get());
            // Reached only when the struck object has a Damageable, so an arrow in a bare wall
            // does not call the hook.
            if (inventory && inventory->hooks.onHit) inventory->hooks.onHit();
        }
    }
    StickIn(target, hit->point);
}

}  // namespace platform
