#pragma once

#include <cmath>
#include <string_view>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/script.h"
#include "platform/ui/ui.h"

/// The mission clock: counts down from a limit set by the level's place in its chapter, shows
/// the time, warns at ten seconds and fails the mission when it runs out.
class TimeController : public platform::Script<TimeController> {
public:
    static constexpr std::string_view kTypeName = "TimeController";
    static void DeclareOperations(platform::OperationTable& table);

    /// The live controller of the loaded scene, set when its object is created.
    static inline platform::Handle<TimeController> Instance;
    /// The running mission has ended (won, or the clock ran out); the clock stops reacting.
    static inline bool isTimeOver = false;
    /// The mission clock does not run while set.
    static inline bool isGamePaused = false;
    /// Kept for scenes that still set it; nothing reads it.
    static inline bool isAttackMode = false;

    /// Back to the values a fresh process starts with.
    static void ResetStatics() {
        isTimeOver = false;
        isGamePaused = false;
        isAttackMode = false;
        Instance.Reset();
    }

    /// The limit of a level: 100 s at the first place of a chapter, 25 s more per place.
    static float LimitFor(int levelIndex);

    platform::Handle<platform::Text> timecounterText;
    /// Carries the typewriter; its parent is the time-up panel.
    platform::Handle<platform::Text> TimeUptext;
    std::vector<int> timeToCompleteLevels;
    /// Seconds left on the clock, and the limit it started from.
    float timeToCompleteLevel = 0.0f;
    float TotalTime = 0.0f;
    /// What the text shows.
    int Minutes = 0;
    int Seconds = 0;
    bool checkIt = false;
    /// 7 marks a level whose clock running out ends it quietly instead of failing it.
    int remainder = 0;

    /// The time played, for the result panels.
    int minutes() const {
        return static_cast<int>(std::fabs((TotalTime - timeToCompleteLevel) / 60.0f));
    }
    int seconds() const { return static_cast<int>(TotalTime - timeToCompleteLevel) % 60; }

    void Awake() override { Instance = this; }
    void Start() override;
    void Update() override;

    /// Waits `t` seconds of game time, then hands the failure to the mission controller.
    platform::Routine Delay(float t);

private:
    void TimeUp();
    void ShowTime();
};
