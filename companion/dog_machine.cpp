#include "companion/dog_machine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "companion/level_manager.h"
#include "platform/animation/animation.h"
#include "platform/physics/collider.h"
#include "platform/kits/combat/damage.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/base/math.h"
#include "platform/navigation/navigation.h"
#include "platform/ui/ui.h"

namespace {

constexpr float kWalkSpeed = 1.0f;
constexpr float kRunSpeed = 5.0f;
// Within this many stopping distances the dog walks up to its target.
constexpr float kWalkRange = 3.0f;
constexpr float kTurnRate = 6.0f;
constexpr float kIdleDelay = 3.0f;
constexpr float kBiteOpens = 0.5f;
constexpr float kBiteCloses = 1.5f;
// Our agents halt at their stopping distance to the last float step, so a dog that has stopped
// right there would otherwise read a hair beyond it and never count as arrived.
constexpr float kArrivalSlack = 0.005f;
// A player put somewhere else at once (a mission's start, a checkpoint) moves further in one
// frame than anything that carries them: the fastest vehicle, taken at this speed, in a long
// frame. Below the floor the dog simply runs the distance; above it the dog is put beside them.
constexpr float kFastestCarry = 40.0f;
constexpr float kJumpFloor = 3.0f;
// Where the dog goes beside a player who jumped: its place beside them when it was close,
// otherwise this far, on the side it was.
constexpr float kBesideRange = 3.0f;
constexpr float kBeside = 2.0f;

platform::Vec3 PositionOf(const platform::GameObject& object) {
    return object.GetTransform().Position();
}

/// Enemies the dog may be sent at: those still in the fight. A soldier of an objective not yet
/// reached is switched off and a corpse lies until it is cleared away; a dog sent at either
/// would stand there for the rest of the level.
bool InTheFight(platform::GameObject& enemy) {
    if (!enemy.ActiveInHierarchy()) return false;
    const platform::Damageable* body = platform::FindDamageable(enemy);
    return !body || body->HitPoints() > 0.0f;
}

}  // namespace

void DogMachine::Awake() {
    // Where the scene stood the player beside the dog, before any Start: a mission that puts
    // the player at its start point in its Start is then a jump like any later one.
    if (platform::GameObject* body = tps_player.Get()) {
        watchedBody_ = body;
        watchedAt_ = PositionOf(*body);
    }
}

void DogMachine::Start() {
    navAgent = GetComponent<platform::NavMeshAgent>();
    audio = GetComponent<platform::AudioSource>();
    animator = GetComponent<platform::Animator>();
    PlayerTarget = tps_player;
    Target = tps_player;
}

void DogMachine::Update() {
    if (!CheckTarget()) return;
    platform::GameObject* target = Target.Get();
    if (!target) {
        // No player body to go back to either: nothing to steer by this frame.
        EndOfFrame();
        return;
    }
    distance = platform::Vec3::Distance(PositionOf(*target), GetTransform().Position());
    if (dead) {
        StopAgent();
        EndOfFrame();
        return;
    }
    Steer();
    Arrive();
    BeforeAttackCycle();
    AttackCycle();
    EndOfFrame();
}

void DogMachine::LateUpdate() {
    platform::GameObject* body = PlayerTarget.Get();
    if (!body) {
        watchedBody_.Reset();
        return;
    }
    const platform::Vec3 at = PositionOf(*body);
    const bool sameBody = watchedBody_ == body;
    const platform::Vec3 from = watchedAt_;
    watchedBody_ = body;
    watchedAt_ = at;
    // A switch of bodies is no jump: the new one is simply somewhere else.
    if (!sameBody) return;
    const float reach = std::max(kJumpFloor, kFastestCarry * platform::GameTime().deltaTime);
    if (platform::Vec3::Distance(at, from) <= reach) return;
    // A dog held still stays put, and one after an enemy finishes with it before coming back.
    if (dead || !WithThePlayer()) return;
    WarpBeside(*body, from);
}

bool DogMachine::WithThePlayer() const {
    const platform::GameObject* target = Target.Get();
    return target && (target == PlayerTarget.Get() || target == tps_player.Get() ||
                      target == fps_player.Get());
}

void DogMachine::WarpBeside(const platform::GameObject& body, platform::Vec3 from) {
    platform::Vec3 side = GetTransform().Position() - from;
    side.y = 0.0f;
    const float apart = side.Magnitude();
    if (apart < 0.01f)
        side = {kBeside, 0.0f, 0.0f};
    else if (apart > kBesideRange)
        side = side * (kBeside / apart);
    const platform::Vec3 at = PositionOf(body);
    const platform::Vec3 beside = at + side;
    platform::NavMeshAgent* agent = navAgent.Get();
    // Beside them on the walkable surface, else where they stand on it; with no surface near
    // (a roof), beside them all the same, where the agent takes over once it can.
    if (agent && (agent->Warp(beside) || agent->Warp(at))) return;
    GetTransform().SetPosition(beside);
}

void DogMachine::Steer() {
    if (distance >= max_followdistance) return;
    platform::NavMeshAgent* agent = navAgent.Get();
    if (agent && !agent->Enabled()) {
        agent->SetEnabled(true);
        // A dog that was stood still walks on once it is no longer held.
        agent->isStopped = false;
    }
    if (agent) {
        agent->stoppingDistance = navstopdistance;
        agent->SetDestination(PositionOf(*Target));
    }
    if (snifmood) return;
    const float stop = agent ? agent->stoppingDistance : navstopdistance;
    if (distance < kWalkRange * stop && WalksUpToTarget()) {
        SetAnimatorFloat("speed", 0.5f);
        SetAgentSpeed(kWalkSpeed);
        SetSendButtonPressable(true);
    } else {
        SetAnimatorFloat("speed", 1.0f);
        SetAgentSpeed(kRunSpeed);
    }
}

void DogMachine::Arrive() {
    const platform::NavMeshAgent* agent = navAgent.Get();
    const float stop = agent ? agent->stoppingDistance : navstopdistance;
    if (distance > stop + ArrivalMargin() + kArrivalSlack) {
        canPunch = false;
        return;
    }
    OnArrival();
    SetAnimatorFloat("speed", 0.0f);
    if (!changed) {
        changed = true;
        Invoke("changeAnimation", kIdleDelay);
    }
}

void DogMachine::AttackCycle() {
    if (!canPunch) {
        punch = false;
        return;
    }
    if (rate > punchRate) {
        punch = true;
        rate = 0.0f;
    } else {
        rate += platform::GameTime().deltaTime;
        if (!punch) return;
    }
    punch = false;
    if (platform::AudioSource* source = audio.Get()) {
        source->SetClip(nullptr);
        source->loop = false;
        source->Stop();
    }
    if (platform::Animator* dogAnimator = animator.Get()) dogAnimator->SetTrigger("Attack");
    Invoke("re_offcollider", kBiteCloses);
    Invoke("re_oncollider", kBiteOpens);
    if (platform::AudioSource* source = audio.Get(); source && attacksound)
        source->PlayOneShot(attacksound, AttackVolume());
}

void DogMachine::StopAgent() {
    platform::NavMeshAgent* agent = navAgent.Get();
    if (!agent || !agent->Enabled()) return;
    agent->isStopped = true;
    agent->SetEnabled(false);
}

void DogMachine::UpdateRotation() {
    const platform::GameObject* target = Target.Get();
    if (!target) return;
    const platform::Vec3 to = PositionOf(*target) - GetTransform().Position();
    if (to.x == 0.0f && to.z == 0.0f) return;
    const float wanted = std::atan2(to.x, to.z) * platform::mathf::kRad2Deg;
    platform::Vec3 euler = GetTransform().EulerAngles();
    euler.y = platform::mathf::LerpAngle(
        euler.y, wanted, platform::mathf::Clamp01(kTurnRate * platform::GameTime().deltaTime));
    GetTransform().SetEulerAngles(euler);
}

void DogMachine::re_oncollider() {
    if (platform::CapsuleCollider* bite = enemycol.Get()) bite->SetEnabled(true);
}

void DogMachine::CloseBite(bool loop) {
    if (platform::CapsuleCollider* bite = enemycol.Get()) bite->SetEnabled(false);
    platform::AudioSource* source = audio.Get();
    if (!source) return;
    source->SetClip(barksound);
    source->loop = loop;
    source->Play();
}

void DogMachine::ChooseEnemy(bool logDistances) {
    EnemyTarget = PlayerTarget;
    platform::GameObject* level = platform::GameObject::FindWithTag("GameManger");
    const LeveLManager* manager = level ? level->GetComponent<LeveLManager>() : nullptr;
    if (!manager) return;
    const LeveLManager::EnemyList enemies = manager->ThisLevelEnemies;
    platform::GameObject* chosen = nullptr;
    float nearest = 0.0f;
    for (const auto& entry : enemies) {
        platform::GameObject* enemy = entry.Get();
        if (!enemy || !InTheFight(*enemy)) continue;
        const float d = platform::Vec3::Distance(PositionOf(*enemy), GetTransform().Position());
        if (logDistances)
            platform::Logger().Info("Dog: " + enemy->Path() + " is " + std::to_string(d) + " away");
        // Strictly nearer only, so on a tie the earlier enemy of the list stays chosen.
        if (!chosen || d < nearest) {
            chosen = enemy;
            nearest = d;
        }
    }
    if (chosen) EnemyTarget = chosen;
}

void DogMachine::FacePlayerHeading() {
    const platform::GameObject* body = PlayerTarget.Get();
    if (!body) return;
    // The heading is the one of the rig the body hangs under; a body at the root has its own.
    const platform::GameObject* rig = body->Parent() ? body->Parent() : body;
    platform::Vec3 euler = GetTransform().EulerAngles();
    euler.y = rig->GetTransform().EulerAngles().y;
    GetTransform().SetEulerAngles(euler);
}

void DogMachine::ChangeIdle(bool logValue) {
    changed = false;
    const float idle = static_cast<float>(platform::Rng().Range(1, 100)) / 100.0f;
    SetAnimatorFloat("Idles", idle);
    if (!logValue) return;
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(idle));
    platform::Logger().Info(text);
}

float DogMachine::Heading() const {
    return GetTransform().EulerAngles().y;
}

void DogMachine::SetAnimatorFloat(std::string_view name, float value) {
    if (platform::Animator* dogAnimator = animator.Get()) dogAnimator->SetFloat(name, value);
}

void DogMachine::SetAnimatorBool(std::string_view name, bool value) {
    if (platform::Animator* dogAnimator = animator.Get()) dogAnimator->SetBool(name, value);
}

void DogMachine::SetAgentSpeed(float speed) {
    if (platform::NavMeshAgent* agent = navAgent.Get()) agent->speed = speed;
}

void DogMachine::SetSendButtonPressable(bool pressable) {
    if (!FollowEnemy) return;
    if (auto* button = FollowEnemy->GetComponent<platform::Button>())
        button->interactable = pressable;
}
