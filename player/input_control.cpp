/*
 * Turns touch, stick, trigger and mouse state into the plain input fields once per frame. `Update`
 * does the reading, and `ShooterInputs` copies part of the result into the shooter kit's own
 * struct. The on-screen handlers run outside that reading and leave their state in the `button...`
 * members, which `Update` merges in. Held controls stay set there until their release handler
 * runs, while taps are spent by the reading that uses them. Most fields are rewritten by each full
 * reading; `fireHold` is the exception, as a reading can raise it but not lower it.
 */
#include "player/input_control.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/touch_input.h"
#include "platform/store/prefs_store.h"
#include "state/control_names.h"
#include "state/saved_keys.h"
#include "player/fps_player.h"

using namespace platform;
namespace names = control_names;

namespace {

/// A trigger counts as pulled only past this.
constexpr float kTriggerThreshold = 0.1f;
// Real-time delays after which the coroutines started by the jump and reload taps clear the press
// fields.
constexpr float kJumpPressSeconds = 1.0f;
constexpr float kReloadPressSeconds = 0.9f;
/// The look sensitivity before the pause slider first saves one. The slider itself shows 0.8
/// then; the look turns at the full factor until the player moves it.
constexpr float kUnsetSensitivity = 1.0f;
/// The pause slider's reach (ten steps of 0.2): a saved factor past it, or not a number, came
/// from somewhere else and would fling the view.
constexpr float kMaxSensitivity = 2.0f;

float SavedSensitivity() {
    const float saved = Prefs().GetFloat(keys::slidervalue, kUnsetSensitivity);
    // Tested before the clamp because every comparison with NaN is false, so `std::clamp` would
    // hand it straight back.
    if (std::isnan(saved)) return kUnsetSensitivity;
    // A saved 3.0 becomes 2.0; a negative value becomes 0, which stops the look but never inverts
    // it.
    return std::clamp(saved, 0.0f, kMaxSensitivity);
}

TouchInput& Touch() {
    return Engine::Current().Get<TouchInput>();
}

// Opposite directions held together cancel to 0.
float ButtonAxis(bool negative, bool positive) {
    if (positive && !negative) return 1.0f;
    if (negative && !positive) return -1.0f;
    return 0.0f;
}

}  // namespace

// Binds the handlers to the strings they are called by. `jumppressup` and `reloadcncl` are also
// started by string further down, so a renamed entry has to change in both places.
void InputControl::DeclareOperations(OperationTable& table) {
    table.Add("ForwardPointerDown", &InputControl::ForwardPointerDown);
    table.Add("ForwardPointerUp", &InputControl::ForwardPointerUp);
    table.Add("BackWardPointerDown", &InputControl::BackWardPointerDown);
    table.Add("BackWardPointerUp", &InputControl::BackWardPointerUp);
    table.Add("RightPointerDown", &InputControl::RightPointerDown);
    table.Add("RightPointerUp", &InputControl::RightPointerUp);
    table.Add("LeftPointerDown", &InputControl::LeftPointerDown);
    table.Add("LeftPointerUp", &InputControl::LeftPointerUp);
    table.Add("fireDown", &InputControl::fireDown);
    table.Add("fireUp", &InputControl::fireUp);
    table.Add("FirepressDown", &InputControl::FirepressDown);
    table.Add("FirepressUp", &InputControl::FirepressUp);
    table.Add("sprintDown", &InputControl::sprintDown);
    table.Add("sprintUp", &InputControl::sprintUp);
    table.Add("jumppressdown", &InputControl::jumppressdown);
    table.Add("reLoad", &InputControl::reLoad);
    table.Add("jumppressup", &InputControl::jumppressup);
    table.Add("reloadcncl", &InputControl::reloadcncl);
    table.Add("zoomDown", &InputControl::zoomDown);
    table.Add("zoomUp", &InputControl::zoomUp);
    table.Add("crouchToggle", &InputControl::crouchToggle);
    table.Add("usePressed", &InputControl::usePressed);
    table.Add("nextWeapon", &InputControl::nextWeapon);
}

// The test is on the stick's length, not on each axis, so direction is kept: (0.2, 0.2) passes a
// zone of 0.25 because its length is about 0.28. With that zone a length of 0.625 comes out as
// (0.625 - 0.25) / 0.75 = 0.5. Lengths above 1 are not capped, and `deadzone` has to stay below 1
// or the division breaks down.
Vec2 InputControl::ApplyDeadzone(Vec2 stick, float deadzone) {
    const float length = stick.Magnitude();
    if (length < deadzone) return Vec2::Zero();
    const Vec2 unit = stick.Normalized();
    const float scale = (length - deadzone) / (1.0f - deadzone);
    return {unit.x * scale, unit.y * scale};
}

// The constants 0.25 and 4 cancel, leaving value * |value| * 60 * frame time; the absolute value
// keeps the sign. At 60 frames per second 0.5 gives 0.25 and -0.5 gives -0.25. At 30 frames per
// second each is doubled, so the turn per second stays the same.
float InputControl::Accelerate(float value, float smoothDeltaTime) {
    return value * 0.25f * (std::fabs(value) * 4.0f) * smoothDeltaTime * 60.0f;
}

void InputControl::Start() {
    FPSPlayerComponent = GetComponent<FPSPlayer>();
    // The sticks and triggers go one full push either way; the look pad and the pointer are
    // deltas and keep the touch layer's wider limit.
    TouchInput& touch = Touch();
    for (const std::string_view stick : {names::MoveX, names::MoveY, names::RightTrigger,
                                         names::LeftTrigger, names::DpadX, names::DpadY}) {
        touch.LimitAxis(stick, 1.0f);
    }
}

void InputControl::ReadDpad(float axis, bool& posHold, bool& negHold, bool& posPress,
                            bool& negPress, bool& posState, bool& negState) {
    if (axis > 0.0f) {
        posHold = true;
        negHold = false;
        negState = false;
        // The press is worked out before the memory is set, so it is true on the first frame of a
        // push and false while the push lasts. Clearing the opposite side's memory above lets a
        // direct flip from one side to the other count as a new press.
        posPress = !posState;
        posState = true;
    } else if (axis < 0.0f) {
        negHold = true;
        posHold = false;
        posState = false;
        negPress = !negState;
        negState = true;
    } else {
        posHold = negHold = false;
        posPress = negPress = false;
        // Back at centre, both directions are re-armed for the next push.
        posState = negState = false;
    }
}

void InputControl::Update() {
    FPSPlayer* player = FPSPlayerComponent.Get();
    // Without a player, or during a restart, nothing is read: `fireHold` is dropped, the other
    // fields keep their last values and pending taps wait for the next full reading.
    if (!player || player->restarting) {
        fireHold = false;
        return;
    }
    TouchInput& touch = Touch();

    leftHold = touch.GetButton(names::Left);
    rightHold = touch.GetButton(names::Right);
    forwardHold = touch.GetButton(names::Forward);
    backHold = touch.GetButton(names::Back);

    // Raised again on every reading, because the latch is released between frames while the finger
    // is still down.
    if (fireHoldButton) fireHold = true;

    moveXButton = ButtonAxis(leftHold, rightHold);
    moveYButton = ButtonAxis(backHold, forwardHold);

    moveInput = ApplyDeadzone({touch.GetAxis(names::MoveX), touch.GetAxis(names::MoveY)},
                              deadzone);
    // The look pad's drag and the mouse are scaled by the saved look sensitivity, read every
    // frame so a change on the pause panel holds as soon as play goes on.
    const float sensitivity = SavedSensitivity();
    lookInput = ApplyDeadzone({touch.GetAxis(names::LookX) * sensitivity,
                               touch.GetAxis(names::LookY) * sensitivity},
                              deadzone);

    // Button and stick add up, so the sum can reach 2 or -2; `ShooterInputs` clamps it, direct
    // readers of the fields see it unclamped.
    moveX = moveXButton + moveInput.x;
    moveY = moveYButton + moveInput.y;
    // A held on-screen direction replaces the sum instead of adding to it; 0 means none is held.
    if (buttonMoveX_ != 0.0f) moveX = buttonMoveX_;
    if (buttonMoveY_ != 0.0f) moveY = buttonMoveY_;

    const float smoothDelta = GameTime().smoothDeltaTime;
    // The mouse delta is used linearly, with neither dead zone nor curve, and is not multiplied by
    // time because it already covers one frame's movement. Only the look pad goes through
    // `Accelerate`.
    lookX = touch.GetAxisRaw(names::MouseX) * sensitivity + Accelerate(lookInput.x, smoothDelta);
    lookY = touch.GetAxisRaw(names::MouseY) * sensitivity + Accelerate(lookInput.y, smoothDelta);

    if (touch.GetAxisRaw(names::RightTrigger) > kTriggerThreshold || touch.GetButton(names::Fire)) {
        fireHold = true;
    }
    // Assigned outright, unlike `fireHold`, so the sights drop on the first reading with no source
    // held.
    zoomHold = touch.GetAxisRaw(names::LeftTrigger) > kTriggerThreshold ||
               touch.GetButton(names::Zoom) || buttonZoom_;

    ReadDpad(touch.GetAxis(names::DpadX), xboxDpadRightHold, xboxDpadLeftHold, xboxDpadRightPress,
             xboxDpadLeftPress, xbdpRstate, xbdpLstate);
    ReadDpad(touch.GetAxis(names::DpadY), xboxDpadUpHold, xboxDpadDownHold, xboxDpadUpPress,
             xboxDpadDownPress, xbdpUstate, xbdpDstate);

    mouseWheel = touch.GetAxis(names::MouseScrollWheel);

    firePress = touch.GetButtonDown(names::Fire);
    // `std::exchange` takes the tap and clears it in one step, so the tap doesn't repeat on later
    // readings.
    zoomPress = touch.GetButtonDown(names::Zoom) || std::exchange(buttonZoomPress_, false);
    reloadPress = touch.GetButtonDown(names::Reload) || std::exchange(buttonReload_, false);
    fireModePress = touch.GetButtonDown(names::FireMode);
    jumpPress = touch.GetButtonDown(names::Jump) || std::exchange(buttonJump_, false);
    // The on-screen toggle is combined with the button, so letting go of the button doesn't stand
    // the player up while the toggle is on.
    crouchHold = touch.GetButton(names::Crouch) || buttonCrouch_;
    proneHold = touch.GetButton(names::Prone);
    sprintHold = touch.GetButton(names::Sprint) || buttonSprint_;
    leanLeftHold = touch.GetButton(names::LeanLeft);
    leanRightHold = touch.GetButton(names::LeanRight);
    // The soldier picks up on a short hold let go, so a tap of the on-screen use control is
    // held for its one frame and let go on the next; a press alone would pick up nothing.
    const bool useTapped = std::exchange(buttonUse_, false);
    // Reads `buttonUseHeld_` from the previous reading, so it must come before the assignment
    // below. For one tap, the first reading gives press and hold, the second gives only the
    // release, and the third gives nothing.
    usePressUp = touch.GetButtonUp(names::Use) || (buttonUseHeld_ && !useTapped);
    buttonUseHeld_ = useTapped;
    useHold = touch.GetButton(names::Use) || useTapped;
    usePress = touch.GetButtonDown(names::Use) || useTapped;
    grenadeHold = touch.GetButton(names::ThrowGrenade);
    meleePress = touch.GetButtonDown(names::MeleeAttack);
    flashlightPress = touch.GetButtonDown(names::ToggleFlashlight);
    holsterPress = touch.GetButtonDown(names::HolsterWeapon);
    dropPress = touch.GetButtonDown(names::DropWeapon);
    bulletTimePress = touch.GetButtonDown(names::BulletTime);
    deadzonePress = touch.GetButtonDown(names::ToggleDeadzoneAiming);
    helpPress = touch.GetButtonDown(names::Help);
    menuPress = touch.GetButtonDown(names::MainMenu);
    pausePress = touch.GetButtonDown(names::Pause);
    selectNextPress =
        touch.GetButtonDown(names::SelectNextWeapon) || std::exchange(buttonNextWeapon_, false);
    selectPrevPress = touch.GetButtonDown(names::SelectPreviousWeapon);
    selectGrenPress = touch.GetButtonDown(names::SelectNextGrenade);
    bool* const numbered[] = {&selectWeap1Press, &selectWeap2Press, &selectWeap3Press,
                              &selectWeap4Press, &selectWeap5Press, &selectWeap6Press,
                              &selectWeap7Press, &selectWeap8Press, &selectWeap9Press};
    // Names are indexed by digit while the array starts at weapon 1, hence the + 1; digit 0 is
    // read separately below.
    for (int i = 0; i < 9; ++i) {
        *numbered[i] = touch.GetButtonDown(names::SelectWeapon[static_cast<std::size_t>(i) + 1]);
    }
    selectWeap0Press = touch.GetButtonDown(names::SelectWeapon[0]);
}

void InputControl::ForwardPointerDown() {
    // Sets the field for anyone reading it before the next `Update`, and the carrier so that
    // `Update` keeps it. Forward and back share one carrier, so the latest event decides.
    moveY = buttonMoveY_ = 1.0f;
}

void InputControl::ForwardPointerUp() {
    moveY = buttonMoveY_ = 0.0f;
}

void InputControl::BackWardPointerDown() {
    moveY = buttonMoveY_ = -1.0f;
}

void InputControl::BackWardPointerUp() {
    moveY = buttonMoveY_ = 0.0f;
}

void InputControl::RightPointerDown() {
    moveX = buttonMoveX_ = 1.0f;
}

void InputControl::RightPointerUp() {
    moveX = buttonMoveX_ = 0.0f;
}

void InputControl::LeftPointerDown() {
    moveX = buttonMoveX_ = -1.0f;
}

void InputControl::LeftPointerUp() {
    moveX = buttonMoveX_ = 0.0f;
}

void InputControl::fireDown() {
    fireHoldButton = true;
}

void InputControl::fireUp() {
    // Only stops the re-raising; a `fireHold` already latched is left for the player's pass to
    // release.
    fireHoldButton = false;
}

void InputControl::FirepressDown() {
    // Raises the latch once, without the repeat on each reading that `fireDown` brings.
    fireHold = true;
}

void InputControl::FirepressUp() {
    fireHold = false;
}

void InputControl::sprintDown() {
    sprintHold = buttonSprint_ = true;
}

void InputControl::sprintUp() {
    sprintHold = buttonSprint_ = false;
}

void InputControl::jumppressdown() {
    jumpPress = buttonJump_ = true;
    StartCoroutine("jumppressup", kJumpPressSeconds);
}

void InputControl::reLoad() {
    reloadPress = buttonReload_ = true;
    StartCoroutine("reloadcncl", kReloadPressSeconds);
}

void InputControl::zoomDown() {
    // Two flags: one lasts until `zoomUp`, the other gives a single `zoomPress`. `zoomUp` leaves
    // the second alone, so a tap that starts and ends between two readings still registers as a
    // press.
    buttonZoom_ = buttonZoomPress_ = true;
}

void InputControl::zoomUp() {
    buttonZoom_ = false;
}

void InputControl::crouchToggle() {
    buttonCrouch_ = !buttonCrouch_;
}

void InputControl::usePressed() {
    buttonUse_ = true;
}

void InputControl::nextWeapon() {
    buttonNextWeapon_ = true;
}

Routine InputControl::jumppressup(float wait) {
    // Waits in real time, so a slowed or stopped game clock doesn't delay it. Normally a later
    // reading has already overwritten the press; this clears it when `Update` is returning early.
    co_await WaitForSecondsRealtime{wait};
    jumpPress = false;
}

Routine InputControl::reloadcncl(float wait) {
    co_await WaitForSecondsRealtime{wait};
    reloadPress = false;
}

// Builds a fresh snapshot from the fields without changing them, so it can be called repeatedly
// within a frame. Movement is clamped to one full push, while look values pass unclamped because
// they are per-frame amounts.
ShooterInput InputControl::ShooterInputs() const {
    ShooterInput in;
    in.moveX = std::clamp(moveX, -1.0f, 1.0f);
    in.moveY = std::clamp(moveY, -1.0f, 1.0f);
    in.lookX = lookX;
    in.lookY = lookY;
    in.fireHold = fireHold;
    in.firePress = firePress;
    in.reloadPress = reloadPress;
    in.jumpPress = jumpPress;
    in.crouchHold = crouchHold;
    in.proneHold = proneHold;
    in.sprintHold = sprintHold;
    in.zoomHold = zoomHold;
    in.meleePress = meleePress;
    in.grenadeHold = grenadeHold;
    in.deadzonePress = deadzonePress;
    in.selectNextPress = selectNextPress;
    in.selectPrevPress = selectPrevPress;
    in.selectGrenPress = selectGrenPress;
    // Ordered by digit, with 0 first, so index i matches weapon key i. The kit's array may not be
    // longer than these ten entries, since its size drives the loop.
    const bool numbered[] = {selectWeap0Press, selectWeap1Press, selectWeap2Press, selectWeap3Press,
                             selectWeap4Press, selectWeap5Press, selectWeap6Press, selectWeap7Press,
                             selectWeap8Press, selectWeap9Press};
    for (std::size_t i = 0; i < in.selectWeapPress.size(); ++i) in.selectWeapPress[i] = numbered[i];
    return in;
}
