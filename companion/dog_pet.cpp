/*
 * Fills in DogMachine's steps for a dog that follows the player and can be sent at an enemy after
 * a spell of sniffing. FollowTarget starts the sniffing and picks the target, and a delayed
 * ChangeAnimation ends it. In between, snifmood stops Steer from overwriting the sniffing speed,
 * though the destination is still updated.
 */
#include "companion/dog_pet.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/navigation/navigation.h"

namespace {

constexpr float kSniffSeconds = 2.0f;
constexpr float kSniffSpeed = 1.0f;
constexpr float kTrackSpeed = 5.0f;

std::string Flag(bool value) {
    return value ? "True" : "False";
}

}  // namespace

void DogPet::DeclareOperations(platform::OperationTable& table) {
    DeclareShared<DogPet>(table);
    table.Add("FollowTarget", &DogPet::FollowTarget);
    table.Add("MoveToPlayer", &DogPet::MoveToPlayer);
    table.Add("TpsPlayer", &DogPet::TpsPlayer);
    table.Add("FpsPlayer", &DogPet::FpsPlayer);
    table.Add("EnemyDescision", &DogPet::EnemyDescision);
    table.Add("changeAnimation", &DogPet::changeAnimation);
    table.Add("ChangeAnimation", &DogPet::ChangeAnimation);
    table.Add("re_offcollider", &DogPet::re_offcollider);
}

bool DogPet::CheckTarget() {
    // Falls back to the player body before the machine measures its distance.
    if (!Target) MoveToPlayer();
    return true;
}

void DogPet::FollowTarget() {
    snifmood = true;
    SetAnimatorBool("Snif", true);
    SetAgentSpeed(kSniffSpeed);
    Invoke("ChangeAnimation", kSniffSeconds);
    isEnemyMood = true;
    // Steer makes the button pressable again once sniffing is over and the target is near: with
    // navstopdistance 2, that means closer than 3 * 2 = 6.
    SetSendButtonPressable(false);
    EnemyDescision();
    // With no enemy left in the fight, EnemyTarget is the player body, so the dog stays with the
    // player.
    Target = EnemyTarget;
}

void DogPet::MoveToPlayer() {
    Target = PlayerTarget;
    platform::Logger().Info("Move to Player Call");
}

void DogPet::TpsPlayer() {
    PlayerTarget = tps_player;
    platform::Logger().Info("TPS Payer " + Flag(isEnemyMood));
    if (!isEnemyMood) platform::Logger().Info(Flag(isEnemyMood));
    // The third-person body calls even a tracking dog back.
    MoveToPlayer();
}

void DogPet::FpsPlayer() {
    platform::Logger().Info("Fps Payer " + Flag(isEnemyMood));
    // Updated even for a sent dog, which keeps its Target but will later fall back to this body.
    PlayerTarget = fps_player;
    if (isEnemyMood) return;
    platform::Logger().Info(Flag(isEnemyMood));
    MoveToPlayer();
}

void DogPet::EnemyDescision() {
    ChooseEnemy(true);
}

void DogPet::changeAnimation() {
    ChangeIdle(true);
}

void DogPet::ChangeAnimation() {
    snifmood = false;
    SetAnimatorBool("Snif", false);
    SetAgentSpeed(kTrackSpeed);
    SetAnimatorFloat("speed", 1.0f);
}

void DogPet::re_offcollider() {
    CloseBite(true);
}
