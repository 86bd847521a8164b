#pragma once

#include <cmath>
#include <string_view>

#include "platform/script.h"

/// The mission clock.
class TimeController : public platform::Script<TimeController> {
public:
    static constexpr std::string_view kTypeName = "TimeController";

    /// The live controller of the loaded scene, set when its object is created.
    static inline platform::Handle<TimeController> Instance;
    /// The running mission has ended (won, or the clock ran out); the clock stops reacting.
    static inline bool isTimeOver = false;
    /// The mission clock does not run while set.
    static inline bool isGamePaused = false;

    /// Back to the values a fresh process starts with.
    static void ResetStatics() {
        isTimeOver = false;
        isGamePaused = false;
        Instance.Reset();
    }

    /// Seconds left on the clock, and the limit it started from.
    float timeToCompleteLevel = 0.0f;
    float TotalTime = 0.0f;

    /// The time played, for the result panels.
    int minutes() const { return static_cast<int>(std::fabs((TotalTime - timeToCompleteLevel) / 60.0f)); }
    int seconds() const { return static_cast<int>(TotalTime - timeToCompleteLevel) % 60; }

    void Awake() override { Instance = this; }
};
