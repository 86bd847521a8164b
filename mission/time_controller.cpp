/*
 * Runs the mission countdown and turns its end into a lost mission. Start takes the limit from the
 * current level index, and each Update counts down, checks for the end and refreshes the text.
 * When the clock passes zero, TimeUp settles the result with the game manager, shows the panel and
 * leaves a coroutine to report the failure after a wait. The static isTimeOver keeps that from
 * happening twice.
 */
#include "mission/time_controller.h"

#include <string>

#include "mission/game_manager.h"
#include "platform/core/engine.h"
#include "platform/tween/tween.h"
#include "presentation/typing.h"
#include "state/level_manegs.h"

using platform::GameTime;
using platform::WaitForSeconds;

namespace {
constexpr int kQuietEnd = 7;
constexpr float kFailureWait = 3.0f;
constexpr float kFailurePanelWait = 5.0f;
}  // namespace

void TimeController::DeclareOperations(platform::OperationTable& table) {
    table.Add("Delay", &TimeController::Delay);
}

float TimeController::LimitFor(int levelIndex) {
    // The limit repeats with each chapter: place 0 gives 100 s and place 3 gives 3 * 25 + 100 =
    // 175 s. Index -1 leaves remainder -1 and wraps to the last place.
    int place = levelIndex % LevelManegs::TotalLevels;
    // A negative index must not give a limit below the first place's.
    if (place < 0) place += LevelManegs::TotalLevels;
    return static_cast<float>(place * 25 + 100);
}

void TimeController::Start() {
    const float limit = LimitFor(LevelManegs::Levelindex);
    timeToCompleteLevel = limit;
    TotalTime = limit;
    // Both flags are static and outlive a scene, so a new mission has to clear them.
    isTimeOver = false;
    isGamePaused = false;
}

void TimeController::Update() {
    float t = timeToCompleteLevel;
    // Split before this frame's time is taken off, so the text shows the value the frame began
    // with: 125.7 s gives 2 and 5.
    Seconds = static_cast<int>(t) % 60;
    Minutes = static_cast<int>(std::fabs(t / 60.0f));
    // Zero still counts down, so one last step takes the clock below zero, where it stops and the
    // failure test can see it.
    if (t >= 0.0f && !isGamePaused) {
        t -= GameTime().deltaTime;
        timeToCompleteLevel = t;
    }
    // Must come before the failure test: setting isTimeOver here is what keeps TimeUp from running
    // on a quiet level.
    if (t <= 0.0f && !isTimeOver && remainder == kQuietEnd) isTimeOver = true;
    if (t < 0.0f && !isTimeOver) TimeUp();
    ShowTime();
}

void TimeController::TimeUp() {
    if (GameManager* manager = GameManager::instance.Get()) {
        // Decided at once: a kill during the time-up's wait no longer wins.
        if (!manager->Decide(MissionOutcome::Lost)) return;
        platform::SetActive(manager->Fpsplayer, false);
    }
    if (TimeUptext) {
        platform::GameObject& label = TimeUptext->GetGameObject();
        if (platform::GameObject* panel = label.Parent()) panel->SetActive(true);
        if (auto* typing = label.GetComponent<Typing>())
            typing->Typer("Time's up,GameOver...!", 0.1f);
    }
    StartCoroutine(Delay(kFailureWait));
    isTimeOver = true;
}

void TimeController::ShowTime() {
    if (!timecounterText) return;
    timecounterText->text = "0" + std::to_string(Minutes) + ":" + std::to_string(Seconds);
    if (Minutes <= 0 && Seconds == 10) {
        timecounterText->color =
            remainder == kQuietEnd ? platform::Color::Green() : platform::Color::Red();
        if (auto* pulse =
                timecounterText->GetGameObject().GetComponent<platform::TweenAnimation>()) {
            pulse->SetEnabled(true);
        }
    }
}

platform::Routine TimeController::Delay(float t) {
    co_await WaitForSeconds{t};
    // Looked up again after the wait, since the manager seen by TimeUp may be gone by now.
    if (GameManager* manager = GameManager::instance.Get())
        manager->OnFailedAfter(kFailurePanelWait);
}
