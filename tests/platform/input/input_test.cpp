// The standard input service and the touch-input layer: when fed input goes into effect, how
// long the "this frame" flags last, and how smoothed axes follow their raw values.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/core/script.h"
#include "platform/input/touch_input.h"

namespace {

using platform::Engine;
using platform::Input;
using platform::Key;
using platform::TouchInput;

/// Held / went down / went up as one reading, so a frame's state compares in one line.
struct Reading {
    bool held, down, up;
    // The defaulted comparison covers all three flags, so one EXPECT_EQ checks a button's whole
    // state for a frame.
    bool operator==(const Reading&) const = default;
};

// GoogleTest prints values through this operator, so a failed comparison shows the three flags
// rather than raw bytes.
std::ostream& operator<<(std::ostream& out, const Reading& r) {
    return out << "{held " << r.held << ", down " << r.down << ", up " << r.up << "}";
}

Reading ReadButton(Input& input, const std::string& name) {
    return {input.GetButton(name), input.GetButtonDown(name), input.GetButtonUp(name)};
}

Reading ReadButton(TouchInput& touch, const std::string& name) {
    return {touch.GetButton(name), touch.GetButtonDown(name), touch.GetButtonUp(name)};
}

constexpr Reading kIdle{false, false, false};
// In its first frame a pressed button is both held and down. From the second frame on only held
// remains.
constexpr Reading kWentDown{true, true, false};
constexpr Reading kHeld{true, false, false};
constexpr Reading kWentUp{false, false, true};
// A press and release that take effect in the same frame set both edge flags, while held is
// already false.
constexpr Reading kTapped{false, true, true};

TEST(Input, FedPressesGoIntoEffectAtTheNextFrameAndTheirFlagsLastThatFrame) {
    // The same button fed three ways: by name, by a key bound to it, by the other bound key.
    struct Case {
        const char* what;
        // Each case brings its own pair of feeds, so the loop can run the same timeline whatever
        // the source of the press.
        std::function<void(Input&)> press, release;
    };
    const Case cases[] = {
        {"by name", [](Input& i) { i.QueueButtonPress("Fire1"); },
         [](Input& i) { i.QueueButtonRelease("Fire1"); }},
        {"by key", [](Input& i) { i.QueueKeyPress(Key::LeftControl); },
         [](Input& i) { i.QueueKeyRelease(Key::LeftControl); }},
        {"by mouse", [](Input& i) { i.QueueKeyPress(Key::Mouse0); },
         [](Input& i) { i.QueueKeyRelease(Key::Mouse0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case keeps a held key or a logged error from leaking into the next
        // one.
        Engine engine;
        Input& input = engine.Get<Input>();
        // One idle frame first, so that the press is fed between two frames as it would be in a
        // running game.
        engine.Frame();
        c.press(input);
        EXPECT_EQ(ReadButton(input, "Fire1"), kIdle);  // not before the next frame
        engine.Frame();
        EXPECT_EQ(ReadButton(input, "Fire1"), kWentDown);
        engine.Frame();
        EXPECT_EQ(ReadButton(input, "Fire1"), kHeld);
        c.release(input);
        engine.Frame();
        EXPECT_EQ(ReadButton(input, "Fire1"), kWentUp);
        engine.Frame();
        EXPECT_EQ(ReadButton(input, "Fire1"), kIdle);
        // "Fire1" and its keys are known names, so none of the three ways may log an error.
        EXPECT_EQ(engine.log.ErrorCount(), 0u);
    }
}

TEST(Input, ButtonWithTwoKeysIsReleasedOnlyWhenBothAre) {
    Engine engine;
    Input& input = engine.Get<Input>();
    input.QueueKeyPress(Key::LeftControl);
    input.QueueKeyPress(Key::Mouse0);
    engine.Frame();
    EXPECT_EQ(ReadButton(input, "Fire1"), kWentDown);
    // The button is held while at least one of its keys is. Letting go of LeftControl leaves
    // Mouse0 down, so "Fire1" shows no up flag, although the key itself does.
    input.QueueKeyRelease(Key::LeftControl);
    engine.Frame();
    EXPECT_EQ(ReadButton(input, "Fire1"), kHeld);
    EXPECT_TRUE(input.GetKeyUp(Key::LeftControl));
    input.QueueKeyRelease(Key::Mouse0);
    engine.Frame();
    EXPECT_EQ(ReadButton(input, "Fire1"), kWentUp);
}

TEST(Input, BackKeyTapShowsDownAndUpForOneFrame) {
    Engine engine;
    Input& input = engine.Get<Input>();
    // A tap queues press and release together. Both must show in the one frame they take effect,
    // or a quick tap would be lost to code that looks once per frame.
    input.QueueKeyTap(Key::Escape);
    engine.Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(input.GetKeyUp(Key::Escape));
    EXPECT_FALSE(input.GetKey(Key::Escape));
    EXPECT_EQ(ReadButton(input, "Cancel"), kTapped);
    engine.Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::Escape));
    EXPECT_EQ(ReadButton(input, "Cancel"), kIdle);
}

/// Notes in which frames its FixedUpdate and Update saw "Jump" go down.
class JumpWatcher : public platform::Script<JumpWatcher> {
public:
    static constexpr std::string_view kTypeName = "JumpWatcher";
    std::vector<long long> fixedSaw, updateSaw;

    void FixedUpdate() override { Look(fixedSaw); }
    void Update() override { Look(updateSaw); }

private:
    void Look(std::vector<long long>& into) {
        auto& engine = Engine::Current();
        // Storing the frame number rather than a bare flag lets the test tell the right frame from
        // a late or repeated sighting.
        if (engine.Get<Input>().GetButtonDown("Jump")) into.push_back(engine.time.frameCount);
    }
};

TEST(Input, FixedStepsOfTheNextFrameDoNotSeeAnOldPress) {
    Engine engine;
    engine.scenes.CreateEmptyScene("T");
    auto* watcher = platform::GameObject::Create("Watcher")->AddComponent<JumpWatcher>();
    // Frames of 1/20 s: every frame runs two or three fixed steps before its input stage.
    engine.Frame(0.05);
    // Fed after frame 1, so it takes effect in the input stage of frame 2, after that frame's
    // fixed steps. Update sees it in frame 2. The fixed steps of frame 3 run before the next input
    // stage and must not find the flag still set, or fixedSaw would hold 3.
    engine.Get<Input>().QueueButtonPress("Jump");
    engine.Frame(0.05);
    engine.Frame(0.05);
    EXPECT_EQ(watcher->updateSaw, (std::vector<long long>{2}));
    EXPECT_TRUE(watcher->fixedSaw.empty());
}

TEST(Input, KeyAxisApproachesAtSensitivityFallsByGravityAndSnapsOnReversal) {
    Engine engine;
    Input& input = engine.Get<Input>();
    // Sensitivity and gravity 3 per second: 0.05 per frame of 1/60 s.
    struct Step {
        const char* what;
        // Runs once, before the step's frames. An empty feed leaves the keys as the step before
        // left them.
        std::function<void()> feed;
        int frames;
        float smoothed, raw;
    };
    // The steps share one engine and build on each other, so their order matters. At 0.05 a frame,
    // 1 frame gives 0.05, 9 more give 0.5 and 10 more give 1.0, where it stops. Ten frames of
    // gravity bring it back to 0.5. Pressing A drops that to zero before moving, giving -0.05, and
    // adding D makes the raw value 0, which one frame reaches.
    const Step steps[] = {
        {"right pressed, one frame", [&] { input.QueueKeyPress(Key::RightArrow); }, 1, 0.05f, 1.0f},
        {"half way", [] {}, 9, 0.5f, 1.0f},
        {"there after a third of a second", [] {}, 10, 1.0f, 1.0f},
        {"and no further", [] {}, 5, 1.0f, 1.0f},
        {"released: gravity", [&] { input.QueueKeyRelease(Key::RightArrow); }, 10, 0.5f, 0.0f},
        {"reversed: snaps through zero",
         [&] { input.QueueKeyPress(Key::A); }, 1, -0.05f, -1.0f},
        {"both ways at once cancel",
         [&] { input.QueueKeyPress(Key::D); }, 1, 0.0f, 0.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.feed();
        engine.Frames(step.frames);
        // The smoothed value is a sum of many small float steps and needs a tolerance. The raw
        // value comes straight from the keys and is compared exactly.
        EXPECT_NEAR(input.GetAxis("Horizontal"), step.smoothed, 1e-4f);
        EXPECT_EQ(input.GetAxisRaw("Horizontal"), step.raw);
    }
}

TEST(Input, AxesKeepMovingWhileTheGameIsPaused) {
    Engine engine;
    Input& input = engine.Get<Input>();
    engine.time.SetTimeScale(0.0f);
    input.QueueKeyPress(Key::W);
    // Ten frames at 0.05 reach 0.5 only if smoothing runs on unscaled time. With scaled time the
    // axis would stay at 0, and menus in a paused game could not use it.
    engine.Frames(10);
    EXPECT_NEAR(input.GetAxis("Vertical"), 0.5f, 1e-4f);
}

TEST(Input, FedStickValueAddsToKeysWithinOneAndMouseMovementLastsOneFrame) {
    Engine engine;
    Input& input = engine.Get<Input>();
    input.QueueAxis("Vertical", 0.5f);
    input.QueueKeyPress(Key::UpArrow);
    input.QueueAxis("Mouse X", 2.5f);
    engine.Frame();
    // Stick 0.5 plus key 1.0 would be 1.5, and the sum is held to 1. The mouse axis has no such
    // limit and passes 2.5 through.
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
    EXPECT_EQ(input.GetAxisRaw("Mouse X"), 2.5f);
    EXPECT_EQ(input.GetAxis("Mouse X"), 2.5f);  // movement is never smoothed
    engine.Frame();
    EXPECT_EQ(input.GetAxisRaw("Mouse X"), 0.0f);
    // Letting go of the key takes away only its share. A stick value stays until another is fed,
    // whereas mouse movement drops to 0 by itself after one frame.
    input.QueueKeyRelease(Key::UpArrow);
    engine.Frame();
    EXPECT_EQ(input.GetAxisRaw("Vertical"), 0.5f);  // the stick stays where it was left
}

// Values no device makes are held at the limits, in both layers: a stick at one push, a pointer
// or look-pad delta at kAxisLimit; ordinary values pass as they are.
TEST(Input, AbsurdAxisValuesAreHeldAtTheLimits) {
    constexpr float kHuge = std::numeric_limits<float>::max();
    Engine engine;
    Input& input = engine.Get<Input>();
    TouchInput& touch = engine.Get<TouchInput>();
    touch.LimitAxis("Stick", 1.0f);
    const struct {
        float fed, stick, delta;
    } cases[] = {
        {0.75f, 0.75f, 0.75f},
        {-40.0f, -1.0f, -40.0f},
        {999.5f, 1.0f, 999.5f},
        {kHuge, 1.0f, platform::kAxisLimit},
        {-kHuge, -1.0f, -platform::kAxisLimit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fed);
        input.QueueAxis("Vertical", c.fed);
        input.QueueAxis("Mouse X", c.fed);
        touch.SetAxis("Stick", c.fed);
        touch.SetAxis("Mouse X", c.fed);
        engine.Frame();
        EXPECT_EQ(input.GetAxisRaw("Vertical"), c.stick);
        EXPECT_EQ(input.GetAxisRaw("Mouse X"), c.delta);
        EXPECT_EQ(touch.GetAxisRaw("Stick"), c.stick);
        EXPECT_EQ(touch.GetAxisRaw("Mouse X"), c.delta);
        EXPECT_TRUE(std::isfinite(touch.GetAxis("Mouse X")));
    }
    EXPECT_TRUE(engine.log.Contains("held at"));
    EXPECT_EQ(engine.log.ErrorCount(), 0u);
    EXPECT_EQ(platform::LimitAxisValue(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0.0f);
}

TEST(Input, UnknownNamesReadAsNothingWithOneErrorEach) {
    Engine engine;
    Input& input = engine.Get<Input>();
    // Feeding and reading the same unknown button logs one error in total, not one per call. A
    // game that asks every frame would otherwise flood the log.
    input.QueueButtonPress("Fier1");
    engine.Frame();
    EXPECT_FALSE(input.GetButton("Fier1"));
    EXPECT_FALSE(input.GetButtonDown("Fier1"));
    EXPECT_EQ(input.GetAxis("Horizontl"), 0.0f);
    EXPECT_EQ(input.GetAxisRaw("Horizontl"), 0.0f);
    // A value that is not a number is refused with an error and the axis stays at 0. Let in, it
    // would spread through every later smoothing step.
    input.QueueAxis("Horizontal", std::numeric_limits<float>::quiet_NaN());
    engine.Frame();
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 0.0f);
    // One error for "Fier1", one for "Horizontl" and one for the refused axis value.
    EXPECT_EQ(engine.log.ErrorCount(), 3u);
    EXPECT_TRUE(engine.log.Contains("no button named \"Fier1\""));
    EXPECT_TRUE(engine.log.Contains("no axis named \"Horizontl\""));
}

TEST(Input, KeyNamesRoundTrip) {
    // The loop relies on key values running from 0 to Mouse2 without gaps. A key placed after
    // Mouse2 in the enum would not be checked.
    for (int k = 0; k <= static_cast<int>(Key::Mouse2); ++k) {
        const auto key = static_cast<Key>(k);
        EXPECT_EQ(platform::KeyFromName(platform::KeyName(key)), key) << k;
    }
    // Spot checks that the name table has not slipped against the enum.
    EXPECT_EQ(platform::KeyName(Key::Space), "Space");
    // The round trip alone can pass with a shifted table, since both directions would be off by
    // the same amount. These fixed pairs catch that.
    EXPECT_EQ(platform::KeyName(Key::Z), "Z");
    EXPECT_EQ(platform::KeyName(Key::Alpha0), "Alpha0");
    EXPECT_EQ(platform::KeyName(Key::F12), "F12");
    EXPECT_EQ(platform::KeyName(Key::Mouse2), "Mouse2");
    // "Back" is a second name for Escape. Lookup is case-sensitive, so "escape" finds nothing.
    EXPECT_EQ(platform::KeyFromName("Back"), Key::Escape);
    EXPECT_EQ(platform::KeyFromName("escape"), std::nullopt);
}

TEST(Input, CursorStateIsKept) {
    Engine engine;
    Input& input = engine.Get<Input>();
    EXPECT_EQ(input.cursorLockState, platform::CursorLockMode::None);
    input.cursorLockState = platform::CursorLockMode::Confined;
    input.cursorVisible = false;
    // The frame in between shows that the input stage does not reset the cursor settings, and the
    // second Get that the engine hands out the same service.
    engine.Frame();
    EXPECT_EQ(engine.Get<Input>().cursorLockState, platform::CursorLockMode::Confined);
    EXPECT_FALSE(engine.Get<Input>().cursorVisible);
}

TEST(TouchInput, VirtualButtonsGoDownAndUpForExactlyOneFrameEach) {
    Engine engine;
    TouchInput& touch = engine.Get<TouchInput>();
    touch.SetButtonDown("Fire");
    EXPECT_EQ(ReadButton(touch, "Fire"), kIdle);
    engine.Frame();
    EXPECT_EQ(ReadButton(touch, "Fire"), kWentDown);
    EXPECT_EQ(ReadButton(touch, "Jump"), kIdle);  // names are independent
    touch.SetButtonDown("Fire");  // a second press of a held button is no new press
    engine.Frame();
    EXPECT_EQ(ReadButton(touch, "Fire"), kHeld);
    touch.SetButtonUp("Fire");
    engine.Frame();
    EXPECT_EQ(ReadButton(touch, "Fire"), kWentUp);
    // Releasing a button that is already up must not raise a second up flag.
    touch.SetButtonUp("Fire");
    engine.Frame();
    EXPECT_EQ(ReadButton(touch, "Fire"), kIdle);

    // Both calls come before the same frame, so the tap shows down and up together and is gone one
    // frame later.
    touch.SetButtonDown("Jump");
    touch.SetButtonUp("Jump");
    engine.Frame();
    EXPECT_EQ(ReadButton(touch, "Jump"), kTapped);
    engine.Frame();
    EXPECT_EQ(ReadButton(touch, "Jump"), kIdle);

    touch.SetButtonUp("Reload");  // released without a press: nothing
    engine.Frame();
    EXPECT_EQ(ReadButton(touch, "Reload"), kIdle);
}

TEST(TouchInput, VirtualAxisRawAtOnceSmoothedOverTime) {
    Engine engine;
    TouchInput& touch = engine.Get<TouchInput>();
    touch.SetAxis("Joystick Move X", 0.5f);
    EXPECT_EQ(touch.GetAxisRaw("Joystick Move X"), 0.0f);
    engine.Frame();
    EXPECT_EQ(touch.GetAxisRaw("Joystick Move X"), 0.5f);
    // The raw value jumps to 0.5 at once, while the smoothed one moves 0.05 a frame: 0.05 after
    // the first, 0.5 after nine more.
    EXPECT_NEAR(touch.GetAxis("Joystick Move X"), 0.05f, 1e-5f);
    engine.Frames(9);
    EXPECT_NEAR(touch.GetAxis("Joystick Move X"), 0.5f, 1e-5f);
    engine.Frames(5);
    EXPECT_NEAR(touch.GetAxis("Joystick Move X"), 0.5f, 1e-5f);  // never past the raw value
    touch.SetAxis("Joystick Move X", -1.0f);
    engine.Frame();
    EXPECT_NEAR(touch.GetAxis("Joystick Move X"), -0.05f, 1e-5f);  // snapped through zero
    touch.SetAxis("Joystick Move X", 0.0f);
    // The first frame brings -0.05 to 0 and the second must leave it there, without swinging past
    // to the other side.
    engine.Frames(2);
    EXPECT_NEAR(touch.GetAxis("Joystick Move X"), 0.0f, 1e-5f);

    // An infinite value is refused with one error, and the raw value stays at the 0 set before.
    touch.SetAxis("Joystick Move X", std::numeric_limits<float>::infinity());
    engine.Frame();
    EXPECT_EQ(touch.GetAxisRaw("Joystick Move X"), 0.0f);
    EXPECT_EQ(engine.log.ErrorCount(), 1u);
    // Read after the error count was checked, so this covers only the value of an axis nobody set,
    // not whether it logs.
    EXPECT_EQ(touch.GetAxis("Never Set"), 0.0f);
}

}  // namespace
