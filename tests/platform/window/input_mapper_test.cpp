// What a window's keys, mouse and fingers become: the touch layer's virtual controls, the
// standard input, and presses of the interface's buttons and sliders. No window is needed: the
// mapper works on an engine and a layout of a small scene.

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/input/touch_input.h"
#include "platform/test_fixture.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui.h"
#include "platform/window/input_mapper.h"

namespace platform::test {
namespace {

/// Notes every press it is bound to, with the name of what was pressed, and keeps where in the
/// frame the last one ran.
class PressLog : public Script<PressLog> {
public:
    static constexpr std::string_view kTypeName = "PressLog";
    static void DeclareOperations(OperationTable& t) { t.Add("Pressed", &PressLog::Pressed); }
    void Pressed(std::string what) {
        const std::optional<FrameStage> stage = Engine::Current().RunningStage();
        where = std::string(stage ? StageName(*stage) : "between frames") +
                (Engine::Current().Get<TouchInput>().GetButton("Forward") ? ", walking" : "");
        Note(std::move(what));
    }
    std::string where;
};

class InputMapperTest : public EngineTest {
protected:
    InputMapperTest() {
        LiveScene();
        log = GameObject::Create("Log");
        log->AddComponent<PressLog>();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        // On the 1280 x 720 screen: the button at (540..740, 80..180), the slider along
        // (440..840, 560..600), the held control at (1080..1180, 420..520).
        play = Placed("Play", {0, 230}, {200, 100})->AddComponent<Button>();
        play->AddClick(log, "PressLog", "Pressed", std::string("Play"));
        volume = Placed("Volume", {0, -220}, {400, 40})->AddComponent<Slider>();
        volume->maxValue = 10.0f;
        GameObject* zoom = Placed("ZoomBtn", {490, -110}, {100, 100});
        zoom->AddComponent<Image>();
        HoldButton* hold = zoom->AddComponent<HoldButton>();
        const auto part = [&](const char* name) {
            Button* button = GameObject::Create(name, zoom)->AddComponent<Button>();
            button->AddClick(log, "PressLog", "Pressed", std::string(name));
            return button;
        };
        hold->press = part("Press");
        hold->release = part("Release");
        Lay();
    }

    GameObject* Placed(std::string_view name, Vec2 position, Vec2 size) {
        GameObject* object = GameObject::Create(name, canvas);
        object->AddComponent<RectTransform>()->sizeDelta = size;
        object->GetTransform().SetLocalPosition({position.x, position.y, 0.0f});
        return object;
    }

    void Lay(float width = 1280, float height = 720) { layout.Update(engine.scenes, width, height); }

    /// What the game reads after the next frame, as a window runs one: the mapper's frame
    /// first, then the engine's.
    void Frame() {
        mapper.BeginFrame(layout.ScreenHeight());
        engine.Frame();
    }

    TouchInput& Touch() { return engine.Get<TouchInput>(); }
    float Axis(std::string_view name) { return Touch().GetAxisRaw(name); }
    bool Held(std::string_view name) { return Touch().GetButton(name); }

    GameObject* log = nullptr;
    GameObject* canvas = nullptr;
    Button* play = nullptr;
    Slider* volume = nullptr;
    UiLayout layout;
    InputMapper mapper{engine};

    static constexpr Vec2 kOnPlay{640, 130};
    static constexpr Vec2 kOnZoom{1130, 470};
};

TEST_F(InputMapperTest, KeysHoldTheirVirtualControlsAndReachTheStandardInput) {
    struct Case {
        Key key;
        const char* control;
    };
    const Case cases[] = {
        {Key::W, "Forward"},      {Key::UpArrow, "Forward"},   {Key::S, "Back"},
        {Key::DownArrow, "Back"}, {Key::A, "Left"},            {Key::LeftArrow, "Left"},
        {Key::D, "Right"},        {Key::RightArrow, "Right"},  {Key::R, "Reload"},
        {Key::Space, "Jump"},     {Key::LeftShift, "Sprint"},  {Key::RightShift, "Sprint"},
        {Key::C, "Crouch"},       {Key::G, "Throw Grenade"},   {Key::E, "Use"},
    };
    Input& standard = engine.Get<Input>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(KeyName(c.key)) + " -> " + c.control);
        mapper.Key(c.key, true);
        EXPECT_FALSE(Held(c.control)) << "before the frame";
        Frame();
        EXPECT_TRUE(Touch().GetButtonDown(c.control));
        EXPECT_TRUE(standard.GetKeyDown(c.key));
        Frame();
        EXPECT_TRUE(Held(c.control));
        mapper.Key(c.key, false);
        Frame();
        EXPECT_TRUE(Touch().GetButtonUp(c.control));
        EXPECT_FALSE(Held(c.control));
        EXPECT_FALSE(standard.GetKey(c.key));
    }
    // Two keys on one control: it goes up with the last of them, and a key's repeat changes
    // nothing.
    mapper.Key(Key::W, true);
    mapper.Key(Key::UpArrow, true);
    mapper.Key(Key::UpArrow, true);
    Frame();
    mapper.Key(Key::W, false);
    Frame();
    EXPECT_TRUE(Held("Forward")) << "the up arrow still holds it";
    mapper.Key(Key::UpArrow, false);
    Frame();
    EXPECT_FALSE(Held("Forward"));
    EXPECT_TRUE(Touch().GetButtonUp("Forward"));

    // A key with no virtual control still reaches the game: Escape is the back key.
    EXPECT_EQ(mapper.KeyControl(Key::Escape), "");
    mapper.Key(Key::Escape, true);
    mapper.Key(Key::Escape, false);
    Frame();
    EXPECT_TRUE(standard.GetKeyDown(Key::Escape));
    EXPECT_TRUE(standard.GetButtonDown("Cancel"));
}

TEST_F(InputMapperTest, DragOnTheLeftHalfDrivesTheMoveStickUntilReleased) {
    const Vec2 start{200, 500};
    mapper.FingerDown(7, start, layout);
    // A full push is a fifth of the screen's height, 144 pixels: half of it straight up.
    mapper.FingerMove(7, {200, 500 - 72}, layout);
    Frame();
    EXPECT_FLOAT_EQ(Axis("Joystick Move X"), 0.0f);
    EXPECT_FLOAT_EQ(Axis("Joystick Move Y"), 0.5f);
    mapper.FingerMove(7, {200 + 36, 500 + 36}, layout);
    Frame();
    EXPECT_FLOAT_EQ(Axis("Joystick Move X"), 0.25f);
    EXPECT_FLOAT_EQ(Axis("Joystick Move Y"), -0.25f);
    // Beyond a full push the stick stays at 1, in the direction of the drag.
    mapper.FingerMove(7, {200 + 600, 500 - 600}, layout);
    Frame();
    EXPECT_NEAR(Axis("Joystick Move X"), std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(Axis("Joystick Move Y"), std::sqrt(0.5f), 1e-5f);
    EXPECT_FLOAT_EQ(Axis("Joystick Look X"), 0.0f) << "the move stick never looks";

    mapper.FingerUp(7, {800, -100}, layout);
    Frame();
    EXPECT_FLOAT_EQ(Axis("Joystick Move X"), 0.0f);
    EXPECT_FLOAT_EQ(Axis("Joystick Move Y"), 0.0f);

    // The reach follows the screen: on 2560 x 1440 the same half push is 144 pixels.
    Lay(2560, 1440);
    mapper.FingerDown(8, {400, 1000}, layout);
    mapper.FingerMove(8, {400, 1000 - 144}, layout);
    Frame();
    EXPECT_FLOAT_EQ(Axis("Joystick Move Y"), 0.5f);
}

TEST_F(InputMapperTest, ADragOnAPanelsEmptyPartNeitherMovesNorLooks) {
    // A pause panel over the whole left half, drawn over the game's view.
    GameObject* panel = GameObject::Create("Pause", canvas);
    panel->AddComponent<Panel>();
    RectTransform* rect = panel->AddComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {0.5f, 1};
    Lay();
    mapper.FingerDown(7, {200, 500}, layout);
    mapper.FingerMove(7, {200, 400}, layout);
    Frame();
    EXPECT_FLOAT_EQ(Axis("Joystick Move Y"), 0.0f);
    mapper.FingerUp(7, {200, 400}, layout);
    // Beside the panel the view still takes the drag.
    mapper.FingerDown(8, {1000, 300}, layout);
    mapper.FingerMove(8, {1040, 300}, layout);
    Frame();
    EXPECT_GT(Axis("Joystick Look X"), 0.0f);
    mapper.FingerUp(8, {1040, 300}, layout);
}

TEST_F(InputMapperTest, DragOnTheRightHalfLooksOnlyInTheFrameItMoves) {
    mapper.FingerDown(3, {1000, 300}, layout);
    Frame();
    EXPECT_FLOAT_EQ(Axis("Joystick Look X"), 0.0f);
    // 40 pixels right and 20 up; a screen height times padLookScale (18) is 18 units.
    mapper.FingerMove(3, {1020, 290}, layout);
    mapper.FingerMove(3, {1040, 280}, layout);
    Frame();
    EXPECT_FLOAT_EQ(Axis("Joystick Look X"), 40.0f * 18.0f / 720.0f);
    EXPECT_FLOAT_EQ(Axis("Joystick Look Y"), 20.0f * 18.0f / 720.0f);
    EXPECT_FLOAT_EQ(Axis("Joystick Move X"), 0.0f) << "the look pad never moves";
    // The finger rests: no look, though it is still down.
    Frame();
    EXPECT_FLOAT_EQ(Axis("Joystick Look X"), 0.0f);
    EXPECT_FLOAT_EQ(Axis("Joystick Look Y"), 0.0f);
    mapper.FingerMove(3, {1030, 280}, layout);
    Frame();
    EXPECT_LT(Axis("Joystick Look X"), 0.0f);
    mapper.FingerUp(3, {1030, 280}, layout);
    Frame();
    EXPECT_FLOAT_EQ(Axis("Joystick Look X"), 0.0f);

    // A swipe that lifts before the next frame still looks by all of it, once.
    mapper.FingerDown(3, {1000, 300}, layout);
    mapper.FingerMove(3, {1020, 300}, layout);
    mapper.FingerUp(3, {1040, 300}, layout);
    Frame();
    EXPECT_FLOAT_EQ(Axis("Joystick Look X"), 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(Axis("Joystick Look X"), 0.0f);
}

TEST_F(InputMapperTest, TwoFingersMoveAndLookAtOnce) {
    mapper.FingerDown(1, {300, 500}, layout);
    mapper.FingerDown(2, {900, 300}, layout);
    mapper.FingerMove(1, {300, 500 - 144}, layout);
    mapper.FingerMove(2, {940, 300}, layout);
    Frame();
    EXPECT_FLOAT_EQ(Axis("Joystick Move Y"), 1.0f);
    EXPECT_FLOAT_EQ(Axis("Joystick Look X"), 1.0f);
    // Lifting the moving finger leaves the looking one working, and the other way round.
    mapper.FingerUp(1, {300, 356}, layout);
    mapper.FingerMove(2, {980, 300}, layout);
    Frame();
    EXPECT_FLOAT_EQ(Axis("Joystick Move Y"), 0.0f);
    EXPECT_FLOAT_EQ(Axis("Joystick Look X"), 1.0f);
    mapper.FingerDown(1, {300, 500}, layout);
    mapper.FingerUp(2, {980, 300}, layout);
    mapper.FingerMove(1, {300 - 72, 500}, layout);
    Frame();
    EXPECT_FLOAT_EQ(Axis("Joystick Move X"), -0.5f);
    EXPECT_FLOAT_EQ(Axis("Joystick Look X"), 0.0f);
}

TEST_F(InputMapperTest, TapPressesAButtonWhenLetGoOverItAndNeverFires) {
    struct Case {
        const char* what;
        std::function<void(InputMapper&, UiLayout&)> touch;
        bool pressed;
    };
    const Case cases[] = {
        {"tap", [](InputMapper& m, UiLayout& l) {
             m.FingerDown(4, kOnPlay, l);
             m.FingerUp(4, kOnPlay, l);
         }, true},
        {"slid within it", [](InputMapper& m, UiLayout& l) {
             m.FingerDown(4, kOnPlay, l);
             m.FingerMove(4, {700, 170}, l);
             m.FingerUp(4, {700, 170}, l);
         }, true},
        {"slid off", [](InputMapper& m, UiLayout& l) {
             m.FingerDown(4, kOnPlay, l);
             m.FingerMove(4, {640, 300}, l);
             m.FingerUp(4, {640, 300}, l);
         }, false},
        {"slid off and back", [](InputMapper& m, UiLayout& l) {
             m.FingerDown(4, kOnPlay, l);
             m.FingerMove(4, {640, 300}, l);
             m.FingerUp(4, kOnPlay, l);
         }, true},
        {"landed beside it and slid on", [](InputMapper& m, UiLayout& l) {
             m.FingerDown(4, {300, 130}, l);
             m.FingerUp(4, kOnPlay, l);
         }, false},
        {"clicked with the free mouse", [](InputMapper& m, UiLayout& l) {
             m.MouseButton(0, true, kOnPlay, l);
             m.MouseButton(0, false, kOnPlay, l);
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TakeEvents();
        c.touch(mapper, layout);
        EXPECT_TRUE(TakeEvents().empty()) << "a press waits for the frame";
        Frame();
        EXPECT_EQ(TakeEvents(), c.pressed ? Events{"Play"} : Events{});
        EXPECT_FALSE(Touch().GetButtonDown("Fire"));
        EXPECT_FALSE(Held("Fire"));
        EXPECT_FLOAT_EQ(Axis("Joystick Look X"), 0.0f);
        EXPECT_FLOAT_EQ(Axis("Joystick Move X"), 0.0f);
    }
    // Nothing is pressed while the finger is still down.
    mapper.FingerDown(5, kOnPlay, layout);
    Frame();
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_FALSE(Held("Fire"));
    mapper.FingerUp(5, kOnPlay, layout);
    Frame();
    EXPECT_EQ(TakeEvents(), Events{"Play"});
}

// A tap and a key in one batch of the window's events: by the time the tap's handler runs, at
// the frame's UiEvents stage, the key already holds its control.
TEST_F(InputMapperTest, APressRunsAtTheUiEventsStageAfterTheFramesInput) {
    mapper.Key(Key::W, true);
    mapper.FingerDown(4, kOnPlay, layout);
    mapper.FingerUp(4, kOnPlay, layout);
    Frame();
    EXPECT_EQ(TakeEvents(), Events{"Play"});
    EXPECT_EQ(log->GetComponent<PressLog>()->where, "UiEvents, walking");
}

TEST_F(InputMapperTest, HeldControlGoesDownWithTheTouchAndUpWhenItLifts) {
    TakeEvents();
    mapper.FingerDown(6, kOnZoom, layout);
    Frame();
    EXPECT_EQ(TakeEvents(), Events{"Press"});
    // Wherever the finger goes, lifting it lets go.
    mapper.FingerMove(6, {200, 200}, layout);
    Frame();
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_FLOAT_EQ(Axis("Joystick Move X"), 0.0f) << "the held control is no stick";
    mapper.FingerUp(6, {200, 200}, layout);
    Frame();
    EXPECT_EQ(TakeEvents(), Events{"Release"});
    EXPECT_FALSE(Held("Fire"));
    // A tap quicker than a frame still goes down and up, in that order, in the next frame.
    mapper.FingerDown(6, kOnZoom, layout);
    mapper.FingerUp(6, kOnZoom, layout);
    Frame();
    EXPECT_EQ(TakeEvents(), (Events{"Press", "Release"}));
}

TEST_F(InputMapperTest, SliderFollowsTheTouch) {
    mapper.FingerDown(9, {540, 580}, layout);
    EXPECT_FLOAT_EQ(volume->Value(), 0.0f) << "the slider moves in the frame";
    Frame();
    EXPECT_FLOAT_EQ(volume->Value(), 2.5f);
    mapper.FingerMove(9, {740, 700}, layout);  // below it, still dragging
    Frame();
    EXPECT_FLOAT_EQ(volume->Value(), 7.5f);
    mapper.FingerMove(9, {1200, 580}, layout);
    Frame();
    EXPECT_FLOAT_EQ(volume->Value(), 10.0f);
    mapper.FingerMove(9, {0, 580}, layout);
    Frame();
    EXPECT_FLOAT_EQ(volume->Value(), 0.0f);
    // Several moves in one frame: the last is where it stays.
    mapper.FingerMove(9, {1000, 580}, layout);
    mapper.FingerMove(9, {640, 580}, layout);
    mapper.FingerUp(9, {640, 580}, layout);
    Frame();
    EXPECT_FLOAT_EQ(volume->Value(), 5.0f);
    EXPECT_FLOAT_EQ(Axis("Joystick Move X"), 0.0f);
    EXPECT_FALSE(Held("Fire"));
}

TEST_F(InputMapperTest, CapturedPointerFiresZoomsAndLooks) {
    mapper.SetPointerCaptured(true);
    TakeEvents();
    mapper.MouseButton(0, true, kOnPlay, layout);  // over a button, but play has the mouse
    mapper.MouseButton(2, true, kOnPlay, layout);
    mapper.MouseMove(kOnPlay, {10, -5}, layout);
    mapper.MouseMove(kOnPlay, {15, 0}, layout);
    Frame();
    EXPECT_TRUE(Touch().GetButtonDown("Fire"));
    EXPECT_TRUE(Held("Zoom"));
    EXPECT_FLOAT_EQ(Axis("Mouse X"), 25.0f * 0.08f);
    EXPECT_FLOAT_EQ(Axis("Mouse Y"), 5.0f * 0.08f);
    Frame();
    EXPECT_FLOAT_EQ(Axis("Mouse X"), 0.0f) << "motion lasts its frame";
    EXPECT_TRUE(Held("Fire"));
    mapper.MouseButton(2, false, kOnPlay, layout);
    Frame();
    EXPECT_FALSE(Held("Zoom"));
    EXPECT_TRUE(TakeEvents().empty()) << "no button pressed";

    // Letting the pointer go lets go of the trigger.
    mapper.SetPointerCaptured(false);
    Frame();
    EXPECT_FALSE(Held("Fire"));
    EXPECT_TRUE(Touch().GetButtonUp("Fire"));
    // Free again, the mouse is a finger on the interface.
    mapper.MouseMove({0, 0}, {50, 50}, layout);
    mapper.MouseButton(0, true, kOnPlay, layout);
    mapper.MouseButton(0, false, kOnPlay, layout);
    Frame();
    EXPECT_EQ(TakeEvents(), Events{"Play"});
    EXPECT_FALSE(Held("Fire"));
    EXPECT_FLOAT_EQ(Axis("Mouse X"), 0.0f);
}

TEST_F(InputMapperTest, PointerLetGoInTheFrameItFiredStillReleasesTheTrigger) {
    // Click and Escape in one batch of events: the press has not reached the touch layer yet.
    mapper.SetPointerCaptured(true);
    mapper.MouseButton(0, true, kOnPlay, layout);
    mapper.MouseButton(2, true, kOnPlay, layout);
    mapper.SetPointerCaptured(false);
    Frame();
    Frame();
    EXPECT_FALSE(Held("Fire"));
    EXPECT_FALSE(Held("Zoom"));
}

}  // namespace
}  // namespace platform::test
