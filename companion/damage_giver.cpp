/*
 * Turns the contacts of a dog's mouth trigger into damage. A collider tagged "Player" flashes the
 * damage image and hurts the player, while one tagged "Flesh" hurts the soldier two levels above
 * the body part. The victim's hit points are read after the damage call, and at zero or less a
 * delayed call sends the attacker dog back.
 */
#include "companion/damage_giver.h"

#include "companion/aggrasive_dog_pet.h"
#include "companion/level_manager.h"
#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/kits/npc/npc_damage.h"
#include "player/fps_player.h"
#include "state/saved_keys.h"

namespace {

constexpr float kPlayerBite = 10.0f;
constexpr float kFlashSeconds = 1.0f;
constexpr float kReturnDelay = 2.0f;
constexpr float kBitePush = 100.0f;

}  // namespace

void damageGiver::DeclareOperations(platform::OperationTable& table) {
    table.Add("HideImage", &damageGiver::HideImage);
    table.Add("change", &damageGiver::change);
}

void damageGiver::Start() {
    platform::GameObject* level = platform::GameObject::FindWithTag("GameManger");
    if (const LeveLManager* manager = level ? level->GetComponent<LeveLManager>() : nullptr)
        DamageImage = manager->DamageImage;
}

void damageGiver::OnTriggerEnter(platform::Collider& other) {
    platform::GameObject& object = other.GetGameObject();
    if (object.CompareTag("Player")) BitePlayer(object);
    if (object.CompareTag("Flesh")) BiteFlesh(other);
}

void damageGiver::BitePlayer(platform::GameObject& player) {
    platform::SetActive(DamageImage, true);
    Invoke("HideImage", kFlashSeconds);
    if (FPSPlayer* fps = player.GetComponent<FPSPlayer>())
        fps->ApplyDamage(kPlayerBite, nullptr, false);
}

void damageGiver::BiteFlesh(platform::Collider& part) {
    platform::GameObject& object = part.GetGameObject();
    // Body parts hang two levels under the soldier that owns the hit points.
    platform::GameObject* owner = object.Parent() ? object.Parent()->Parent() : nullptr;
    // A part with no grandparent, or one whose grandparent has no NpcDamage, skips the damage
    // call, but the saved key below is still written.
    if (auto* soldier = owner ? owner->GetComponent<platform::NpcDamage>() : nullptr) {
        platform::Transform& mouth = GetTransform();
        soldier->ApplyDamage(static_cast<float>(DamageToGive), mouth.Forward(), mouth.Position(),
                             &mouth, true, false, part.AttachedRigidbody(), kBitePush);
    }
    // LeveLManager::Update needs 5 in this key to show the attacker's button, so writing 0 hides
    // the button until the key is set to 5 again.
    platform::Prefs().SetInt(keys::DogBtnValue, 0);
    const auto* victim = object.GetComponentInParent<platform::NpcDamage>();
    if (victim && victim->HitPoints() <= 0.0f) Invoke("change", kReturnDelay);
}

void damageGiver::HideImage() {
    platform::SetActive(DamageImage, false);
}

void damageGiver::change() {
    AggrasiveDogPet* dog = GetGameObject().GetComponentInParent<AggrasiveDogPet>();
    if (!dog) return;
    dog->MoveToPlayer();
    dog->isEnemyMood = false;
    dog->ChangeCamera();
}

// A delayed HideImage may still be pending when the mouth is destroyed, so hiding the image here
// keeps the flash from staying on the screen.
void damageGiver::OnDestroy() {
    HideImage();
}
