#include "companion/aggrasive_dog_pet.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/base/math.h"
#include "platform/kits/npc/npc_damage.h"
#include "state/saved_keys.h"

namespace {

constexpr int kSent = 0;
constexpr int kFree = 5;
constexpr float kSniffSeconds = 2.0f;
constexpr float kSniffSpeed = 10.0f;
constexpr float kTrailerSniffSpeed = 5.0f;
// The burst out of sniffing; the next frame's steering brings it back to a run.
constexpr float kBurstSpeed = 20.0f;
constexpr float kHuntStop = 3.0f;
constexpr float kReturnStop = 1.0f;

bool IsEnemy(const platform::Handle<platform::GameObject>& target) {
    return target && target->CompareTag("Enemy");
}

}  // namespace

void AggrasiveDogPet::DeclareOperations(platform::OperationTable& table) {
    DeclareShared<AggrasiveDogPet>(table);
    table.Add("FollowTarget", &AggrasiveDogPet::FollowTarget);
    table.Add("MoveToPlayer", &AggrasiveDogPet::MoveToPlayer);
    table.Add("TpsPlayer", &AggrasiveDogPet::TpsPlayer);
    table.Add("FpsPlayer", &AggrasiveDogPet::FpsPlayer);
    table.Add("EnemyDescision", &AggrasiveDogPet::EnemyDescision);
    table.Add("changeAnimation", &AggrasiveDogPet::changeAnimation);
    table.Add("ChangeAnimation", &AggrasiveDogPet::ChangeAnimation);
    table.Add("re_offcollider", &AggrasiveDogPet::re_offcollider);
    table.Add("ChangeCamera", &AggrasiveDogPet::ChangeCamera);
    table.Add("FollowTargetForTrailerScene", &AggrasiveDogPet::FollowTargetForTrailerScene);
}

void AggrasiveDogPet::BackToPlayerBody() {
    Target = tps_player;
    platform::Prefs().SetInt(keys::DogBtnValuetwo, kFree);
    // However the hunt ended (its bite, the player's gun, the enemy gone), nothing of it is
    // left to watch.
    platform::SetActive(DogCamera, false);
}

// Returns false only if Target was empty on entry; a target at zero hit points or below is swapped
// for the player's body and the result is still true.
bool AggrasiveDogPet::CheckTarget() {
    if (!Target) {
        BackToPlayerBody();
        return false;
    }
    // The third-person body is never taken for a dead enemy, whatever it carries.
    if (Target->Name() != "TPSObject") {
        const auto* victim = Target->GetComponent<platform::NpcDamage>();
        if (victim && victim->HitPoints() <= 0.0f) BackToPlayerBody();
    }
    return true;
}

bool AggrasiveDogPet::WalksUpToTarget() const {
    // An empty Target also counts as not an enemy, so this gives true for it.
    return !IsEnemy(Target);
}

void AggrasiveDogPet::OnArrival() {
    if (IsEnemy(Target)) {
        canPunch = true;
        UpdateRotation();
        return;
    }
    UpdateRotation();
    FacePlayerHeading();
}

void AggrasiveDogPet::BeforeAttackCycle() {
    SetAnimatorBool("canPunch", canPunch);
    // The signed shortest turn since YPrevAngle: from 350 to 10 degrees gives 20, not -340.
    m_Yaw = platform::mathf::DeltaAngle(YPrevAngle, Heading());
    SetAnimatorFloat("yaw", m_Yaw);
}

void AggrasiveDogPet::FollowTarget() {
    platform::Prefs().SetInt(keys::DogBtnValuetwo, kSent);
    snifmood = true;
    isEnemyMood = true;
    SetAnimatorBool("Snif", true);
    SetAgentSpeed(kSniffSpeed);
    Invoke("ChangeAnimation", kSniffSeconds);
    EnemyDescision();
    platform::SetActive(FollowEnemy, false);
    navstopdistance = kHuntStop;
    Target = EnemyTarget;
    // The view from behind the dog while it goes for its enemy; with none to go for it stays
    // with the player and there is nothing to show.
    if (EnemyTarget && EnemyTarget != PlayerTarget) platform::SetActive(DogCamera, true);
}

void AggrasiveDogPet::MoveToPlayer() {
    Target = PlayerTarget;
    re_offcollider();
    platform::Logger().Info("Move to Player Call");
    platform::Prefs().SetInt(keys::DogBtnValuetwo, kFree);
    platform::SetActive(DogCamera, false);
    // The bark just started plays once.
    if (platform::AudioSource* source = audio.Get()) source->loop = false;
}

void AggrasiveDogPet::TpsPlayer() {
    // Stored even during a hunt, so the next MoveToPlayer heads for the current body.
    PlayerTarget = tps_player;
    if (!isEnemyMood) MoveToPlayer();
}

void AggrasiveDogPet::FpsPlayer() {
    PlayerTarget = fps_player;
    if (!isEnemyMood) MoveToPlayer();
}

void AggrasiveDogPet::EnemyDescision() {
    ChooseEnemy(false);
}

// Differs from ChangeAnimation only by the case of one letter, yet does another job; the names
// given to Invoke and the operation table must keep the exact case.
void AggrasiveDogPet::changeAnimation() {
    ChangeIdle(false);
}

void AggrasiveDogPet::ChangeAnimation() {
    snifmood = false;
    SetAnimatorBool("Snif", false);
    SetAgentSpeed(kBurstSpeed);
    SetAnimatorFloat("speed", 1.0f);
}

void AggrasiveDogPet::re_offcollider() {
    CloseBite(isEnemyMood);
}

void AggrasiveDogPet::ChangeCamera() {
    platform::SetActive(DogCamera, false);
    navstopdistance = kReturnStop;
}

// Sniffs at half FollowTarget's speed and leaves Target, the enemy choice and the saved value as
// they were.
void AggrasiveDogPet::FollowTargetForTrailerScene() {
    snifmood = true;
    isEnemyMood = true;
    SetAnimatorBool("Snif", true);
    SetAgentSpeed(kTrailerSniffSpeed);
    Invoke("ChangeAnimation", kSniffSeconds);
    navstopdistance = kHuntStop;
}
