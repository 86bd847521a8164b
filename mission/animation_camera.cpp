/*
 * Ends the camera flights of level indexes 0, 1, 2 and 9 and gives the view back to the
 * first-person player. Start sets the animator trigger that picks the flight, then Update polls
 * Finished until the flight is far enough along. The level index decides whether the next
 * objective begins at once or later through DelayLoad. Done then switches the object off, so
 * Update does not hand over a second time.
 */
#include "mission/animation_camera.h"

#include "mission/game_manager.h"
#include "mission/objectives_handler.h"
#include "platform/animation/animation.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "platform/kits/shooter/weapon_inventory.h"
#include "state/level_manegs.h"

namespace {

/// The flight of the second story level hands over before it ends; the others play out.
constexpr float kSecondLevelThreshold = 0.7f;
constexpr float kFullFlight = 1.0f;
constexpr float kThirdLevelObjectiveDelay = 8.0f;
/// Every flight ends with the player holding the shop's first gun.
constexpr int kHandOverWeapon = 2;

void SelectHandOverWeapon() {
    if (platform::WeaponInventory* inventory = platform::FindPlayerInventory(nullptr))
        inventory->SelectWeapon(kHandOverWeapon);
}

// The number is read before ClearObjective, so the step is always from the objective that was
// current on entry: with 1 current, 1 is cleared and 2 begins.
void NextObjective() {
    ObjectivesHandler* story = ObjectivesHandler::instance.Get();
    if (!story) return;
    const int current = story->CurrentObjective;
    story->ClearObjective(current);
    story->InitObjective(current + 1);
}

}  // namespace

void AnimationCamera::DeclareOperations(platform::OperationTable& table) {
    table.Add("MadeLevelChanges", &AnimationCamera::MadeLevelChanges);
    table.Add("DelayLoad", &AnimationCamera::DelayLoad);
}

void AnimationCamera::Start() {
    if (auto* animator = GetGameObject().GetComponent<platform::Animator>()) AnimAnimator = animator;
    MadeLevelChanges();
}

// Indexes count from zero while trigger names count from one, so index 1 sets "Level02". Indexes 0
// and 2 have flights too but need no trigger.
void AnimationCamera::MadeLevelChanges() {
    platform::Animator* animator = AnimAnimator.Get();
    if (!animator) return;
    switch (LevelManegs::Levelindex) {
        case 1:
            animator->SetTrigger("Level02");
            break;
        case 9:
            animator->SetTrigger("Level10");
            break;
        default:
            break;
    }
}

// The time is a fraction of the state's length: with 0.7, a ten-second flight counts as finished
// just after seven seconds. During a blend the time can still belong to the state being left, so
// blends are ruled out. Without an animator this stays false and no hand-over happens.
bool AnimationCamera::Finished(float threshold) const {
    const platform::Animator* animator = AnimAnimator.Get();
    return animator && animator->GetCurrentState(0).normalizedTime > threshold &&
           !animator->IsInTransition(0);
}

void AnimationCamera::HandOver() {
    GameManager* manager = GameManager::instance.Get();
    if (manager) {
        manager->OnFpsObjects();
        // One blank, not empty: the label keeps its line while nothing is said.
        if (manager->MissionStatement) manager->MissionStatement->text.assign(1, ' ');
    }
    NextObjective();
    SelectHandOverWeapon();
}

void AnimationCamera::Update() {
    GameManager* manager = GameManager::instance.Get();
    switch (LevelManegs::Levelindex) {
        case 0:
            if (!Finished(kFullFlight)) return;
            HandOver();
            if (ObjectivesHandler* story = ObjectivesHandler::instance.Get()) story->mission_starter();
            break;
        case 1:
            if (!Finished(kSecondLevelThreshold)) return;
            HandOver();
            break;
        case 2:
            // HandOver is not used here because it would start the next objective immediately.
            if (!Finished(kFullFlight)) return;
            if (manager) manager->OnFpsObjects();
            if (ObjectivesHandler* story = ObjectivesHandler::instance.Get()) story->mission_starter();
            SelectHandOverWeapon();
            // Queued before Done switches this object off, so the delayed objective depends on a
            // pending Invoke outliving that.
            Invoke("DelayLoad", kThirdLevelObjectiveDelay);
            break;
        case 9:
            if (!Finished(kFullFlight)) return;
            if (manager) manager->OnFpsObjects();
            SelectHandOverWeapon();
            Invoke("DelayLoad", 0.0f);
            break;
        // Leaves without reaching Done, so on other levels the camera object stays on.
        default:
            return;
    }
    Done();
}

void AnimationCamera::Done() {
    GetGameObject().SetActive(false);
    // Back in first person, the player aims again.
    GameManager::ShowCrosshair(true);
}

void AnimationCamera::DelayLoad() {
    NextObjective();
}
