/*
 * Advances a story mission when the player enters a trigger zone, with the level index choosing
 * what else happens. Start prepares levels 1 and 2, and OnTriggerEnter handles the arrival.
 * Messages go to the mission statement label of GameManager in two ways: Warn shows the text at
 * once and queues its removal, while TypeStatement hands it to the label's Typing component.
 * warning_ links Warn to LoadingDelayFunction, which uses it to recognise its own text.
 */
#include "mission/checkpoint.h"

#include <string>

#include "mission/game_manager.h"
#include "mission/objectives_handler.h"
#include "platform/physics/collider.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "presentation/typing.h"
#include "state/level_manegs.h"

namespace {
constexpr float kWarningTime = 3.5f;
constexpr float kTypingWait = 2.0f;
constexpr std::string_view kBomberWarning = "Alert! : Suicide Bombers wave coming your way";
/// The checkpoint of mission 6 after which the bombers come, as objective 3.
constexpr std::string_view kBomberCheckpoint = "CheckPoint (1)";
constexpr int kBomberObjective = 3;

// Looked up again on each use, and null when there is no manager or no label; callers then skip
// the text but still move the objectives.
platform::Text* MissionStatement() {
    GameManager* manager = GameManager::instance.Get();
    return manager ? manager->MissionStatement.Get() : nullptr;
}

}  // namespace

void Checkpoint::DeclareOperations(platform::OperationTable& table) {
    table.Add("LoadingDelayFunction", &Checkpoint::LoadingDelayFunction);
}

void Checkpoint::NextObjective() {
    ObjectivesHandler* story = ObjectivesHandler::instance.Get();
    if (!story) return;
    story->ClearObjective(story->CurrentObjective);
    story->InitObjective(story->CurrentObjective + 1);
}

// The text is kept in warning_ even when there is no label, and the clear is queued either way.
void Checkpoint::Warn(std::string_view text) {
    warning_ = std::string(text);
    if (platform::Text* statement = MissionStatement()) statement->text = warning_;
    Invoke("LoadingDelayFunction", kWarningTime);
}

// Leaves warning_ alone and queues no clear, so typed text is not removed by LoadingDelayFunction.
// A label without a Typing component is left unchanged.
void Checkpoint::TypeStatement(std::string_view text) {
    platform::Text* statement = MissionStatement();
    if (!statement) return;
    if (auto* typing = statement->GetGameObject().GetComponent<Typing>()) {
        typing->Typer(std::string(text), kTypingWait);
    }
}

void Checkpoint::Start() {
    switch (LevelManegs::Levelindex) {
        case 1:
            NextObjective();
            if (ObjectivesHandler* story = ObjectivesHandler::instance.Get())
                story->mission_starter();
            break;
        case 2:
            TypeStatement("Now...Move towards Checkpoint...");
            break;
        default:
            break;
    }
}

void Checkpoint::OnTriggerEnter(platform::Collider& other) {
    if (!other.GetGameObject().CompareTag("Player")) return;
    switch (LevelManegs::Levelindex) {
        case 1:
            // AnimationCamera makes the matching calls, OnFpsObjects and ShowCrosshair(true), when
            // its flight on this level ends.
            GameManager::HideCrosshair();
            NextObjective();
            // A cut-scene takes the view next.
            if (GameManager* manager = GameManager::instance.Get()) manager->OffFpsObjects();
            break;
        case 2:
            NextObjective();
            break;
        case 6:
            // The object's name in the scene picks this branch, so renaming that checkpoint would
            // send it down the ordinary wave path. The objective is set to 3 directly instead of
            // going one up from the current one.
            if (GetGameObject().Name() == kBomberCheckpoint) {
                Warn(kBomberWarning);
                if (ObjectivesHandler* story = ObjectivesHandler::instance.Get()) {
                    story->ClearObjective(story->CurrentObjective);
                    story->InitObjective(kBomberObjective);
                }
            } else {
                Warn("Alert! : Enemy wave is coming..");
                NextObjective();
            }
            break;
        case 14:
            NextObjective();
            TypeStatement(kBomberWarning);
            break;
        default:
            break;
    }
}

// If one checkpoint warns at 0 s and another puts up a different text at 2 s, the first call at
// 3.5 s finds foreign text and leaves it; the second clears its own at 5.5 s.
void Checkpoint::LoadingDelayFunction() {
    platform::Text* statement = MissionStatement();
    // The next checkpoint's warning may already be up; its own clear comes later.
    if (statement && statement->text == warning_) statement->text = " ";
    warning_.clear();
}
