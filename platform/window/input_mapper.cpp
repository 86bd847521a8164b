/*
 * Turns fingers, mouse and keys into what the game reads: axes and buttons on TouchInput, clicks,
 * holds and slides on UiEvents, and key presses on Input. Begin gives a touch its role by what
 * lies under it, and Move and End act on that role until the lift. Look motion from touches and
 * from a captured mouse is only summed as it arrives; BeginFrame turns the sums into axes and
 * clears them, so it has to run each frame. Along the way the changes are passed as lines of text
 * to the recorder, when one is set, in the order a replay needs.
 */
#include "platform/window/input_mapper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "platform/ads/ads.h"
#include "platform/input/touch_input.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_events.h"
#include "platform/window/key_shortcut.h"

namespace platform {
namespace {

/// The mouse's left button acts as a finger of its own.
constexpr std::int64_t kMouseFinger = -1;
/// A full push of the move stick, in screen heights from where the touch began.
constexpr float kStickReach = 0.2f;

// A quote or backslash inside gets a backslash before it, so the text cannot end the quoted string
// early.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

/// A float written so that reading it back gives the same float.
std::string Number(float value) {
    std::array<char, 32> buffer{};
    // Nine significant digits are enough to bring back a 32-bit float exactly. A negative result
    // from snprintf becomes an empty string.
    const int n = std::snprintf(buffer.data(), buffer.size(), "%.9g", static_cast<double>(value));
    return std::string(buffer.data(), static_cast<std::size_t>(std::max(n, 0)));
}

}  // namespace

InputMapper::InputMapper(Engine& engine, VirtualControls names)
    : engine_(engine), events_(engine.Get<UiEvents>()), names_(names) {
    touches_.reserve(10);
    heldKeys_.reserve(16);
}

// The pointer goes into touches_, so it holds only until a touch is added or removed.
InputMapper::Touch* InputMapper::Find(std::int64_t id) {
    for (Touch& touch : touches_)
        if (touch.id == id) return &touch;
    return nullptr;
}

void InputMapper::FingerDown(std::int64_t finger, Vec2 at, const UiLayout& layout) {
    Begin(finger, at, layout);
}
void InputMapper::FingerMove(std::int64_t finger, Vec2 at, const UiLayout& layout) {
    Move(finger, at, layout);
}
void InputMapper::FingerUp(std::int64_t finger, Vec2 at, const UiLayout& layout) {
    End(finger, at, layout);
}

void InputMapper::Begin(std::int64_t id, Vec2 at, const UiLayout& layout) {
    // A second down for an id whose lift never came ends the old touch first: ids stay unique, and
    // a control it held is let go.
    if (Find(id)) End(id, at, layout);
    screenHeight_ = layout.ScreenHeight();
    Touch touch;
    touch.id = id;
    touch.start = touch.last = at;
    Slider* slider = nullptr;
    bool covered = false;
    if (Button* button = layout.ButtonAt(at, &slider, &covered)) {
        // A control with a held part goes down at once and up at the lift; a plain button waits
        // for End to click.
        if (HeldPart(*button, true)) {
            touch.role = Role::Hold;
            touch.button = button;
            Hold(*button, true);
        } else {
            touch.role = Role::Button;
            touch.button = button;
        }
    } else if (slider) {
        touch.role = Role::Slider;
        touch.slider = slider;
        SlideTo(*slider, at, layout);
    } else if (!covered) {
        // On a screen 1000 wide, x 499 steers the move stick and x 500 looks around.
        touch.role = at.x < layout.ScreenWidth() * 0.5f ? Role::Move : Role::Look;
    }  // else a touch on a panel's empty part, which neither moves nor looks
    touches_.push_back(touch);
}

void InputMapper::Move(std::int64_t id, Vec2 at, const UiLayout& layout) {
    Touch* touch = Find(id);
    if (!touch) return;
    switch (touch->role) {
        case Role::Move: {
            // On a screen 1000 high a full push is 200 from the start, so a drag of 100 to the
            // right gives 0.5. Longer drags are cut to length 1 and keep their direction.
            Vec2 push = (at - touch->start) * (1.0f / (kStickReach * std::max(layout.ScreenHeight(), 1.0f)));
            if (push.Magnitude() > 1.0f) push = push.Normalized();
            SetAxis(names_.moveX, push.x);
            SetAxis(names_.moveY, -push.y);
            break;
        }
        case Role::Look:
            touch->lookDelta = touch->lookDelta + (at - touch->last);
            // Summed, not assigned, as several moves can arrive before BeginFrame takes them.
            break;
        case Role::Slider:
            if (Slider* slider = touch->slider.Get()) SlideTo(*slider, at, layout);
            break;
        default:
            break;
    }
    touch->last = at;
}

void InputMapper::End(std::int64_t id, Vec2 at, const UiLayout& layout) {
    Touch* touch = Find(id);
    if (!touch) return;
    switch (touch->role) {
        case Role::Button:
            // A tap counts where it is let go: sliding off a button cancels it.
            if (Button* button = touch->button.Get(); button && layout.ButtonAt(at) == button)
                PressButton(*button);
            break;
        case Role::Hold:
            if (Button* held = touch->button.Get()) Hold(*held, false);
            break;
        case Role::Move:
            SetAxis(names_.moveX, 0.0f);
            SetAxis(names_.moveY, 0.0f);
            break;
        case Role::Look:
            // A swipe that ends before the next frame still turns by its last stretch.
            liftedLook_ = liftedLook_ + touch->lookDelta + (at - touch->last);
            break;
        default:
            break;
    }
    const std::size_t index = static_cast<std::size_t>(touch - touches_.data());
    touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(index));
}

void InputMapper::Record(const std::string& line) const {
    if (recorder) recorder(line);
}

void InputMapper::PressButton(Button& button) {
    // Recorded as it is queued, in the order the player touched: the replay queues the same.
    Record("click " + Quoted(button.GetGameObject().Path()));
    events_.Click(button);
}

void InputMapper::Hold(Button& touched, bool down) {
    // A replay clicks the part that a held control going down or up presses.
    if (const Button* part = HeldPart(touched, down)) Record("click " + Quoted(part->GetGameObject().Path()));
    events_.Hold(touched, down);
}

void InputMapper::SetButton(std::string_view name, bool down) {
    TouchInput& input = engine_.Get<TouchInput>();
    Record((down ? "press " : "release ") + Quoted(name));
    if (down)
        input.SetButtonDown(name);
    else
        input.SetButtonUp(name);
}

void InputMapper::SetAxis(std::string_view name, float value) {
    Record("axis " + Quoted(name) + " " + Number(value));
    engine_.Get<TouchInput>().SetAxis(name, value);
}

void InputMapper::SlideTo(Slider& slider, Vec2 at, const UiLayout& layout) {
    const UiRect* rect = layout.RectOf(slider.GetGameObject());
    // Without a rectangle there is no position to read, and a width of zero would be divided by
    // below.
    if (!rect || rect->width <= 0.0f) return;
    // A rectangle starting at 100 and 200 wide, touched at 150, gives 0.25, which is 2.5 on a
    // slider from 0 to 10. A finger past either end stays at that end's value.
    const float t = std::clamp((at.x - rect->x) / rect->width, 0.0f, 1.0f);
    const float value = slider.minValue + (slider.maxValue - slider.minValue) * t;
    Record("slide " + Quoted(slider.GetGameObject().Path()) + " " + Number(value));
    events_.Slide(slider, value);
}

// While captured, the left button fires and button 2 zooms, and their state is remembered so
// SetPointerCaptured can release them. Otherwise the left button is a finger and the others do
// nothing.
void InputMapper::MouseButton(int button, bool down, Vec2 at, const UiLayout& layout) {
    if (captured_) {
        const std::string_view control = button == 0 ? names_.fire : button == 2 ? names_.zoom : "";
        if (control.empty()) return;
        (button == 0 ? mouseFire_ : mouseZoom_) = down;
        SetButton(control, down);
        return;
    }
    if (button != 0) return;
    if (down)
        Begin(kMouseFinger, at, layout);
    else
        End(kMouseFinger, at, layout);
}

void InputMapper::MouseMove(Vec2 at, Vec2 delta, const UiLayout& layout) {
    if (captured_) {
        mouseLook_ = mouseLook_ + delta;
        return;
    }
    // A free mouse with no button down has no touch, so Move finds nothing and returns.
    Move(kMouseFinger, at, layout);
}

std::string_view InputMapper::KeyControl(platform::Key key) const {
    switch (key) {
        case Key::W: case Key::UpArrow: return names_.forward;
        case Key::S: case Key::DownArrow: return names_.back;
        case Key::A: case Key::LeftArrow: return names_.left;
        case Key::D: case Key::RightArrow: return names_.right;
        case Key::R: return names_.reload;
        case Key::Space: return names_.jump;
        case Key::LeftShift: case Key::RightShift: return names_.sprint;
        case Key::C: return names_.crouch;
        case Key::G: return names_.grenade;
        case Key::E: return names_.use;
        default: return {};
    }
}

Button* InputMapper::KeyedButton(platform::Key key, const UiLayout& layout) const {
    const std::vector<UiElement>& elements = layout.Elements();
    // Goes from the last element to the first, so where two share a key the later one wins; one
    // that cannot be pressed is passed over and the search goes on.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        const KeyShortcut* shortcut = it->object->GetComponent<KeyShortcut>();
        if (!shortcut || std::find(shortcut->keys.begin(), shortcut->keys.end(), key) == shortcut->keys.end())
            continue;
        Button* button = it->object->GetComponent<Button>();
        if (button && button->interactable && button->IsActiveAndEnabled()) return button;
    }
    return nullptr;
}

void InputMapper::Key(platform::Key key, bool down, const UiLayout* layout) {
    Input& standard = engine_.Get<Input>();
    if (down) {
        standard.QueueKeyPress(key);
        // A replay taps the key: enough for what the game reads of keys (the back key).
        Record("key " + std::string(KeyName(key)));
        if (Button* button = layout ? KeyedButton(key, *layout) : nullptr) PressButton(*button);
    } else {
        standard.QueueKeyRelease(key);
    }
    const std::string_view control = KeyControl(key);
    if (control.empty()) return;
    // With W down, pressing the up arrow only adds it to heldKeys_. Letting go of W then leaves
    // the forward control down, and it is released when the arrow goes up too.
    const auto held = std::find(heldKeys_.begin(), heldKeys_.end(), key);
    if (down == (held != heldKeys_.end())) return;  // a repeat, or a release never pressed
    if (down)
        heldKeys_.push_back(key);
    else
        heldKeys_.erase(held);
    // Another key still held on the same control keeps it down (and was what pressed it).
    for (platform::Key other : heldKeys_)
        if (other != key && KeyControl(other) == control) return;
    SetButton(control, down);
}

bool InputMapper::CloseAdvert() {
    AdNetwork& network = engine_.Get<AdNetwork>();
    // Nothing is recorded unless an advert is up and may be closed, so a replay gets no idle
    // close.
    if (!network.OnScreen() || !network.OnScreen()->closable) return false;
    Record("ads close");
    return network.CloseShowing();
}

void InputMapper::SetPointerCaptured(bool captured) {
    if (captured == captured_) return;
    captured_ = captured;
    // Motion gathered in the old mode must not turn the view in the new one.
    mouseLook_ = {};
    if (!captured) {
        // Let go of what the mouse held for play, even a press made since the last frame.
        if (mouseFire_) SetButton(names_.fire, false);
        if (mouseZoom_) SetButton(names_.zoom, false);
        mouseFire_ = mouseZoom_ = false;
    }
}

void InputMapper::BeginFrame(float screenHeight) {
    screenHeight_ = std::max(screenHeight, 1.0f);
    TouchInput& input = engine_.Get<TouchInput>();
    Vec2 pad = liftedLook_;
    bool looking = liftedLook_.x != 0.0f || liftedLook_.y != 0.0f;
    liftedLook_ = {};
    for (Touch& touch : touches_) {
        if (touch.role != Role::Look) continue;
        looking = true;
        pad = pad + touch.lookDelta;
        touch.lookDelta = {};
    }
    // Measured in screen heights: a swipe of 100 on a screen 1000 high and one of 200 on a screen
    // 2000 high turn the view alike.
    const Vec2 look = pad * (padLookScale / screenHeight_);
    // Only changes go to the touch layer: a resting pad or mouse costs nothing a frame.
    if (looking || input.GetAxisRaw(names_.lookX) != 0.0f || input.GetAxisRaw(names_.lookY) != 0.0f) {
        // Once the last look touch has gone and its motion is spent, look is zero and this brings
        // the axis back to rest.
        if (input.GetAxisRaw(names_.lookX) != look.x) SetAxis(names_.lookX, look.x);
        if (input.GetAxisRaw(names_.lookY) != -look.y) SetAxis(names_.lookY, -look.y);
    }
    // Not divided by the screen height, unlike the touch look. The sum is cleared here, so a mouse
    // at rest brings its axes to zero in the next frame.
    const Vec2 mouse = mouseLook_ * mouseLookScale;
    mouseLook_ = {};
    if (input.GetAxisRaw(names_.mouseX) != mouse.x) SetAxis(names_.mouseX, mouse.x);
    if (input.GetAxisRaw(names_.mouseY) != -mouse.y) SetAxis(names_.mouseY, -mouse.y);
}

}  // namespace platform
