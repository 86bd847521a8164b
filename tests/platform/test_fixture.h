#pragma once

// Shared pieces of the engine tests: an engine per test, a log of what the test scripts saw,
// and a script that notes every lifecycle call it gets.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/base/math.h"
#include "platform/core/scene.h"
#include "platform/core/script.h"

namespace platform::test {

using Events = std::vector<std::string>;

/// What the test scripts saw, in order. A process-wide list, because scripts are copied by
/// Instantiate and a copy must note into the same place as its template.
inline Events& Noted() {
    static Events events;
    return events;
}

inline void Note(std::string text) { Noted().push_back(std::move(text)); }

/// Everything noted since the last call, so each step of a test checks only its own events.
inline Events TakeEvents() { return std::exchange(Noted(), {}); }

/// "what@frame", for tests where the frame a thing happened in is the point.
inline void NoteAtFrame(std::string_view what) {
    Note(std::string(what) + "@" + std::to_string(GameTime().frameCount));
}

/// Notes each lifecycle call as "<path>.<call>", so an order across objects reads plainly.
class Probe : public Script<Probe> {
public:
    static constexpr std::string_view kTypeName = "Probe";

    /// Run inside Update after the note: what a test wants a script to do in the middle of a frame.
    std::function<void(Probe&)> onUpdate;

    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override {
        Say("Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }

    void Say(std::string_view call) { Note(GetGameObject().Path() + "." + std::string(call)); }
};

/// A stage's name as the engine header spells it, for notes and failure messages.
inline std::string_view StageName(FrameStage stage) {
    switch (stage) {
        case FrameStage::FrameStart: return "FrameStart";
        case FrameStage::FixedUpdate: return "FixedUpdate";
        case FrameStage::PhysicsStep: return "PhysicsStep";
        case FrameStage::Input: return "Input";
        case FrameStage::TouchInput: return "TouchInput";
        case FrameStage::AdDelivery: return "AdDelivery";
        case FrameStage::UiEvents: return "UiEvents";
        case FrameStage::PhysicsSync: return "PhysicsSync";
        case FrameStage::Update: return "Update";
        case FrameStage::DelayedCalls: return "DelayedCalls";
        case FrameStage::Routines: return "Routines";
        case FrameStage::Tweens: return "Tweens";
        case FrameStage::Navigation: return "Navigation";
        case FrameStage::Animation: return "Animation";
        case FrameStage::Particles: return "Particles";
        case FrameStage::Audio: return "Audio";
        case FrameStage::LateUpdate: return "LateUpdate";
        case FrameStage::EndOfFrame: return "EndOfFrame";
        case FrameStage::Render: return "Render";
    }
    return "?";
}

/// Every stage, in frame order.
inline std::vector<FrameStage> AllStages() {
    std::vector<FrameStage> stages;
    for (std::size_t i = 0; i < kFrameStageCount; ++i) stages.push_back(static_cast<FrameStage>(i));
    return stages;
}

/// Runs `count` frames and returns what was noted during them.
inline Events FramesNoting(Engine& engine, int count) {
    TakeEvents();
    engine.Frames(count);
    return TakeEvents();
}

class EngineTest : public ::testing::Test {
protected:
    EngineTest() { Noted().clear(); }

    /// Loads a one-scene build list the way the game loads a scene: the builder runs to its
    /// end, then everything it made wakes.
    void Load(SceneBuilder build) {
        engine.scenes.SetBuildList({{"Test", std::move(build)}});
        ASSERT_TRUE(engine.scenes.LoadScene(0));
        engine.scenes.ApplyPendingSwitch();
    }

    /// A live scene to make objects in at run time (they wake at once).
    Scene& LiveScene() { return engine.scenes.CreateEmptyScene("Test"); }

    bool Logged(std::string_view part) const { return engine.log.Contains(part); }

    Engine engine;
};

inline testing::AssertionResult Near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    const float d = Vec3::Distance(actual, expected);
    if (d <= tolerance) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                       << ") is " << d << " from (" << expected.x << ", "
                                       << expected.y << ", " << expected.z << ")";
}

}  // namespace platform::test
