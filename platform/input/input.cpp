/*
 * Turns queued input events into the key, button and axis state that the game reads. The Queue...
 * calls only append events; ApplyQueued, hooked to the engine's input stage, drains them in order,
 * updates the press states and then works out every axis from the keys held and the values fed.
 * The getters read that stored state, and the down and up queries compare a stamped frame number
 * with the current one, so no flag has to be cleared between frames.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "platform/base/math.h"

namespace platform {
namespace {

// In the order of Key.
constexpr std::string_view kKeyNames[] = {
    "Escape", "Return", "Space", "Tab", "Backspace",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
    "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Mouse0", "Mouse1", "Mouse2",
};
// Checks the count only, and only while Mouse2 stays the last enumerator. Two names in the wrong
// order would still compile and map keys wrongly.
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Mouse2) + 1,
              "every key needs a name");

}  // namespace

std::string_view KeyName(Key key) {
    const auto index = static_cast<std::size_t>(key);
    // A value cast from outside the enum gives an empty name, not a read past the table.
    return index < std::size(kKeyNames) ? kKeyNames[index] : std::string_view{};
}

std::optional<Key> KeyFromName(std::string_view name) {
    // One way only: KeyName gives "Escape" for this key, never "Back".
    if (name == "Back") return Key::Escape;
    for (std::size_t i = 0; i < std::size(kKeyNames); ++i) {
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    }
    return std::nullopt;
}

float LimitAxisValue(float value, float limit) {
    // Tested first because std::clamp would hand a NaN back: both of its comparisons are false for
    // one.
    if (std::isnan(value)) return 0.0f;
    return std::clamp(value, -limit, limit);
}

// Moves at a limited speed and never jumps to the target. With the default 3 per second and a step
// of 0.02 s, a value of 0.5 falls to 0.44 once raw is 0; with raw at -1 the snap drops it to 0
// first and the same step ends at -0.06.
float SmoothAxis(float current, float raw, float deltaTime, const AxisSmoothing& smoothing) {
    if (std::fabs(raw) < smoothing.dead) {
        return mathf::MoveTowards(current, 0.0f, smoothing.gravity * deltaTime);
    }
    if (smoothing.snap && current * raw < 0.0f) current = 0.0f;
    return mathf::MoveTowards(current, raw, smoothing.sensitivity * deltaTime);
}

// A repeated press while held changes nothing, so downFrame keeps the frame of the first one and
// "went down" does not fire again. upFrame is left alone, which lets a press and a release in one
// frame both show.
bool PressState::Press(long long frame) {
    if (held) return false;
    held = true;
    downFrame = frame;
    return true;
}

bool PressState::Release(long long frame) {
    if (!held) return false;
    held = false;
    upFrame = frame;
    return true;
}

// Fills the axis and button tables, which nothing changes in size later; queued events rely on
// that, since they store positions in them. The hook captures this, so the object must stay at its
// address for as long as the engine may run the hook.
Input::Input(Engine& engine) : engine_(engine) {
    const AxisSmoothing keys{};
    axes_.push_back({"Horizontal", AxisKind::Keys, {Key::LeftArrow, Key::A},
                     {Key::RightArrow, Key::D}, keys});
    axes_.push_back({"Vertical", AxisKind::Keys, {Key::DownArrow, Key::S},
                     {Key::UpArrow, Key::W}, keys});
    for (std::string_view name : {"Mouse X", "Mouse Y", "Mouse ScrollWheel"}) {
        axes_.push_back({std::string(name), AxisKind::Movement, {}, {}, keys});
    }
    buttons_.push_back({"Fire1", {Key::LeftControl, Key::Mouse0}});
    buttons_.push_back({"Fire2", {Key::LeftAlt, Key::Mouse1}});
    buttons_.push_back({"Fire3", {Key::LeftShift, Key::Mouse2}});
    buttons_.push_back({"Jump", {Key::Space}});
    buttons_.push_back({"Crouch", {Key::C}});
    buttons_.push_back({"Submit", {Key::Return}});
    buttons_.push_back({"Cancel", {Key::Escape}});
    engine.AddFrameHook(FrameStage::Input, [this] { ApplyQueued(); });
}

long long Input::Frame() const { return engine_.time.frameCount; }

float Input::GetAxis(std::string_view name) {
    const Axis* axis = FindAxis(name);
    if (!axis) ReportUnknown("axis", name);
    return axis ? axis->smoothed : 0.0f;
}

float Input::GetAxisRaw(std::string_view name) {
    const Axis* axis = FindAxis(name);
    if (!axis) ReportUnknown("axis", name);
    return axis ? axis->raw : 0.0f;
}

bool Input::GetButton(std::string_view name) {
    const Button* button = FindButton(name);
    if (!button) ReportUnknown("button", name);
    return button && button->state.held;
}

bool Input::GetButtonDown(std::string_view name) {
    const Button* button = FindButton(name);
    if (!button) ReportUnknown("button", name);
    // The stamp starts at -1, which no frame of a count rising from 0 can equal, so an untouched
    // button never reads as just pressed.
    return button && button->state.downFrame == Frame();
}

bool Input::GetButtonUp(std::string_view name) {
    const Button* button = FindButton(name);
    if (!button) ReportUnknown("button", name);
    return button && button->state.upFrame == Frame();
}

bool Input::GetKey(Key key) const {
    // A key gets an entry with its first event; until then it reads as up.
    const auto it = keys_.find(key);
    return it != keys_.end() && it->second.held;
}

bool Input::GetKeyDown(Key key) const {
    const auto it = keys_.find(key);
    return it != keys_.end() && it->second.downFrame == Frame();
}

bool Input::GetKeyUp(Key key) const {
    const auto it = keys_.find(key);
    return it != keys_.end() && it->second.upFrame == Frame();
}

void Input::QueueKeyPress(Key key) { queue_.push_back({Event::Kind::KeyPress, key}); }

void Input::QueueKeyRelease(Key key) { queue_.push_back({Event::Kind::KeyRelease, key}); }

void Input::QueueKeyTap(Key key) {
    QueueKeyPress(key);
    QueueKeyRelease(key);
}

void Input::QueueButtonPress(std::string_view name) {
    if (Button* button = FindButton(name)) {
        const auto index = static_cast<std::size_t>(button - buttons_.data());
        // The key here is a filler: button events are applied by index alone.
        queue_.push_back({Event::Kind::ButtonPress, Key::Escape, index});
    } else {
        ReportUnknown("button", name);
    }
}

void Input::QueueButtonRelease(std::string_view name) {
    if (Button* button = FindButton(name)) {
        const auto index = static_cast<std::size_t>(button - buttons_.data());
        queue_.push_back({Event::Kind::ButtonRelease, Key::Escape, index});
    } else {
        ReportUnknown("button", name);
    }
}

void Input::QueueAxis(std::string_view name, float value) {
    // Refused before the name is looked up, so a bad value on an unknown axis is reported as a bad
    // value. This error is logged each time, unlike the one for an unknown name.
    if (!std::isfinite(value)) {
        engine_.log.Error("Input: axis \"" + std::string(name) +
                          "\" fed a value that is not a number");
        return;
    }
    if (Axis* axis = FindAxis(name)) {
        const auto index = static_cast<std::size_t>(axis - axes_.data());
        // A key axis is a stick, within one push either way; a movement axis is a delta.
        const float limit = axis->kind == AxisKind::Keys ? 1.0f : kAxisLimit;
        if (std::fabs(value) > limit) {
            engine_.log.Warning("Input: axis \"" + std::string(name) + "\" fed " +
                                std::to_string(value) + ", held at " + std::to_string(limit));
            value = LimitAxisValue(value, limit);
        }
        queue_.push_back({Event::Kind::Axis, Key::Escape, index, value});
    } else {
        ReportUnknown("axis", name);
    }
}

// Reads the key states, so a key event has to be stored in keys_ before its buttons are settled.
bool Input::ButtonKeysHeld(const Button& button) const {
    return std::any_of(button.keys.begin(), button.keys.end(),
                       [this](Key key) { return GetKey(key); });
}

void Input::ApplyQueued() {
    const long long frame = Frame();
    for (Axis& axis : axes_) {
        // Movement lasts one frame and is cleared before new events arrive. The fed value of a key
        // axis stays until another replaces it, as for a stick held over.
        if (axis.kind == AxisKind::Movement) axis.fed = 0.0f;
    }
    // Each event settles the buttons it touches before the next one, so a tap queued within
    // one frame shows as both a press and a release.
    const auto settle = [frame](Button& button, bool keysHeld) {
        if (button.fedHeld || keysHeld) {
            button.state.Press(frame);
        } else {
            button.state.Release(frame);
        }
    };
    // Swapping the queue out leaves it empty for the next frame, so no event is applied twice.
    for (const Event& event : std::exchange(queue_, {})) {
        switch (event.kind) {
            case Event::Kind::KeyPress:
            case Event::Kind::KeyRelease: {
                PressState& key = keys_[event.key];
                if (event.kind == Event::Kind::KeyPress) {
                    key.Press(frame);
                } else {
                    key.Release(frame);
                }
                for (Button& button : buttons_) {
                    if (std::find(button.keys.begin(), button.keys.end(), event.key) !=
                        button.keys.end()) {
                        // Looks at all the button's keys, not just this one: with LeftControl and
                        // Mouse0 both down, letting go of Mouse0 keeps "Fire1" held and stamps no
                        // release.
                        settle(button, ButtonKeysHeld(button));
                    }
                }
                break;
            }
            case Event::Kind::ButtonPress:
            case Event::Kind::ButtonRelease: {
                Button& button = buttons_[event.index];
                // Kept apart from the keys, so ending a fed press on "Jump" while Space is down
                // leaves the button held.
                button.fedHeld = event.kind == Event::Kind::ButtonPress;
                settle(button, ButtonKeysHeld(button));
                break;
            }
            case Event::Kind::Axis:
                // Values queued for one axis in the same frame are not summed; the last one
                // stands.
                axes_[event.index].fed = event.value;
                break;
        }
    }
    // Scaled time would be 0 in a pause and leave the smoothed values stuck.
    const float dt = engine_.time.unscaledDeltaTime;
    for (Axis& axis : axes_) {
        if (axis.kind == AxisKind::Movement) {
            axis.raw = axis.fed;
            axis.smoothed = axis.raw;
            continue;
        }
        const auto anyHeld = [this](const std::vector<Key>& keys) {
            return std::any_of(keys.begin(), keys.end(), [this](Key key) { return GetKey(key); });
        };
        // Opposite keys cancel: A and D together give 0, and D with a fed -0.4 gives 0.6. The keys
        // are read after all events, so one tapped within a single frame is already up and adds
        // nothing here, though its button still shows the press.
        const float fromKeys = (anyHeld(axis.positive) ? 1.0f : 0.0f) -
                               (anyHeld(axis.negative) ? 1.0f : 0.0f);
        axis.raw = mathf::Clamp(fromKeys + axis.fed, -1.0f, 1.0f);
        axis.smoothed = SmoothAxis(axis.smoothed, axis.raw, dt, axis.smoothing);
    }
}

Input::Axis* Input::FindAxis(std::string_view name) {
    for (Axis& axis : axes_) {
        if (axis.name == name) return &axis;
    }
    return nullptr;
}

Input::Button* Input::FindButton(std::string_view name) {
    for (Button& button : buttons_) {
        if (button.name == name) return &button;
    }
    return nullptr;
}

void Input::ReportUnknown(std::string_view what, std::string_view name) {
    // The kind is part of the entry, so a name missing both as an axis and as a button is reported
    // once for each.
    std::string key = std::string(what) + ":" + std::string(name);
    if (!reported_.insert(key).second) return;
    engine_.log.Error("Input: no " + std::string(what) + " named \"" + std::string(name) + "\"");
}

}  // namespace platform
