#include "player/input_control.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/kits/shooter/body_mover.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/base/math.h"
#include "platform/core/scene.h"
#include "platform/input/touch_input.h"
#include "player/fps_player.h"

using namespace platform;

namespace {

/// A player object with its controls and nothing else: the reading runs every frame.
struct Controls {
    // The engine's scene holds the objects that the pointers below refer to, so this struct
    // deletes none of them.
    Engine engine;
    GameObject* playerObj = nullptr;
    FPSPlayer* player = nullptr;
    InputControl* input = nullptr;

    // Passing false leaves player null, and a test that does so must not touch c.player.
    explicit Controls(bool withPlayer = true) {
        engine.scenes.CreateEmptyScene("T");
        playerObj = GameObject::Create("Player");
        input = playerObj->AddComponent<InputControl>();
        if (withPlayer) player = playerObj->AddComponent<FPSPlayer>();
        // This frame runs before any test input is set, so a test's first own frame is not also
        // the components' first.
        engine.Frame();
    }

    TouchInput& Touch() { return engine.Get<TouchInput>(); }

    /// Long enough for any smoothed stick to settle on its raw value.
    void Settle() { engine.Frames(60); }
};

// The zone cuts the stick's length, not each axis, and stretches the remainder back to the full
// range. For 0.625 with a zone of 0.25 that is 0.375 / 0.75 = 0.5. The slanted case has the same
// length, so both of its axes scale by 0.5 / 0.625 = 0.8, which gives -0.3 and 0.4.
TEST(InputControlSticks, DeadZoneRescalesWhatIsLeft) {
    const struct {
        Vec2 stick;
        Vec2 expected;
    } cases[] = {
        {{0.2f, 0.0f}, {0.0f, 0.0f}},  // inside the zone
        {{0.0f, -0.2f}, {0.0f, 0.0f}},
        {{1.0f, 0.0f}, {1.0f, 0.0f}},  // full deflection stays full
        {{0.0f, 0.625f}, {0.0f, 0.5f}},
        {{-0.375f, 0.5f}, {-0.3f, 0.4f}},  // length 0.625 on a slant: 0.5, same direction
        {{0.25f, 0.0f}, {0.0f, 0.0f}},     // the zone's edge is zero
    };
    for (const auto& c : cases) {
        const Vec2 out = InputControl::ApplyDeadzone(c.stick, 0.25f);
        EXPECT_NEAR(out.x, c.expected.x, 1e-5f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(out.y, c.expected.y, 1e-5f) << c.stick.x << "," << c.stick.y;
    }
}

TEST(InputControlSticks, MoveStickThroughTheFrame) {
    Controls c;
    c.Touch().SetAxis("Joystick Move X", 0.2f);
    c.Touch().SetAxis("Joystick Move Y", 0.0f);
    c.Settle();
    EXPECT_FLOAT_EQ(c.input->moveX, 0.0f);
    c.Touch().SetAxis("Joystick Move X", 0.0f);
    c.Touch().SetAxis("Joystick Move Y", 0.625f);
    c.Settle();
    EXPECT_NEAR(c.input->moveInput.y, 0.5f, 1e-5f);
    EXPECT_NEAR(c.input->moveY, 0.5f, 1e-5f);
    // The kit gets the same values.
    EXPECT_NEAR(c.input->ShooterInputs().moveY, 0.5f, 1e-5f);
    // This route starts from the game object instead of the component and has to find the same
    // reading.
    EXPECT_NEAR(ReadShooterInput(c.playerObj).moveY, 0.5f, 1e-5f);
}

// The result is the value times its own magnitude, scaled by frame time in sixtieths of a second.
// At 1/30 s, 0.5 gives 0.25 * 2 = 0.5, and the sign survives the squaring.
TEST(InputControlSticks, LookStickAcceleratesOnASignedSquare) {
    // Past the dead zone 0.5: a quarter per frame at 60 frames per second, either way.
    EXPECT_NEAR(InputControl::Accelerate(0.5f, 1.0f / 60.0f), 0.25f, 1e-6f);
    EXPECT_NEAR(InputControl::Accelerate(-0.5f, 1.0f / 60.0f), -0.25f, 1e-6f);
    EXPECT_NEAR(InputControl::Accelerate(0.5f, 1.0f / 30.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(InputControl::Accelerate(1.0f, 1.0f / 60.0f), 1.0f, 1e-6f);

    Controls c;
    // 0.625 raw is 0.5 past the dead zone.
    c.Touch().SetAxis("Joystick Look X", -0.625f);
    c.Settle();
    EXPECT_NEAR(c.input->lookInput.x, -0.5f, 1e-5f);
    EXPECT_NEAR(c.input->lookX, -0.25f, 1e-4f);
    // The mouse adds in raw.
    c.Touch().SetAxis("Mouse Y", 2.0f);
    // The look stick's Y was never moved, so lookY is the mouse's 2.0 alone. Had it gone through
    // the square it would be 4.0.
    c.engine.Frame();
    EXPECT_NEAR(c.input->lookY, 2.0f, 1e-5f);
}

TEST(InputControlButtons, OppositeDirectionsCancel) {
    const struct {
        const char* held[2];
        float x;
        float y;
    } cases[] = {
        {{"Left", "Right"}, 0.0f, 0.0f},  {{"Forward", "Back"}, 0.0f, 0.0f},
        {{"Left", nullptr}, -1.0f, 0.0f}, {{"Right", nullptr}, 1.0f, 0.0f},
        {{"Back", nullptr}, 0.0f, -1.0f}, {{"Forward", "Left"}, -1.0f, 1.0f},
    };
    for (const auto& k : cases) {
        // Each row gets a fresh engine, so buttons held for one row cannot leak into the next.
        Controls c;
        for (const char* name : k.held) {
            if (name) c.Touch().SetButtonDown(name);
        }
        c.engine.Frame();
        // The second name may be null, and appending a null character pointer to a string is
        // undefined, hence the fallback.
        SCOPED_TRACE(std::string(k.held[0]) + "+" + (k.held[1] ? k.held[1] : ""));
        EXPECT_FLOAT_EQ(c.input->moveXButton, k.x);
        EXPECT_FLOAT_EQ(c.input->moveYButton, k.y);
        // The sticks are at rest, so the total equals the button part. Forward with Left gives -1
        // and 1, so a button diagonal is not shortened to length one.
        EXPECT_FLOAT_EQ(c.input->moveX, k.x);
        EXPECT_FLOAT_EQ(c.input->moveY, k.y);
    }
}

TEST(InputControlButtons, TriggersCountOnlyPastATenth) {
    for (float pull : {0.1f, 0.11f}) {
        Controls c;
        // The player's pass after the frame releases fire; without it the latch shows.
        c.player->SetEnabled(false);
        c.Touch().SetAxis("Xbox R Trigger", pull);
        c.Touch().SetAxis("Xbox L Trigger", pull);
        c.engine.Frame();
        EXPECT_EQ(c.input->fireHold, pull > 0.1f) << pull;
        EXPECT_EQ(c.input->zoomHold, pull > 0.1f) << pull;
    }
}

TEST(InputControlButtons, PressedFlagsLastOneFrameHeldFlagsWhileHeld) {
    Controls c;
    c.Touch().SetButtonDown("Bullet Time");
    c.Touch().SetButtonDown("Use");
    c.Touch().SetButtonDown("Select Weapon 3");
    c.engine.Frame();
    EXPECT_TRUE(c.input->bulletTimePress);
    EXPECT_TRUE(c.input->usePress);
    EXPECT_TRUE(c.input->useHold);
    EXPECT_TRUE(c.input->selectWeap3Press);
    // The kit's array is indexed by the weapon number itself, so weapon 3 sits at index 3, not 2.
    EXPECT_TRUE(c.input->ShooterInputs().selectWeapPress[3]);
    // Only Use is let go. Bullet Time and Select Weapon 3 stay down, so their press flags must
    // fall by themselves on the second frame.
    c.Touch().SetButtonUp("Use");
    c.engine.Frame();
    EXPECT_FALSE(c.input->bulletTimePress);
    EXPECT_FALSE(c.input->usePress);
    EXPECT_FALSE(c.input->useHold);
    EXPECT_TRUE(c.input->usePressUp);
    EXPECT_FALSE(c.input->selectWeap3Press);
}

// The soldier picks up on a use held and let go, so the on-screen tap must read as both.
TEST(InputControlButtons, UseTapHoldsForOneFrameAndLetsGoOnTheNext) {
    Controls c;
    c.input->usePressed();
    c.engine.Frame();
    EXPECT_TRUE(c.input->usePress);
    EXPECT_TRUE(c.input->useHold);
    EXPECT_FALSE(c.input->usePressUp);
    c.engine.Frame();
    EXPECT_FALSE(c.input->usePress);
    EXPECT_FALSE(c.input->useHold);
    EXPECT_TRUE(c.input->usePressUp);
    c.engine.Frame();
    EXPECT_FALSE(c.input->usePressUp);
}

TEST(InputControlButtons, DpadPressesOnTheFirstFrameOnly) {
    Controls c;
    c.Touch().SetAxis("Xbox Dpad X", 1.0f);
    c.engine.Frame();
    EXPECT_TRUE(c.input->xboxDpadRightHold);
    EXPECT_TRUE(c.input->xboxDpadRightPress);
    c.engine.Frame();
    EXPECT_TRUE(c.input->xboxDpadRightHold);
    EXPECT_FALSE(c.input->xboxDpadRightPress);
    c.Touch().SetAxis("Xbox Dpad X", -1.0f);
    c.engine.Frame();  // the smoothed axis snaps through zero and on
    EXPECT_FALSE(c.input->xboxDpadRightHold);
    EXPECT_TRUE(c.input->xboxDpadLeftHold);
    EXPECT_TRUE(c.input->xboxDpadLeftPress);
    c.engine.Frame();
    EXPECT_FALSE(c.input->xboxDpadLeftPress);
    c.Touch().SetAxis("Xbox Dpad X", 0.0f);
    // The axis is smoothed, so it gets half a second to return to rest before the hold is checked.
    c.engine.Frames(30);
    EXPECT_FALSE(c.input->xboxDpadLeftHold);
    EXPECT_FALSE(c.input->xbdpLstate);
}

TEST(InputControlRestart, WhileRestartingOnlyFireIsReleased) {
    Controls c;
    c.input->FirepressDown();
    // Neither a resting stick nor a held Forward would produce 0.7, so finding it unchanged after
    // the frame shows that the movement reading was skipped.
    c.input->moveY = 0.7f;
    c.player->restarting = true;
    c.Touch().SetButtonDown("Forward");
    c.Touch().SetButtonDown("Zoom");
    c.engine.Frame();
    EXPECT_FALSE(c.input->fireHold);
    EXPECT_FALSE(c.input->forwardHold);
    EXPECT_FALSE(c.input->zoomHold);
    EXPECT_FLOAT_EQ(c.input->moveY, 0.7f);
}

TEST(InputControlHandlers, OnScreenButtonsReachTheReading) {
    Controls c;
    c.input->ForwardPointerDown();
    c.input->LeftPointerDown();
    c.input->sprintDown();
    c.engine.Frame();
    EXPECT_FLOAT_EQ(c.input->moveY, 1.0f);
    EXPECT_FLOAT_EQ(c.input->moveX, -1.0f);
    EXPECT_TRUE(c.input->sprintHold);
    c.input->ForwardPointerUp();
    c.input->LeftPointerUp();
    c.input->sprintUp();
    c.engine.Frame();
    EXPECT_FLOAT_EQ(c.input->moveY, 0.0f);
    EXPECT_FLOAT_EQ(c.input->moveX, 0.0f);
    EXPECT_FALSE(c.input->sprintHold);

    // A tap on jump or reload reaches exactly one reading, as a press of the touch layer would.
    c.input->jumppressdown();
    c.input->reLoad();
    c.engine.Frame();
    EXPECT_TRUE(c.input->jumpPress);
    EXPECT_TRUE(c.input->reloadPress);
    c.engine.Frame();
    EXPECT_FALSE(c.input->jumpPress);
    EXPECT_FALSE(c.input->reloadPress);

    // The fire button holds fire through every reading until it is let go.
    c.player->SetEnabled(false);
    c.input->fireDown();
    c.engine.Frame();
    // This lowers the flag only until the next reading, which raises it again because fireDown is
    // still in force.
    c.input->FirepressUp();
    c.engine.Frame();
    EXPECT_TRUE(c.input->fireHold);
    c.input->fireUp();
    // With the hold ended by fireUp, the next reading no longer raises the flag again.
    c.input->FirepressUp();
    c.engine.Frame();
    EXPECT_FALSE(c.input->fireHold);
}

TEST(InputControlHandlers, JumpAndReloadClearOnRealTimeAlsoWhilePaused) {
    // Without a player the reading stops at once, so only the release routines touch the flags.
    Controls c(false);
    // At scale zero game time stands still, so a release that waited on scaled time would never
    // come.
    GameTime().SetTimeScale(0.0f);
    c.input->jumppressdown();
    c.input->reLoad();
    c.engine.Frames(53);  // 0.883 s
    EXPECT_TRUE(c.input->jumpPress);
    EXPECT_TRUE(c.input->reloadPress);
    // The two releases run separately: reload falls after 54 frames of 1/60 s, while jump stands
    // until the 60th.
    c.engine.Frames(1);  // 0.9 s
    EXPECT_TRUE(c.input->jumpPress);
    EXPECT_FALSE(c.input->reloadPress);
    c.engine.Frames(5);  // 0.983 s
    EXPECT_TRUE(c.input->jumpPress);
    c.engine.Frames(1);  // 1.0 s
    EXPECT_FALSE(c.input->jumpPress);
}

}  // namespace
