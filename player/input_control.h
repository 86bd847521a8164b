#pragma once

#include <string_view>

#include "platform/kits/shooter/body_mover.h"
#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/script.h"

class FPSPlayer;

/// The player's controls as plain fields: every frame it reads the touch layer's virtual sticks
/// and buttons (and a gamepad's, where one is mapped) by their names in control_names.h, and
/// the heads-up display's on-screen buttons call its handlers. The shooter kit reads it as the
/// player's input source, the player's frame loop reads the fields directly.
class InputControl : public platform::Script<InputControl>, public platform::ShooterInputSource {
public:
    static constexpr std::string_view kTypeName = "InputControl";
    static void DeclareOperations(platform::OperationTable& table);

    /// The player on the same object, taken at start.
    platform::Handle<FPSPlayer> FPSPlayerComponent;

    /// Fire held this frame. Latched: the reading only ever sets it; the player's pass after
    /// every frame releases it.
    bool fireHold = false;
    /// The on-screen fire button is held.
    bool fireHoldButton = false;

    // Pressed this frame.
    bool firePress = false;
    bool reloadPress = false;
    bool fireModePress = false;
    bool jumpPress = false;
    bool zoomPress = false;
    bool usePress = false;
    bool meleePress = false;
    bool flashlightPress = false;
    bool holsterPress = false;
    bool dropPress = false;
    bool bulletTimePress = false;
    bool deadzonePress = false;
    bool helpPress = false;
    bool menuPress = false;
    bool pausePress = false;
    bool selectNextPress = false;
    bool selectPrevPress = false;
    bool selectGrenPress = false;
    bool selectWeap1Press = false;
    bool selectWeap2Press = false;
    bool selectWeap3Press = false;
    bool selectWeap4Press = false;
    bool selectWeap5Press = false;
    bool selectWeap6Press = false;
    bool selectWeap7Press = false;
    bool selectWeap8Press = false;
    bool selectWeap9Press = false;
    bool selectWeap0Press = false;
    /// Use released this frame.
    bool usePressUp = false;

    // Held.
    bool crouchHold = false;
    bool proneHold = false;
    bool sprintHold = false;
    bool zoomHold = false;
    bool leanLeftHold = false;
    bool leanRightHold = false;
    bool useHold = false;
    bool grenadeHold = false;

    // Never written here; kept for the kit pieces that look for them.
    bool jumpHold = false;
    bool toggleCameraHold = false;
    bool toggleCameraDown = false;
    bool moveHold = false;
    bool movePress = false;
    bool throwHold = false;

    // The four direction buttons.
    bool leftHold = false;
    bool rightHold = false;
    bool forwardHold = false;
    bool backHold = false;
    /// -1, 0 or 1 from the direction buttons.
    float moveXButton = 0.0f;
    float moveYButton = 0.0f;

    /// Radial dead zone of both sticks.
    float deadzone = 0.25f;
    /// The sticks after the dead zone.
    platform::Vec2 moveInput = platform::Vec2::Zero();
    platform::Vec2 lookInput = platform::Vec2::Zero();
    /// Strafe and forward: buttons plus stick.
    float moveX = 0.0f;
    float moveY = 0.0f;
    /// Look this frame, scaled to 60 frames per second.
    float lookX = 0.0f;
    float lookY = 0.0f;
    float mouseWheel = 0.0f;

    // Gamepad direction pad.
    bool xboxDpadLeftHold = false;
    bool xboxDpadRightHold = false;
    bool xboxDpadUpHold = false;
    bool xboxDpadDownHold = false;
    bool xboxDpadLeftPress = false;
    bool xboxDpadRightPress = false;
    bool xboxDpadUpPress = false;
    bool xboxDpadDownPress = false;
    /// Edge memory of the four pad directions.
    bool xbdpLstate = false;
    bool xbdpRstate = false;
    bool xbdpUstate = false;
    bool xbdpDstate = false;

    void Start() override;
    void Update() override;

    // On-screen button handlers.
    void ForwardPointerDown();
    void ForwardPointerUp();
    void BackWardPointerDown();
    void BackWardPointerUp();
    void RightPointerDown();
    void RightPointerUp();
    void LeftPointerDown();
    void LeftPointerUp();
    void fireDown();
    void fireUp();
    void FirepressDown();
    void FirepressUp();
    void sprintDown();
    void sprintUp();
    void jumppressdown();
    void reLoad();
    /// The zoom control, held: the sights stay up while it is down.
    void zoomDown();
    void zoomUp();
    /// The crouch control, tapped: crouches, and stands up again on the next tap.
    void crouchToggle();
    /// The use control, tapped: the use control held for one frame and let go on the next,
    /// which picks up what the use ray points at.
    void usePressed();
    /// The weapon-switch control, tapped: the next weapon the player carries.
    void nextWeapon();
    /// Clear `jumpPress` / `reloadPress` after `wait` seconds of real time.
    platform::Routine jumppressup(float wait);
    platform::Routine reloadcncl(float wait);

    platform::ShooterInput ShooterInputs() const override;

    /// A stick past the radial dead zone, rescaled so the edge of the zone reads as 0 and full
    /// deflection as 1.
    static platform::Vec2 ApplyDeadzone(platform::Vec2 stick, float deadzone);
    /// The look stick's signed square curve, per frame at 60 frames per second.
    static float Accelerate(float value, float smoothDeltaTime);

private:
    void ReadDpad(float axis, bool& posHold, bool& negHold, bool& posPress, bool& negPress,
                  bool& posState, bool& negState);

    // The reading runs after the UI events of its frame, so what the on-screen buttons set
    // would be written over before anything read it; these carry it into the reading.
    float buttonMoveX_ = 0.0f;
    float buttonMoveY_ = 0.0f;
    bool buttonSprint_ = false;
    bool buttonJump_ = false;
    bool buttonReload_ = false;
    bool buttonZoom_ = false;
    bool buttonZoomPress_ = false;
    bool buttonCrouch_ = false;
    bool buttonUse_ = false;
    /// The use control's tap held the control down on the last reading.
    bool buttonUseHeld_ = false;
    bool buttonNextWeapon_ = false;
};
