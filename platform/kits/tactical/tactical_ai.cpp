/*
 * Runs soldiers from first sighting to blast. Each frame a soldier drops a target that is dead or
 * no longer marked, searches when it has none, and otherwise chases, shoots and throws according
 * to distance and line of sight. Bullets and grenades are objects of their own that copy the
 * soldier's settings at creation and keep only a handle to it. Damage comes back through
 * Damageable: a wounded soldier without a target engages its attacker, and a kill puts it in Dead,
 * which neither Engage nor Update leaves. The current kit rules can replace start health and
 * bullet damage, and are told of kills and explosions.
 */
#include "platform/kits/tactical/tactical_ai.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/kits/combat/ai_target.h"
#include "platform/kits/combat/combat_hooks.h"
#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kRepathInterval = 0.25f;
constexpr float kSearchInterval = 0.2f;
/// Seconds a thrown grenade is in the air on its way to the target.
constexpr float kGrenadeFlightTime = 1.0f;

bool Under(const GameObject& object, const GameObject& root) {
    return object.GetTransform().IsChildOf(root.GetTransform());
}

// Tested both ways round, because the collider may sit on a child of the target or on a parent of
// it.
bool Belongs(const GameObject& hit, const GameObject& target) {
    return Under(hit, target) || Under(target, hit);
}

/// The first collider along the ray that is not part of `self`.
std::optional<RaycastHit> FirstHitAvoiding(const GameObject* self, Vec3 origin, Vec3 direction,
                                           float length, LayerMask mask) {
    // The loop returns the first hit that passes, so the answer is the nearest one only while
    // RaycastAll gives its hits in order of distance.
    for (const RaycastHit& hit : PhysicsWorld().RaycastAll(origin, direction, length, mask)) {
        Collider* collider = hit.collider.Get();
        // A null `self` excludes nothing, which is the case for a bullet or grenade whose owner is
        // gone.
        if (!collider || (self && Under(collider->GetGameObject(), *self))) continue;
        return hit;
    }
    return std::nullopt;
}

Vec3 AimPointOf(const GameObject& object) {
    if (auto* marker = object.GetComponent<AiTarget>()) return marker->AimPoint();
    return object.GetTransform().Position();
}

bool Alive(GameObject& object) {
    // An object with no Damageable has no death to report, so it counts as alive for as long as it
    // is active.
    if (!object.ActiveInHierarchy()) return false;
    Damageable* receiver = FindDamageable(object);
    return !receiver || !receiver->IsDead();
}

}  // namespace

// --- TacticalHealth

void TacticalHealth::Awake() {
    // The rule overrides both values set on the component, and runs before the check below so that
    // its result is checked too.
    if (auto rule = CurrentKitRules().creationHealth) {
        startHealth = rule(*this);
        health = startHealth;
    }
    // Starting at 0 or below sets the flag without going through Kill, so no hook runs and no
    // removal is scheduled.
    if (health <= 0.0f) {
        health = 0.0f;
        dead_ = true;
    }
    UpdateBar();
}

void TacticalHealth::UpdateBar() {
    Transform* bar = healthBar.Get();
    if (!bar) return;
    Vec3 scale = bar->LocalScale();
    // 25 of 100 gives a scale of 0.25; a start health of 0 gives an empty bar instead of a
    // division by zero.
    scale.x = startHealth > 0.0f ? mathf::Clamp01(health / startHealth) : 0.0f;
    bar->SetLocalScale(scale);
}

void TacticalHealth::ApplyDamage(const DamageInfo& hit) {
    // The negated comparison also turns away NaN, which would otherwise stick in `health` and make
    // every later comparison false.
    if (dead_ || !(hit.amount > 0.0f) || !std::isfinite(hit.amount)) return;
    health -= hit.amount;
    if (health <= 0.0f) {
        health = 0.0f;
        UpdateBar();
        Kill(hit);
        return;
    }
    UpdateBar();
    if (auto* soldier = GetComponent<TacticalSoldier>(); soldier && hit.attacker) {
        // Only a soldier without a target turns on its attacker, so a hit never pulls it off its
        // present enemy. No sight check is made, so the attacker may be hidden.
        if (!soldier->Target()) soldier->Engage(hit.attacker.Get());
    }
}

void TacticalHealth::Kill(const DamageInfo& hit) {
    // Set before any hook runs, so damage dealt from inside a hook is ignored and Kill cannot run
    // twice.
    dead_ = true;
    if (auto* soldier = GetComponent<TacticalSoldier>()) soldier->Die();
    Logger().Info("TacticalHealth " + GetGameObject().Path() + ": killed");
    // Called through a copy, so the hook may replace or clear `onKilled` while it is running.
    if (auto own = onKilled) own(*this, hit);
    if (auto every = CurrentKitRules().onAnyKill) every(*this, hit);
    if (removeDelay >= 0.0f) Destroy(&GetGameObject(), removeDelay);
}

// --- TacticalSoldier

std::string_view TacticalStateName(TacticalState state) {
    switch (state) {
        case TacticalState::Idle: return "idle";
        case TacticalState::Engage: return "engage";
        case TacticalState::Dead: return "dead";
    }
    return "?";
}

void TacticalSoldier::Awake() {
    NavMeshAgent* agent = GetComponent<NavMeshAgent>();
    if (!agent) agent = GetGameObject().AddComponent<NavMeshAgent>();
    agent_ = agent;
    // The speed is copied, so a later change to `runSpeed` does not by itself reach the agent.
    agent->speed = runSpeed;
}

NavMeshAgent* TacticalSoldier::Agent() const { return agent_.Get(); }

Vec3 TacticalSoldier::Eye() const { return GetTransform().Position() + Vec3::Up() * eyeHeight; }

void TacticalSoldier::SetState(TacticalState next) {
    // Update asks for Idle on every frame without a target; this return keeps that from filling
    // the log and from clearing a path someone else gave the idle agent.
    if (next == state_) return;
    Logger().Info("TacticalSoldier " + GetGameObject().Path() + ": " +
                  std::string(TacticalStateName(state_)) + " -> " +
                  std::string(TacticalStateName(next)));
    state_ = next;
    if (NavMeshAgent* agent = agent_.Get()) {
        agent->isStopped = next == TacticalState::Dead;
        if (next != TacticalState::Engage) agent->ResetPath();
    }
}

bool TacticalSoldier::CanSee(GameObject& target) const {
    const Vec3 eye = Eye();
    const Vec3 to = AimPointOf(target) - eye;
    const float distance = to.Magnitude();
    if (distance > sightRange) return false;
    if (distance < 1e-4f) return true;
    const auto hit = FirstHitAvoiding(&GetGameObject(), eye, to / distance, distance, sightMask);
    // The ray ends at the aim point, so no hit means nothing stands between, and a target without
    // a collider can still be seen.
    return !hit || Belongs(hit->collider->GetGameObject(), target);
}

void TacticalSoldier::Engage(GameObject* target) {
    if (state_ == TacticalState::Dead || !target || !Alive(*target)) return;
    target_ = target;
    // Counts as a sighting, so a target taken unseen still gets the full `loseTargetTime` before
    // it is given up.
    lastSeenTime_ = GameTime().time;
    SetState(TacticalState::Engage);
}

void TacticalSoldier::Search() {
    const Vec3 position = GetTransform().Position();
    GameObject* best = nullptr;
    float bestDistance = sightRange;
    if (auto* targets = Engine::Current().Find<AiTargetRegistry>()) {
        for (AiTarget* marker : targets->Enabled()) {
            GameObject& candidate = marker->GetGameObject();
            const float d = Vec3::Distance(candidate.GetTransform().Position(), position);
            // The cheap distance test comes first, and the limit shrinks with each find: with
            // candidates at 30, 12 and 20, the last is rejected without casting a ray.
            if (d > bestDistance || !Alive(candidate) || !CanSee(candidate)) continue;
            best = &candidate;
            bestDistance = d;
        }
    }
    if (best) Engage(best);
}

void TacticalSoldier::Update() {
    if (state_ == TacticalState::Dead) return;
    const double now = GameTime().time;
    GameObject* target = target_.Get();
    // A marker switched off takes its object out of the fight.
    if (target && (!Alive(*target) || !target->GetComponent<AiTarget>() ||
                   !target->GetComponent<AiTarget>()->IsActiveAndEnabled())) {
        target_.Reset();
        target = nullptr;
    }
    if (!target) {
        SetState(TacticalState::Idle);
        if (now >= nextSearchTime_) {
            nextSearchTime_ = now + kSearchInterval;
            Search();
        }
        // A target found by the search is first acted on in the next Update.
        return;
    }

    const bool visible = CanSee(*target);
    if (visible) lastSeenTime_ = now;
    else if (now - lastSeenTime_ > loseTargetTime) {
        // With the default 5 seconds, a target last seen at 10 is kept through 15 and dropped on
        // the first frame after that.
        target_.Reset();
        SetState(TacticalState::Idle);
        return;
    }
    NavMeshAgent* agent = agent_.Get();
    const Vec3 targetPosition = target->GetTransform().Position();
    const float distance = Vec3::Distance(GetTransform().Position(), targetPosition);
    const bool inRange = visible && distance <= attackRange;
    if (agent) {
        // Losing sight within attack range sets the agent going again, towards the target's actual
        // position rather than where it was last seen.
        agent->isStopped = inRange;
        if (!inRange && now >= nextRepathTime_) {
            agent->SetDestination(targetPosition);
            nextRepathTime_ = now + kRepathInterval;
        }
    }
    if (!visible) return;
    // Height is left out so that the soldier stays upright when its target is above or below it.
    const Vec3 flat{targetPosition.x - GetTransform().Position().x, 0.0f,
                    targetPosition.z - GetTransform().Position().z};
    if (inRange && flat.SqrMagnitude() > 1e-8f) GetTransform().SetRotation(Quat::LookRotation(flat));
    if (inRange && now >= nextFireTime_) {
        FireBullet(AimPointOf(*target));
        // Counted from now, so a long frame fires one bullet and does not catch up on missed ones.
        nextFireTime_ = now + fireRate;
    }
    // Independent of `inRange`: with the defaults, a visible target at 18 is beyond the attack
    // range of 15 but draws a grenade while the soldier is still closing in.
    if (grenades > 0 && now >= nextGrenadeTime_ && distance >= grenadeMinRange &&
        distance <= grenadeRange) {
        ThrowGrenade(targetPosition);
        nextGrenadeTime_ = now + grenadeInterval;
    }
}

void TacticalSoldier::FireBullet(Vec3 aim) {
    const Vec3 eye = Eye();
    const Vec3 to = aim - eye;
    if (to.SqrMagnitude() < 1e-8f) return;
    GameObject* bullet = GameObject::Create("Bullet");
    bullet->GetTransform().SetPosition(eye);
    bullet->GetTransform().SetRotation(Quat::LookRotation(to));
    auto* flight = bullet->AddComponent<TacticalBullet>();
    flight->damage = bulletDamage;
    flight->speed = bulletSpeed;
    flight->mask = sightMask;
    flight->shooter = &GetGameObject();
    ++bulletsFired;
}

void TacticalSoldier::ThrowGrenade(Vec3 at) {
    const Vec3 from = Eye();
    // A lob that comes down on the target's feet after the flight time.
    const float t = kGrenadeFlightTime;
    Vec3 velocity = (at - from) / t;
    // Adds the height gravity takes away in flight. From an eye at 1.6 to feet at 0, the upward
    // speed is -1.6 + 4.905 = 3.305, and after one second the fall of 4.905 leaves -1.6.
    velocity.y += 0.5f * kGravity * t;
    GameObject* grenade = GameObject::Create("Grenade");
    grenade->GetTransform().SetPosition(from);
    auto* g = grenade->AddComponent<TacticalGrenade>();
    g->fuse = grenadeFuse;
    g->radius = grenadeRadius;
    g->damage = grenadeDamage;
    g->velocity = velocity;
    g->mask = sightMask;
    g->thrower = &GetGameObject();
    --grenades;
    ++grenadesThrown;
}

void TacticalSoldier::Die() {
    target_.Reset();
    SetState(TacticalState::Dead);
}

// --- TacticalBullet

void TacticalBullet::Update() {
    const float step = speed * GameTime().deltaTime;
    if (step <= 0.0f) return;
    Transform& transform = GetTransform();
    const Vec3 forward = transform.Forward();
    // The ray covers the whole step, so a fast bullet does not jump over a thin collider: at speed
    // 80 a 0.02 s frame checks 1.6 units.
    if (const auto hit = FirstHitAvoiding(shooter.Get(), transform.Position(), forward, step, mask)) {
        GameObject& struck = hit->collider->GetGameObject();
        if (Damageable* receiver = FindDamageable(struck)) {
            DamageInfo info;
            const auto rule = CurrentKitRules().bulletDamageRule;
            info.amount = rule ? rule(*this, struck) : damage;
            info.direction = forward;
            info.attackerPosition = shooter ? shooter->GetTransform().Position() : transform.Position();
            info.attacker = shooter;
            info.hitBody = hit->collider->AttachedRigidbody();
            receiver->ApplyDamage(info);
        }
        Destroy(&GetGameObject());
        // Disabled as well, so that the bullet cannot strike again should another Update come
        // before it is removed.
        SetEnabled(false);
        return;
    }
    transform.SetPosition(transform.Position() + forward * step);
    travelled_ += step;
    if (travelled_ >= maxDistance) {
        Destroy(&GetGameObject());
        SetEnabled(false);
    }
}

// --- TacticalGrenade

void TacticalGrenade::Update() {
    if (exploded_) return;
    const float dt = GameTime().deltaTime;
    if (!landed_ && dt > 0.0f) {
        velocity.y -= kGravity * dt;
        Transform& transform = GetTransform();
        const Vec3 move = velocity * dt;
        const float length = move.Magnitude();
        if (length > 1e-6f) {
            if (const auto hit = FirstHitAvoiding(thrower.Get(), transform.Position(), move / length,
                                                  length, mask)) {
                // It stops where it strikes; bouncing is not worth its cost here.
                transform.SetPosition(hit->point + hit->normal * 0.05f);
                // Ends the movement only; the fuse keeps running.
                landed_ = true;
                velocity = Vec3::Zero();
            } else {
                transform.SetPosition(transform.Position() + move);
            }
        }
    }
    // The fuse counts from the throw, not the landing: 2.5 seconds with a one-second flight leaves
    // about 1.5 on the ground.
    timer_ += dt;
    if (timer_ >= fuse) Explode();
}

void TacticalGrenade::Explode() {
    if (exploded_) return;
    // Set before damage is dealt, so a receiver that calls Explode in response does not start a
    // second blast.
    exploded_ = true;
    const Vec3 centre = GetTransform().Position();
    // One hit per receiver, however many of its colliders the blast reaches: the nearest counts.
    std::vector<std::pair<Damageable*, float>> struck;
    std::vector<Collider*> colliders = PhysicsWorld().OverlapSphere(centre, radius, mask);
    for (Collider* collider : colliders) {
        Damageable* receiver = FindDamageable(collider->GetGameObject());
        if (!receiver) continue;
        const ColliderBounds bounds = collider->WorldBounds();
        // The closest point of the collider's world box. A centre inside the box gives distance 0
        // and so full damage.
        const Vec3 nearest{mathf::Clamp(centre.x, bounds.min.x, bounds.max.x),
                           mathf::Clamp(centre.y, bounds.min.y, bounds.max.y),
                           mathf::Clamp(centre.z, bounds.min.z, bounds.max.z)};
        const float distance = Vec3::Distance(centre, nearest);
        auto it = std::find_if(struck.begin(), struck.end(),
                               [&](const auto& s) { return s.first == receiver; });
        if (it == struck.end()) struck.emplace_back(receiver, distance);
        else it->second = std::min(it->second, distance);
    }
    for (const auto& [receiver, distance] : struck) {
        DamageInfo info;
        // With damage 60 and radius 5, a receiver at distance 2 takes 36 and one at 5 takes
        // nothing. The thrower is not left out here, as it is in flight, so its own blast can hurt
        // it.
        info.amount = damage * (1.0f - mathf::Clamp01(distance / radius));
        if (info.amount <= 0.0f) continue;
        info.explosion = true;
        info.attacker = thrower;
        info.attackerPosition = centre;
        info.pushForce = damage;
        receiver->ApplyDamage(info);
    }
    if (auto every = CurrentKitRules().onAnyExplosion) every(*this, centre);
    Destroy(&GetGameObject());
}

}  // namespace platform
