/*
 * Runs one NPC's sensing, choice of state, movement and shooting. Each Update refreshes or drops
 * the target, switches between the resting states and Chase or Attack to match, then runs the
 * current state's handler. Search does the costly looking at intervals, and the handlers work from
 * the target_, targetVisible_ and lastSeenPosition_ it leaves behind. Orders set follower_,
 * holding_ and moving_, which RestState turns into the state to go back to when there is no
 * target. SetState prepares the agent for each state, so state changes must go through it.
 */
#include "platform/kits/npc/npc_brain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/kits/combat/ai_target.h"
#include "platform/animation/animation.h"
#include "platform/physics/collider.h"
#include "platform/kits/combat/damage.h"
#include "platform/kits/combat/combat_hooks.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/navigation/navigation.h"
#include "platform/kits/npc/npc_damage.h"
#include "platform/kits/npc/npc_roster.h"
#include "platform/physics/rigidbody.h"

namespace platform {
namespace {

// Seconds between path requests while chasing or following, so a moving goal costs about four
// requests a second instead of one a frame.
constexpr float kRepathInterval = 0.25f;
/// Cosine of the half-angle of the cone behind an NPC in which the player counts as behind it.
constexpr float kBehindCos = 0.5f;
/// Degrees off its facing within which an NPC fires at its target.
constexpr float kFireCone = 20.0f;

// Drops the height, so that headings and waypoint distances ignore differences in level.
Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }

/// Part of `root`'s body: the object itself or anything under it.
bool Under(const GameObject& object, const GameObject& root) {
    return object.GetTransform().IsChildOf(root.GetTransform());
}

/// A ray that meets `hit` has reached `target`: the target's own collider, one of its parts, or
/// a body the target sits inside (a camera inside the player's capsule).
bool Belongs(const GameObject& hit, const GameObject& target) {
    return Under(hit, target) || Under(target, hit);
}

// The first match decides: a marker, then the chest estimate, then the collider, then the bare
// origin. An eyeHeight of 1.6 puts the chest 1.2 above the origin.
Vec3 AimPointOf(const GameObject& object) {
    if (auto* marker = object.GetComponent<AiTarget>()) return marker->AimPoint();
    // An NPC's root carries no collider of its own: aim at the chest, where its parts are.
    if (auto* brain = object.GetComponent<NpcBrain>())
        return object.GetTransform().Position() + Vec3::Up() * (brain->eyeHeight * 0.75f);
    if (auto* collider = object.GetComponent<Collider>()) return collider->WorldBounds().Center();
    return object.GetTransform().Position();
}

}  // namespace

std::string_view NpcStateName(NpcState state) {
    switch (state) {
        case NpcState::Patrol: return "patrol";
        case NpcState::Chase: return "chase";
        case NpcState::Attack: return "attack";
        case NpcState::Follow: return "follow";
        case NpcState::Move: return "move";
        case NpcState::Hold: return "hold";
        case NpcState::Dead: return "dead";
    }
    return "?";
}

void NpcBrain::DeclareOperations(OperationTable& table) {
    table.Add("CommandNPC", &NpcBrain::CommandNPC);
}

// An agent already on the object is reused and one is added otherwise. The other methods still
// test agent_, since the handle can come back null.
void NpcBrain::Awake() {
    NavMeshAgent* agent = GetComponent<NavMeshAgent>();
    if (!agent) agent = GetGameObject().AddComponent<NavMeshAgent>();
    agent_ = agent;
    agent->speed = walkSpeed;
}

void NpcBrain::OnEnable() {
    NpcRegistry& registry = Engine::Current().Get<NpcRegistry>();
    registry.Add(*this);
    // Spread the searches of a crowd over the interval instead of casting all in one frame.
    const auto slot = static_cast<double>(registry.All().size() % 8) / 8.0;
    nextSearchTime_ = GameTime().time + slot * searchInterval;
}

void NpcBrain::OnDisable() {
    if (auto* registry = Engine::Current().Find<NpcRegistry>()) registry->Remove(*this);
}

NpcDamage* NpcBrain::Damage() const { return GetComponent<NpcDamage>(); }
GameObject* NpcBrain::Target() const { return target_.Get(); }
NavMeshAgent* NpcBrain::Agent() const { return agent_.Get(); }

void NpcBrain::SetState(NpcState next) {
    // Repeating the current state does nothing, so a new goal within the same state has to be
    // given to the agent directly, as MoveTo does.
    if (next == state_) return;
    Logger().Info("NpcBrain " + GetGameObject().Path() + ": " + std::string(NpcStateName(state_)) +
                  " -> " + std::string(NpcStateName(next)));
    state_ = next;
    NavMeshAgent* agent = agent_.Get();
    if (animator) animator->SetBool("Attack", next == NpcState::Attack);
    if (!agent) return;
    // Undoes what the previous state left on the agent before the switch applies its own settings:
    // Attack and Dead stop it, and Follow sets a stopping distance. Clearing nextRepathTime_ lets
    // Chase and Follow request a path on their first pass.
    agent->isStopped = false;
    agent->stoppingDistance = 0.0f;
    nextRepathTime_ = 0.0;
    switch (next) {
        case NpcState::Patrol:
            agent->speed = walkSpeed;
            agent->ResetPath();
            break;
        case NpcState::Chase:
            agent->speed = runSpeed;
            break;
        case NpcState::Attack:
            agent->isStopped = true;
            // Keeps a cooldown that is still running, so slipping into Chase and back does not
            // shorten the time between shots.
            nextFireTime_ = std::max(nextFireTime_, GameTime().time);
            break;
        case NpcState::Follow:
            agent->speed = walkSpeed;
            agent->stoppingDistance = followDistance;
            break;
        case NpcState::Move:
            agent->speed = runSpeed;
            // commandedPosition_ must be set before this state is entered. After a fight, this
            // line resumes an unfinished walk.
            agent->SetDestination(commandedPosition_);
            break;
        case NpcState::Hold:
            agent->ResetPath();
            break;
        case NpcState::Dead:
            agent->isStopped = true;
            agent->ResetPath();
            break;
    }
}

// Chosen from the orders alone: a non-follower patrols, a follower follows, and one told to hold
// first finishes any move still under way. Chase and Attack leave these flags untouched, so the
// orders outlast a fight.
NpcState NpcBrain::RestState() const {
    if (!follower_) return NpcState::Patrol;
    if (!holding_) return NpcState::Follow;
    return moving_ ? NpcState::Move : NpcState::Hold;
}

Vec3 NpcBrain::Eye() const { return GetTransform().Position() + Vec3::Up() * eyeHeight; }

// Climbs from the object towards its root and lets the first thing it recognises decide, so a body
// part answers for its owner. An NPC's faction settles the matter before a marker on the same
// object is looked at. The player and marked objects are hostile only to the Enemy faction.
bool NpcBrain::IsHostileTo(const GameObject& other) const {
    if (faction == NpcFaction::Neutral) return false;
    GameObject* player = Engine::Current().Get<NpcRegistry>().Player();
    for (const GameObject* o = &other; o; o = o->Parent()) {
        if (o == &GetGameObject()) return false;
        if (auto* brain = o->GetComponent<NpcBrain>()) {
            return (faction == NpcFaction::Enemy && brain->faction == NpcFaction::Friend) ||
                   (faction == NpcFaction::Friend && brain->faction == NpcFaction::Enemy);
        }
        if (o == player) return faction == NpcFaction::Enemy;
        if (auto* marker = o->GetComponent<AiTarget>(); marker && marker->IsActiveAndEnabled())
            return faction == NpcFaction::Enemy;
    }
    return false;
}

bool NpcBrain::IsAlive(GameObject& candidate) const {
    if (!candidate.ActiveInHierarchy()) return false;
    Damageable* receiver = FindDamageable(candidate);
    // An object with no damage receiver counts as alive, so a bare marker can be a target.
    return !receiver || !receiver->IsDead();
}

// Skips the NPC's own colliders, which would otherwise block a ray starting at its eye. It takes
// the first remaining entry, so it depends on RaycastAll listing the nearest hit first. The
// collider is checked here, which is why callers use it without another test.
std::optional<RaycastHit> NpcBrain::FirstHit(Vec3 origin, Vec3 direction, float length) const {
    for (const RaycastHit& hit :
         PhysicsWorld().RaycastAll(origin, direction, length, sightMask)) {
        Collider* collider = hit.collider.Get();
        if (!collider || Under(collider->GetGameObject(), GetGameObject())) continue;
        return hit;
    }
    return std::nullopt;
}

bool NpcBrain::CanSee(GameObject& candidate, bool needAngle) const {
    const Vec3 eye = Eye();
    const Vec3 to = AimPointOf(candidate) - eye;
    const float distance = to.Magnitude();
    if (distance > sightRange) return false;
    // The ray direction below is divided by this distance, so a point at the eye itself has to be
    // answered first.
    if (distance < 1e-4f) return true;
    if (needAngle) {
        const Vec3 flat = Flat(to);
        // The cone is measured on the heading only: a fieldOfView of 120 allows 60 degrees to
        // either side, however high or low the candidate is.
        if (flat.SqrMagnitude() > 1e-8f &&
            Vec3::Angle(Flat(GetTransform().Forward()), flat) > fieldOfView * 0.5f)
            return false;
    }
    const auto hit = FirstHit(eye, to / distance, distance);
    // An unobstructed ray also counts as sight, since the aim point may not lie on a collider.
    return !hit || Belongs(hit->collider->GetGameObject(), candidate);
}

void NpcBrain::Search() {
    if (GameObject* target = target_.Get(); target && !IsAlive(*target)) DropTarget();
    if (GameObject* target = target_.Get()) {
        // A target already held is checked without the view cone, so it is not lost just by
        // stepping behind the NPC.
        targetVisible_ = CanSee(*target, false);
        if (targetVisible_) {
            lastSeenPosition_ = target->GetTransform().Position();
            lastSeenTime_ = GameTime().time;
            return;
        }
        // With a loseTargetTime of 5, a target last seen at 10.0 is dropped by the first search
        // after 15.0. Until then it is kept, but the search below may replace it with another
        // hostile in view.
        if (GameTime().time - lastSeenTime_ > loseTargetTime) DropTarget();
    }
    if (faction == NpcFaction::Neutral) return;

    // The nearest hostile in view; the one already engaged wins only while it is seen.
    std::vector<GameObject*> candidates;
    NpcRegistry& registry = Engine::Current().Get<NpcRegistry>();
    for (NpcBrain* other : registry.Live()) {
        if (other != this && IsHostileTo(other->GetGameObject()))
            candidates.push_back(&other->GetGameObject());
    }
    if (faction == NpcFaction::Enemy) {
        if (GameObject* player = registry.Player()) candidates.push_back(player);
        if (auto* targets = Engine::Current().Find<AiTargetRegistry>()) {
            for (AiTarget* marker : targets->Enabled()) candidates.push_back(&marker->GetGameObject());
        }
    }
    const Vec3 position = GetTransform().Position();
    std::sort(candidates.begin(), candidates.end(), [&](GameObject* a, GameObject* b) {
        return Vec3::Distance(a->GetTransform().Position(), position) <
               Vec3::Distance(b->GetTransform().Position(), position);
    });
    for (GameObject* candidate : candidates) {
        // A target still held at this point has just failed CanSee without the cone, so trying it
        // again would be pointless.
        if (candidate == target_.Get() || !IsAlive(*candidate)) continue;
        // The list is sorted by distance, so everything after the first candidate out of range is
        // out of range too.
        if (Vec3::Distance(candidate->GetTransform().Position(), position) > sightRange) break;
        if (!CanSee(*candidate, true)) continue;
        Engage(*candidate, true);
        return;
    }
}

// The reaction delay starts only when the target changes; engaging the same one again keeps the
// earlier firstShotTime_. With a reactionTime of 0.5, a target engaged at 12.0 is not shot at
// before 12.5.
void NpcBrain::Engage(GameObject& candidate, bool seen) {
    if (target_.Get() != &candidate) {
        firstShotTime_ = GameTime().time + reactionTime;
        if (reactionTime > 0.0f) {
            char delay[32];
            std::snprintf(delay, sizeof delay, "%.2f", static_cast<double>(reactionTime));
            Logger().Info("NpcBrain " + GetGameObject().Path() + ": engages " + candidate.Path() +
                          ", first shot in " + delay + " s");
        }
    }
    target_ = &candidate;
    targetVisible_ = seen;
    // Recorded even when the candidate was not seen, because Chase heads for this position while
    // the target is out of sight.
    lastSeenPosition_ = candidate.GetTransform().Position();
    lastSeenTime_ = GameTime().time;
}

// Leaves state_ alone; Update moves a Chase or Attack without a target to RestState.
void NpcBrain::DropTarget() {
    target_.Reset();
    targetVisible_ = false;
}

// Makes a hostile attacker the target without a sight check, replacing one that is out of view.
// Only the target is set here; the next Update starts the chase.
void NpcBrain::Alert(GameObject* attacker) {
    if (state_ == NpcState::Dead || !attacker || !IsHostileTo(*attacker)) return;
    if (target_ && targetVisible_) return;  // keeps fighting what it sees
    Engage(*attacker, false);
}

void NpcBrain::Update() {
    if (state_ == NpcState::Dead) return;
    const double now = GameTime().time;

    if (GameObject* player = Engine::Current().Get<NpcRegistry>().Player();
        player && player != &GetGameObject()) {
        const Vec3 toPlayer = Flat(player->GetTransform().Position() - GetTransform().Position());
        const Vec3 forward = Flat(GetTransform().Forward());
        // The cosine must be below -0.5, meaning more than 120 degrees off the facing: a player at
        // 150 degrees gives about -0.87 and counts, one at 90 gives 0 and does not. The length
        // tests keep zero vectors from being normalised.
        playerIsBehind = toPlayer.SqrMagnitude() > 1e-8f && forward.SqrMagnitude() > 1e-8f &&
                         Vec3::Dot(forward.Normalized(), toPlayer.Normalized()) < -kBehindCos;
    } else {
        playerIsBehind = false;
    }

    if (now >= nextSearchTime_) {
        Search();
        nextSearchTime_ = now + searchInterval;
    } else if (GameObject* target = target_.Get(); target && !IsAlive(*target)) {
        // Checked on the frames between searches too, so a dead target is not kept for the rest of
        // the interval.
        DropTarget();
    }

    // These two lines bring the state into line with the target before the switch, so the right
    // handler runs in this same frame.
    if (target_ && state_ != NpcState::Chase && state_ != NpcState::Attack) SetState(NpcState::Chase);
    if (!target_ && (state_ == NpcState::Chase || state_ == NpcState::Attack)) SetState(RestState());

    switch (state_) {
        case NpcState::Patrol: UpdatePatrol(); break;
        case NpcState::Chase: UpdateChase(); break;
        case NpcState::Attack: UpdateAttack(); break;
        case NpcState::Follow: UpdateFollow(); break;
        case NpcState::Move: UpdateMove(); break;
        case NpcState::Hold:
        case NpcState::Dead: break;
    }
    if (animator) {
        if (NavMeshAgent* agent = agent_.Get()) animator->SetFloat("Speed", agent->Velocity().Magnitude());
    }
}

void NpcBrain::UpdatePatrol() {
    NavMeshAgent* agent = agent_.Get();
    if (!agent) return;
    const int count = static_cast<int>(waypoints.size());
    // Tries each waypoint at most once per call, so a list whose points are all missing or already
    // reached ends the loop instead of spinning.
    for (int tried = 0; tried < count; ++tried) {
        // Brings any index into range, negative ones included: with 4 waypoints, 4 becomes 0 and
        // -1 becomes 3.
        waypointIndex_ = ((waypointIndex_ % count) + count) % count;
        Transform* point = waypoints[static_cast<std::size_t>(waypointIndex_)].Get();
        if (!point) {
            ++waypointIndex_;
            continue;
        }
        const Vec3 goal = point->Position();
        if (Flat(goal - GetTransform().Position()).Magnitude() <= waypointRadius) {
            ++waypointIndex_;
            continue;
        }
        // A new path is requested only when there is none or the goal has shifted by more than
        // 0.1, which covers waypoints that move.
        if (!agent->HasPath() || Vec3::Distance(agent->Destination(), goal) > 0.1f)
            agent->SetDestination(goal);
        return;
    }
}

void NpcBrain::UpdateChase() {
    GameObject* target = target_.Get();
    NavMeshAgent* agent = agent_.Get();
    if (!target) return;
    const float distance = Vec3::Distance(GetTransform().Position(), target->GetTransform().Position());
    if (auto rule = CurrentKitRules().onTargetRange) rule(*this, distance < attackRange);
    if (targetVisible_ && distance <= attackRange) {
        SetState(NpcState::Attack);
        // Run at once so that turning and firing need not wait a frame. It measures the range
        // again, so onTargetRange can be called twice in this frame.
        UpdateAttack();
        return;
    }
    if (!agent) return;
    const double now = GameTime().time;
    if (now >= nextRepathTime_) {
        // A hidden target's real position is not used; the NPC runs to where it last knew it to
        // be.
        agent->SetDestination(targetVisible_ ? target->GetTransform().Position() : lastSeenPosition_);
        nextRepathTime_ = now + kRepathInterval;
    }
}

void NpcBrain::UpdateAttack() {
    GameObject* target = target_.Get();
    if (!target) return;
    const Vec3 targetPosition = target->GetTransform().Position();
    const float distance = Vec3::Distance(GetTransform().Position(), targetPosition);
    if (auto rule = CurrentKitRules().onTargetRange) rule(*this, distance < attackRange);
    if (!targetVisible_ || distance > attackRange) {
        SetState(NpcState::Chase);
        return;
    }
    FaceTowards(targetPosition);
    // Shots go where it faces: one caught from behind turns round before it fires.
    const Vec3 flat = Flat(targetPosition - GetTransform().Position());
    // A target straight above or below has no heading to turn to, so it counts as faced.
    const bool facing = flat.SqrMagnitude() < 1e-8f ||
                        Vec3::Angle(Flat(GetTransform().Forward()), flat) <= kFireCone;
    const double now = GameTime().time;
    // Three conditions must hold: the facing, the cooldown since the last shot and the reaction
    // delay since engaging.
    if (facing && now >= nextFireTime_ && now >= firstShotTime_) Shoot();
}

void NpcBrain::FaceTowards(Vec3 point) {
    const Vec3 flat = Flat(point - GetTransform().Position());
    if (flat.SqrMagnitude() < 1e-8f) return;
    Transform& transform = GetTransform();
    // The step scales with frame time: a turnSpeed of 360 at a deltaTime of 0.02 allows 7.2 per
    // call. The goal comes from a flat direction, so the NPC does not tilt towards targets at
    // other heights.
    transform.SetRotation(Quat::RotateTowards(transform.Rotation(), Quat::LookRotation(flat),
                                              turnSpeed * GameTime().deltaTime));
}

void NpcBrain::Shoot() {
    GameObject* target = target_.Get();
    if (!target) return;
    // The shot is its own ray: a wall that came between since the last look takes it.
    const Vec3 eye = Eye();
    const Vec3 to = AimPointOf(*target) - eye;
    const float distance = to.Magnitude();
    const Vec3 direction = distance > 1e-4f ? to / distance : GetTransform().Forward();
    // The ray runs 0.5 past the aim point, so it can still meet a target's collider lying slightly
    // behind it.
    const auto hit = FirstHit(eye, direction, distance + 0.5f);
    if (hit && !Belongs(hit->collider->GetGameObject(), *target)) {
        // A blocked shot starts no cooldown and calls no hook. The next UpdateAttack goes back to
        // Chase unless a search sees the target again first.
        targetVisible_ = false;
        return;
    }
    nextFireTime_ = GameTime().time + fireRate;
    if (auto rule = CurrentKitRules().onAttack) rule(*this);
    // Fetched after onAttack has run, so a rule changed by that hook already applies to this shot.
    const auto shotRule = CurrentKitRules().shotDamageRule;
    const float amount = shotRule ? shotRule(*this) : damage;
    ++shotsFired;
    if (shotSound) {
        if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(shotSound, 1.0f);
    }
    // With nothing in the way the target itself takes the shot, so it needs no collider on the
    // ray. Otherwise the part that was hit is passed on, and FindDamageable climbs from there to
    // the receiver.
    GameObject& struck = hit ? hit->collider->GetGameObject() : *target;
    if (Damageable* receiver = FindDamageable(struck)) {
        DamageInfo info;
        info.amount = amount;
        info.direction = direction;
        info.attackerPosition = GetTransform().Position();
        info.attacker = &GetGameObject();
        info.hitBody = hit ? hit->collider->AttachedRigidbody() : nullptr;
        info.pushForce = shotForce;
        receiver->ApplyDamage(info);
    }
}

void NpcBrain::UpdateFollow() {
    NavMeshAgent* agent = agent_.Get();
    GameObject* player = Engine::Current().Get<NpcRegistry>().Player();
    if (!agent || !player) return;
    const double now = GameTime().time;
    if (now < nextRepathTime_) return;
    nextRepathTime_ = now + kRepathInterval;
    const Vec3 goal = player->GetTransform().Position();
    const float distance = Vec3::Distance(GetTransform().Position(), goal);
    // Runs to catch up beyond twice followDistance: with a distance of 3 it runs when more than 6
    // away and walks otherwise. The stopping distance set by SetState ends the approach.
    agent->speed = distance > followDistance * 2.0f ? runSpeed : walkSpeed;
    agent->SetDestination(goal);
}

void NpcBrain::UpdateMove() {
    if (Flat(commandedPosition_ - GetTransform().Position()).Magnitude() <= waypointRadius + 0.1f) {
        // Cleared on arrival, or RestState would send the NPC walking again after its next fight.
        moving_ = false;
        SetState(NpcState::Hold);
    }
}

// The first use recruits a friend as a follower; later uses switch it between holding and
// following. During a fight only the flags change, and RestState applies them once the target is
// gone.
void NpcBrain::CommandNPC() {
    if (state_ == NpcState::Dead || faction != NpcFaction::Friend || !followOnUse) return;
    if (!follower_) {
        follower_ = true;
        holding_ = false;
    } else {
        holding_ = !holding_;
        // Either switch cancels a MoveTo still under way.
        moving_ = false;
    }
    if (!target_) SetState(RestState());
}

void NpcBrain::MoveTo(Vec3 position) {
    if (state_ == NpcState::Dead || !follower_) return;
    // Set along with moving_ because RestState looks at moving_ only for an NPC that is holding;
    // on arrival it then stays there.
    holding_ = true;
    moving_ = true;
    commandedPosition_ = position;
    if (!target_) {
        if (state_ == NpcState::Move) {
            // SetState would ignore a second Move, so the new destination goes straight to the
            // agent.
            if (NavMeshAgent* agent = agent_.Get()) agent->SetDestination(position);
        } else {
            SetState(NpcState::Move);
        }
    }
}

// Repeated calls return at the first line, so the Die trigger is set only on the change to Dead.
void NpcBrain::Die() {
    if (state_ == NpcState::Dead) return;
    SetState(NpcState::Dead);
    DropTarget();
    follower_ = false;
    if (animator) animator->SetTrigger("Die");
}

}  // namespace platform
