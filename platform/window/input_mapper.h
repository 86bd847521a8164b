#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/layout.h"

namespace platform {

class Button;
class Slider;
class UiEvents;

/// The names of the virtual controls a window feeds, so that the game sees the same inputs
/// from a desktop as from a phone's on-screen controls.
struct VirtualControls {
    std::string_view moveX = "Joystick Move X";
    std::string_view moveY = "Joystick Move Y";
    std::string_view lookX = "Joystick Look X";
    std::string_view lookY = "Joystick Look Y";
    std::string_view mouseX = "Mouse X";
    std::string_view mouseY = "Mouse Y";
    std::string_view forward = "Forward";
    std::string_view back = "Back";
    std::string_view left = "Left";
    std::string_view right = "Right";
    std::string_view fire = "Fire";
    std::string_view zoom = "Zoom";
    std::string_view reload = "Reload";
    std::string_view jump = "Jump";
    std::string_view sprint = "Sprint";
    std::string_view crouch = "Crouch";
    std::string_view grenade = "Throw Grenade";
    std::string_view use = "Use";
};

/// Turns what a window reports (keys, the mouse, fingers) into the engine's inputs.
///
/// Fingers and the mouse's left button hit the interface first, topmost first: a button under
/// the press is pressed when the touch ends on it (a held control, a `HoldButton`, presses its
/// press button as the touch lands and its release button as it ends, wherever); a slider follows
/// the touch. None of these runs here: each goes on the engine's `UiEvents` queue, which the
/// next frame delivers at its UiEvents stage, after the inputs below are in effect. A touch that
/// starts on no control drives a stick: on the left half of the screen
/// the move stick (its offset from where the touch began, a fifth of the screen's height for a
/// full push), on the right half the look pad (its movement each frame). Each finger is its own
/// touch, so one can move while another looks. A press on a control never also fires.
///
/// On a desktop, with the pointer captured for play, the mouse looks, its left button fires and
/// its right button zooms; the keys that hold controls are in `KeyControl` below, and a key
/// among a shown button's `KeyShortcut` clicks it. Every key also reaches the standard input,
/// so Escape is the phone's back key.
class InputMapper {
public:
    explicit InputMapper(Engine& engine, VirtualControls names = {});

    /// Screen positions are pixels from the top-left corner, as `layout` has them.
    void FingerDown(std::int64_t finger, Vec2 at, const UiLayout& layout);
    void FingerMove(std::int64_t finger, Vec2 at, const UiLayout& layout);
    void FingerUp(std::int64_t finger, Vec2 at, const UiLayout& layout);

    void MouseButton(int button, bool down, Vec2 at, const UiLayout& layout);
    void MouseMove(Vec2 at, Vec2 delta, const UiLayout& layout);
    /// A key going down also clicks the topmost button that `layout` shows (enabled and
    /// interactable) with the key among its `KeyShortcut`'s, through the interface queue.
    void Key(platform::Key key, bool down, const UiLayout* layout = nullptr);

    /// The player closes the advert on screen (its close control was tapped); recorded as
    /// `ads close`. False when there is none or it may not be closed yet.
    bool CloseAdvert();

    /// Whether the mouse is captured for play (relative motion, hidden pointer). While it is,
    /// mouse motion looks and its buttons fire and zoom rather than touch the interface.
    void SetPointerCaptured(bool captured);
    bool PointerCaptured() const { return captured_; }

    /// Once a frame, before it runs: the look pad's movement since the last frame becomes this
    /// frame's look, and stops when the finger rests.
    void BeginFrame(float screenHeight);

    /// Mouse movement in pixels times this is the look input.
    float mouseLookScale = 0.08f;
    /// Look pad movement in screen heights times this is the look input.
    float padLookScale = 18.0f;

    /// The virtual control a key holds, or empty.
    std::string_view KeyControl(platform::Key key) const;

    /// Told every input as the scenario line that gives it again (`click PATH`, `press NAME`,
    /// `axis NAME VALUE`, `slide PATH VALUE`, `key NAME`), in the order the game receives them:
    /// a recorded session replays headless.
    std::function<void(const std::string& line)> recorder;

private:
    enum class Role { None, Button, Hold, Slider, Move, Look };
    struct Touch {
        std::int64_t id = 0;
        Role role = Role::None;
        Handle<Button> button;
        Handle<Slider> slider;
        Vec2 start;
        Vec2 last;
        Vec2 lookDelta;
    };

    Touch* Find(std::int64_t id);
    void Begin(std::int64_t id, Vec2 at, const UiLayout& layout);
    void Move(std::int64_t id, Vec2 at, const UiLayout& layout);
    void End(std::int64_t id, Vec2 at, const UiLayout& layout);
    void SlideTo(Slider& slider, Vec2 at, const UiLayout& layout);
    // The engine's inputs, each told to the recorder.
    void PressButton(Button& button);
    void Hold(Button& touched, bool down);
    void SetButton(std::string_view name, bool down);
    void SetAxis(std::string_view name, float value);
    void Record(const std::string& line) const;
    /// The shown button `key` presses, or null.
    Button* KeyedButton(platform::Key key, const UiLayout& layout) const;

    Engine& engine_;
    UiEvents& events_;
    VirtualControls names_;
    std::vector<Touch> touches_;
    bool captured_ = false;
    /// What the captured mouse's buttons hold, known here at once: the touch layer shows a
    /// press only from the next frame, and letting the pointer go must release it all the same.
    bool mouseFire_ = false;
    bool mouseZoom_ = false;
    Vec2 mouseLook_;
    /// Keys held now that hold a virtual control: two keys on one control (W and the up arrow)
    /// let it go only when the last of them is released.
    std::vector<platform::Key> heldKeys_;
    /// Look pad movement of fingers lifted since the last frame, still to be looked.
    Vec2 liftedLook_;
    float screenHeight_ = 720.0f;
};

}  // namespace platform
