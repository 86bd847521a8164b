#pragma once

// The input module: keys, mouse buttons, axes and the cursor (here), and the touch layer's virtual
// buttons and axes by name (touch_input.h). It owns the state the game reads each frame and when a
// change goes into effect. It never reads a device: the window, a test or a scenario line feeds it.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/engine.h"

namespace platform {

/// Keys of a keyboard, and the mouse buttons, which buttons bind like keys. Escape is also the
/// phone's back key.
enum class Key {
    Escape, Return, Space, Tab, Backspace,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Mouse0, Mouse1, Mouse2,
};

/// The key's name as the scenario `key` command writes it ("Escape", "A", "Alpha1", "Mouse0").
std::string_view KeyName(Key key);
/// The key of that name; "Back" is accepted for Escape.
std::optional<Key> KeyFromName(std::string_view name);

enum class CursorLockMode { None, Locked, Confined };

/// How a smoothed axis follows its raw value, in units per second of real time (menus read
/// axes while the game is paused).
struct AxisSmoothing {
    /// Speed towards a raw value that is not zero.
    float sensitivity = 3.0f;
    /// Speed back to zero once the raw value is zero.
    float gravity = 3.0f;
    /// Raw values smaller than this count as zero.
    float dead = 0.001f;
    /// Jump to zero first when the raw value points the other way, so a reversal is crisp.
    bool snap = true;
};

/// The largest size an axis value takes, in the input system and the touch layer alike. A
/// pointer or look-pad delta of a whole screen's width in one frame stays well under it, so no
/// real input meets it; a larger value (a broken driver, a wild scenario line) is held here, so
/// that nothing the look or the movement makes of it can grow to an infinity or a NaN.
inline constexpr float kAxisLimit = 1000.0f;

/// `value` held within [-limit, limit]; a value that is not a number is 0.
float LimitAxisValue(float value, float limit);

/// One step of a smoothed axis: `current` moved towards `raw` over `deltaTime` seconds.
float SmoothAxis(float current, float raw, float deltaTime, const AxisSmoothing& smoothing);

/// Held, went-down and went-up state of one key or button. The "this frame" flags are stamped
/// with the frame in which they went into effect, so they read true for exactly that frame,
/// fixed steps of the next frame included.
struct PressState {
    bool held = false;
    long long downFrame = -1;
    long long upFrame = -1;

    /// Returns whether anything changed.
    bool Press(long long frame);
    bool Release(long long frame);
};

/// The standard input axes, buttons and keys, and the cursor.
///
/// Axes (GetAxis smoothed, GetAxisRaw as fed):
/// - "Horizontal" (Left/Right arrows, A/D), "Vertical" (Down/Up arrows, S/W): keys give -1, 0
///   or 1, a fed value adds to that, clamped to [-1, 1]; smoothed with sensitivity 3 and gravity
///   3 per second and snap, so a held key reaches 1 in a third of a second (20 frames at 60 fps).
/// - "Mouse X", "Mouse Y", "Mouse ScrollWheel": movement since the last frame; a fed value lasts
///   one frame, and the smoothed value equals the raw one.
/// Buttons: "Fire1" (LeftControl, Mouse0), "Fire2" (LeftAlt, Mouse1), "Fire3" (LeftShift,
/// Mouse2), "Jump" (Space), "Crouch" (C), "Submit" (Return), "Cancel" (Escape). A button is held
/// while a press fed to it or any of its keys is held.
///
/// Feeding (a window, tests, scenarios): every Queue... call goes into effect at the next frame's
/// `FrameStage::Input`, in the order queued. A press and a release queued for the same frame both
/// show: went down and went up are true in that frame and held is false afterwards. Reading or
/// feeding a name that is not one of the above is an error line (once per name) and reads as zero.
class Input : public EngineService {
public:
    explicit Input(Engine& engine);

    float GetAxis(std::string_view name);
    float GetAxisRaw(std::string_view name);
    bool GetButton(std::string_view name);
    bool GetButtonDown(std::string_view name);
    bool GetButtonUp(std::string_view name);
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;

    void QueueKeyPress(Key key);
    void QueueKeyRelease(Key key);
    /// A press and a release together, as the scenario `key NAME` command gives.
    void QueueKeyTap(Key key);
    void QueueButtonPress(std::string_view name);
    void QueueButtonRelease(std::string_view name);
    /// Sets the fed raw value of an axis (a stick held, or one frame of mouse movement).
    void QueueAxis(std::string_view name, float value);

    CursorLockMode cursorLockState = CursorLockMode::None;
    bool cursorVisible = true;

private:
    enum class AxisKind { Keys, Movement };
    struct Axis {
        std::string name;
        AxisKind kind;
        std::vector<Key> negative;
        std::vector<Key> positive;
        AxisSmoothing smoothing;
        float fed = 0.0f;
        float raw = 0.0f;
        float smoothed = 0.0f;
    };
    struct Button {
        std::string name;
        std::vector<Key> keys;
        bool fedHeld = false;
        PressState state{};
    };
    struct Event {
        enum class Kind { KeyPress, KeyRelease, ButtonPress, ButtonRelease, Axis } kind;
        Key key = Key::Escape;
        std::size_t index = 0;
        float value = 0.0f;
    };

    void ApplyQueued();
    Axis* FindAxis(std::string_view name);
    Button* FindButton(std::string_view name);
    void ReportUnknown(std::string_view what, std::string_view name);
    bool ButtonKeysHeld(const Button& button) const;
    long long Frame() const;

    Engine& engine_;
    std::vector<Axis> axes_;
    std::vector<Button> buttons_;
    std::unordered_map<Key, PressState> keys_;
    std::vector<Event> queue_;
    std::unordered_set<std::string> reported_;
};

}  // namespace platform
