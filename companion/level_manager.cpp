/*
 * Prepares a level's companion dog, then decides every frame whether the attacker's button shows.
 * Awake resets two saved keys and takes the level index, which Start uses to gather the enemies
 * and choose the dog. ThisLevelEnemies is what DogMachine::ChooseEnemy searches when a dog is
 * sent. Later changes arrive through the saved keys, which Update polls.
 */
#include "companion/level_manager.h"

#include <string>

#include "companion/aggrasive_dog_pet.h"
#include "companion/dog_pet.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "state/level_manegs.h"
#include "state/saved_keys.h"

namespace {

// Both keys at this value: an enemy is close and the attacker is with the player.
constexpr int kReady = 5;
// The fourth level plays without the dog buttons.
constexpr int kLevelWithoutButtons = 3;

void EnableImage(const platform::Handle<platform::GameObject>& button, bool enabled) {
    if (!button) return;
    if (auto* image = button->GetComponent<platform::Image>()) image->SetEnabled(enabled);
}

template <typename T>
void EnableOn(platform::GameObject& dog) {
    if (T* behaviour = dog.GetComponent<T>()) behaviour->SetEnabled(true);
}

}  // namespace

// The position in this table is the level index, so the order must match: index 0 is Level01 and
// index 35 is Level36. An entry left out would still compile, with a null member pointer filling
// the end of the array.
const std::array<LeveLManager::EnemyList LeveLManager::*, LeveLManager::kLevels>
    LeveLManager::kLevelLists{
        &LeveLManager::Level01, &LeveLManager::Level02, &LeveLManager::Level03,
        &LeveLManager::Level04, &LeveLManager::Level05, &LeveLManager::Level06,
        &LeveLManager::Level07, &LeveLManager::Level08, &LeveLManager::Level09,
        &LeveLManager::Level10, &LeveLManager::Level11, &LeveLManager::Level12,
        &LeveLManager::Level13, &LeveLManager::Level14, &LeveLManager::Level15,
        &LeveLManager::Level16, &LeveLManager::Level17, &LeveLManager::Level18,
        &LeveLManager::Level19, &LeveLManager::Level20, &LeveLManager::Level21,
        &LeveLManager::Level22, &LeveLManager::Level23, &LeveLManager::Level24,
        &LeveLManager::Level25, &LeveLManager::Level26, &LeveLManager::Level27,
        &LeveLManager::Level28, &LeveLManager::Level29, &LeveLManager::Level30,
        &LeveLManager::Level31, &LeveLManager::Level32, &LeveLManager::Level33,
        &LeveLManager::Level34, &LeveLManager::Level35, &LeveLManager::Level36,
    };

void LeveLManager::DeclareOperations(platform::OperationTable& table) {
    table.Add("setting", &LeveLManager::setting);
    table.Add("SetDogBtnOff", &LeveLManager::SetDogBtnOff);
}

LeveLManager::EnemyList* LeveLManager::LevelList(int m) {
    if (m < 0 || m >= kLevels) return nullptr;
    return &(this->*kLevelLists[static_cast<std::size_t>(m)]);
}

void LeveLManager::Awake() {
    platform::Prefs().SetInt(keys::DogBtnValue, 0);
    // The attacker starts out free, but the 0 in the other key keeps Update from showing its
    // button yet.
    platform::Prefs().SetInt(keys::DogBtnValuetwo, kReady);
    CurrentMission = LevelManegs::Levelindex;
}

void LeveLManager::Start() {
    setting();
    if (CurrentMission < 0 || CurrentMission >= static_cast<int>(LevelWiseAnimals.size())) {
        // Reading past the table would pick a dog from nowhere; the level goes without.
        platform::Logger().Warning("LeveLManager: no dog entry for level " +
                                   std::to_string(CurrentMission));
        // The enemies are already gathered at this point; only the choice of dog is skipped, so
        // neither dog behaviour is enabled here.
        return;
    }
    selectDog(LevelWiseAnimals[static_cast<std::size_t>(CurrentMission)].SelectDog);
}

// A missing key reads as 0 and so counts as not ready. Values 5 and 5 show the attacker's button;
// 5 and 0 switch both buttons off.
void LeveLManager::Update() {
    const bool enemyClose = platform::Prefs().GetInt(keys::DogBtnValue, 0) == kReady;
    const bool dogFree = platform::Prefs().GetInt(keys::DogBtnValuetwo, 0) == kReady;
    if (enemyClose && dogFree)
        platform::SetActive(AgressiveDog, true);
    else
        SetDogBtnOff();
}

// Enables one of the two behaviours on the dog and never disables the other, so a second call with
// a different type would leave both running.
void LeveLManager::selectDog(DogType dogtype) {
    platform::GameObject* dog = Dog.Get();
    switch (dogtype) {
        case DogType::Attacker:
            if (dog) EnableOn<AggrasiveDogPet>(*dog);
            platform::Logger().Info("Its Attacker Dog");
            platform::SetActive(AgressiveDog, true);
            EnableImage(AgressiveDog, true);
            EnableImage(TrackerDog, true);
            return;
        case DogType::Tracker:
            if (dog) EnableOn<DogPet>(*dog);
            platform::Logger().Info("Its Tracker Dog");
            platform::SetActive(TrackerDog, false);
            // Update switches only the button object on and off, not its Image, so the attacker's
            // button stays undrawn in this level even when both keys are ready.
            EnableImage(AgressiveDog, false);
            EnableImage(TrackerDog, false);
            return;
        case DogType::Simple:
            if (dog) EnableOn<DogPet>(*dog);
            platform::Logger().Info("Its Simple Dog");
            // With the whole dog object off, the behaviour enabled above does not run.
            platform::SetActive(Dog, false);
            EnableImage(AgressiveDog, false);
            EnableImage(TrackerDog, false);
            return;
    }
}

void LeveLManager::setting() {
    EnemyList* level = LevelList(CurrentMission);
    if (!level) return;
    // Appends rather than replaces, so each further call would add the level's enemies again. It
    // relies on CurrentMission, which Awake sets.
    ThisLevelEnemies.insert(ThisLevelEnemies.end(), level->begin(), level->end());
    if (CurrentMission == kLevelWithoutButtons) SetDogBtnOff();
}

void LeveLManager::SetDogBtnOff() {
    platform::SetActive(TrackerDog, false);
    platform::SetActive(AgressiveDog, false);
}
