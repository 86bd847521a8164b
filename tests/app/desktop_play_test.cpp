// A level played at a desktop through the window's own input path: keys reach every action of
// the heads-up display, every window shown over play hands the pointer back, and the mouse
// presses the buttons of the one it frees the pointer for, never firing through them.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/scenario.h"
#include "app/session.h"
#include "app/windowed.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/touch_input.h"
#include "platform/ui/layout.h"
#include "platform/view/render_quality.h"
#include "platform/window/window.h"

namespace {

using platform::Key;

class DesktopPlay : public ::testing::Test {
protected:
    void SetUp() override {
        app::SessionOptions options;
        options.manualClock = true;
        options.seed = 3;
        session_ = std::make_unique<app::Session>(options);
        platform::WindowOptions settings;
        settings.offscreen = true;
        settings.vsync = false;
        window_ = std::make_unique<platform::GameWindow>(session_->Engine(), settings);
        if (!window_->Ready()) GTEST_SKIP() << "no offscreen window here: " << window_->Error();
        // As soldier play sets the window up.
        window_->wantsPointer = [this] {
            return app::PlayWantsPointer(session_->Engine(), window_->GetRenderer()->Layout());
        };
        window_->PresentEachFrame();
        window_->Input().recorder = [this](const std::string& line) { heard_.push_back(line); };
        runner_ = std::make_unique<app::ScenarioRunner>(*session_, out_, err_);
        Play("wait 2\nmode career 0\nload DesertOutpost\nframes 2");
        // What these tests look at is the pointer and the panels, not the picture: drawn at the
        // lowest level, the software renderer's frames cost a fraction.
        session_->Engine().Get<platform::RenderQuality>().Choose(platform::GraphicsQuality::VeryLow);
        Frames(1);
    }

    void Play(const std::string& lines) { ASSERT_TRUE(runner_->RunText(lines, "desktop")) << err_.str(); }

    /// The played window's loop: the events, then a frame (drawn at its end).
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            window_->PumpEvents();
            session_->Engine().Frame();
        }
    }

    /// A key tapped, and the time the game takes to open or close what it pressed (resuming
    /// shows the loading panel for a few seconds).
    void Tap(Key key) {
        window_->Key(key, true);
        window_->Key(key, false);
        Settle();
    }

    void Settle() {
        Frames(2);
        Play("until 8 active /Panels/LoadingPanel false");
        Frames(1);
    }

    bool Shown(const std::string& path) {
        const platform::GameObject* object = session_->Engine().scenes.ActiveScene().FindPath(path);
        return object && object->ActiveInHierarchy();
    }

    bool Heard(const std::string& line) const {
        for (const std::string& heard : heard_)
            if (heard == line) return true;
        return false;
    }

    bool Captured() { return window_->Input().PointerCaptured(); }

    std::unique_ptr<app::Session> session_;
    std::unique_ptr<platform::GameWindow> window_;
    std::unique_ptr<app::ScenarioRunner> runner_;
    std::vector<std::string> heard_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(DesktopPlay, EveryHeadsUpActionHasAKeyAndEveryWindowFreesThePointer) {
    ASSERT_TRUE(Captured()) << "a level in play takes the pointer";
    // In the order a player goes: each key presses its button through the interface queue;
    // a window it opens frees the pointer, and the key that closes it into play takes it again.
    struct Step {
        Key key;
        std::string pressed;
        std::string window;  // shown after the key, or empty
        bool captured;
    };
    const Step steps[] = {
        {Key::Escape, "/UiCanvas/PauseButton", "/Panels/PausedPanel", false},
        {Key::Escape, "/Panels/PausedPanel/ResumeButton", "", true},
        {Key::P, "/UiCanvas/PauseButton", "/Panels/PausedPanel", false},
        {Key::P, "/Panels/PausedPanel/ResumeButton", "", true},
        {Key::B, "/UiCanvas/Gameplay/BriefingButton", "/Panels/MissionPanel", false},
        {Key::Return, "/Panels/MissionPanel/StartButton", "", true},
        {Key::Tab, "/UiCanvas/Gameplay/GunsButton", "/GunsCanvas", false},
        {Key::Tab, "/GunsCanvas/CloseButton", "", true},
        {Key::Q, "/UiCanvas/Gameplay/TouchControls/SwitchWeaponBtn", "", true},
        {Key::H, "/UiCanvas/Gameplay/HealthBtn", "", true},
    };
    for (const Step& step : steps) {
        heard_.clear();
        Tap(step.key);
        const std::string key(platform::KeyName(step.key));
        EXPECT_TRUE(Heard("click \"" + step.pressed + "\"")) << key << " did not press " << step.pressed;
        if (!step.window.empty()) {
            EXPECT_TRUE(Shown(step.window)) << key << " did not open " << step.window;
        }
        EXPECT_EQ(Captured(), step.captured) << "after " << key << " pressed " << step.pressed;
    }
    // The grenade is a held control of the touch layer, as the fire button is.
    window_->Key(Key::G, true);
    Frames(1);
    EXPECT_TRUE(session_->Engine().Get<platform::TouchInput>().GetButton("Throw Grenade"));
    window_->Key(Key::G, false);
}

TEST_F(DesktopPlay, AClickOnAFreedPointersButtonPressesItAndNeverFires) {
    Tap(Key::Escape);
    ASSERT_TRUE(Shown("/Panels/PausedPanel"));
    ASSERT_FALSE(Captured());
    heard_.clear();
    platform::GameObject* resume = session_->Engine().scenes.ActiveScene().FindPath("/Panels/PausedPanel/ResumeButton");
    const platform::UiRect* rect = window_->GetRenderer()->Layout().RectOf(*resume);
    ASSERT_NE(rect, nullptr);
    window_->Click(rect->Center());
    Settle();
    EXPECT_FALSE(Shown("/Panels/PausedPanel")) << "the click did not press Resume";
    EXPECT_TRUE(Captured()) << "play did not take the pointer back";
    EXPECT_FALSE(Heard("press \"Fire\"")) << "the click on Resume fired";
}

// Windows the game raises by itself, each reached by playing: the pointer goes free for every
// one, whatever the clock does behind it (the failed level runs on at a crawl).
TEST_F(DesktopPlay, WindowsThePlayRaisesFreeThePointer) {
    struct Case {
        std::string lines;
        std::string window;
    };
    const Case cases[] = {
        {"until 90 active /PlayerCanvas/Revival true", "/PlayerCanvas/Revival"},
        {"wait 2.4\nuntil 3 active /Player false\nuntil 8 active /Panels/FailedPanel true\nframes 30",
         "/Panels/FailedPanel"},
    };
    for (const Case& c : cases) {
        Play(c.lines);
        Frames(1);
        EXPECT_TRUE(Shown(c.window)) << c.window;
        EXPECT_FALSE(Captured()) << c.window << " shows with the pointer captured";
    }
}

}  // namespace
