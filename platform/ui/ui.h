#pragma once

// The ui module: the interface's widgets (canvas, rectangles, text, images, buttons, sliders,
// scroll views, drop-downs), their layout, and the bindings that run an operation by name when one
// is touched or changed. It owns the widgets' state as a player would see it. It never draws and
// never reads a device: the window feeds it touches and the render module draws it. Touches and
// clicks reach the widgets only through its event queue (ui_events.h), at the frame's UiEvents
// stage, and what a widget is (a window that blocks touches, a held control) is a typed field,
// never read from an object's name.

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/operations.h"
#include "platform/core/script.h"

// The interface widgets. Headless they keep only the state a player would see and the bindings
// a touch would fire; a window build draws them from these fields later.

namespace platform {

/// The root of an interface: marks the objects below it as screen widgets.
class Canvas : public Script<Canvas> {
public:
    static constexpr std::string_view kTypeName = "Canvas";

    /// Higher draws on top of lower.
    int sortingOrder = 0;
    /// Inside another canvas: drawn (and touched) at its own sorting order among the canvases
    /// rather than with the one around it, while still laid out in its parent's place. A window
    /// that must stand over other canvases can so keep its place in the scene.
    bool overrideSorting = false;
};

/// The screen rectangle of a widget. The anchored position is the object's local position: one
/// value, so a tween of the local position and a rectangle move are the same thing, and the
/// Transform keeps rotation and scale as for any object.
class RectTransform : public Script<RectTransform> {
public:
    static constexpr std::string_view kTypeName = "RectTransform";

    /// Offset of the pivot from the anchors (z is usually 0).
    Vec3 AnchoredPosition() const;
    void SetAnchoredPosition(Vec3 position);

    /// Fractions of the parent rectangle the corners hang from.
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    /// Size beyond the distance between the anchors.
    Vec2 sizeDelta{100.0f, 100.0f};
    /// The point of the rectangle that sits on its position, as fractions of its size.
    Vec2 pivot{0.5f, 0.5f};
};

/// What a touch or a change runs: an operation by name on a component of another object.
struct UiBinding {
    Handle<GameObject> target;
    /// The component class on the target, e.g. "MainMenuScript".
    std::string typeName;
    std::string operation;
    /// The argument passed. Change bindings of sliders and drop-downs that leave it empty get
    /// the new value instead.
    Arg argument;
};

/// What a binding reaches on its target, or why it would not run. The one rule for a press, a
/// printed tree and the test of the shipped scenes, so none of them can disagree on a binding.
struct BindingTarget {
    GameObject* target = nullptr;
    Behaviour* component = nullptr;
    const Operation* operation = nullptr;
    /// Empty when the binding reaches an operation; otherwise the reason, as the log words it.
    std::string problem;
};
BindingTarget ResolveBinding(const UiBinding& binding);

/// One binding of a widget, with what the widget's event hands its operation.
struct WidgetBinding {
    const Behaviour* widget = nullptr;
    /// "click" or "value change".
    std::string_view event;
    std::size_t index = 0;
    const UiBinding* binding = nullptr;
    /// The binding's own argument when it has one, else what the event passes: nothing for a
    /// click, the float value of a slider, the int index of a drop-down.
    ArgKind passed = ArgKind::None;
};
/// The bindings of every widget on the object, in component order, then binding order.
std::vector<WidgetBinding> BindingsOf(const GameObject& object);
/// Empty when the binding would run its operation with an argument the operation takes;
/// otherwise why not. Pressing never gets this far with an argument mismatch: the call itself
/// refuses it with its own log line.
std::string BindingProblem(const WidgetBinding& binding);

/// A framed look of the interface's theme: a screen's window, a tile of a grid, a button, the
/// one action button of a screen, the lit ring of the chosen tile, or an open stand round what
/// the 3D view shows behind the interface. None keeps the plain look.
enum class UiFrame { None, Window, Tile, Button, Action, Highlight, Stand };

/// Shared by everything drawn with a colour: texts and images. Colour tweens work on this.
class Graphic : public Behaviour {
public:
    Color color = Color::White();
};

class Text : public Script<Text, Graphic> {
public:
    static constexpr std::string_view kTypeName = "Text";

    enum class Alignment { Left, Center, Right };

    std::string text;
    /// Letter height in canvas units; 0 makes the text as large as its rectangle allows.
    float fontSize = 0.0f;
    Alignment alignment = Alignment::Center;
    /// Tint of the font material, separate from the label's own colour.
    Color materialColor = Color::White();
};

/// A sprite, optionally shown only in part (a filling ring or bar). Disabling the component
/// hides the image.
class Image : public Script<Image, Graphic> {
public:
    static constexpr std::string_view kTypeName = "Image";

    /// How a part-filled image shows its part: from the left edge, or round from the top
    /// clockwise (a ring that fills as a reload runs).
    enum class FillMethod { Horizontal, Radial };
    FillMethod fillMethod = FillMethod::Horizontal;

    float FillAmount() const { return fillAmount_; }
    /// Clamped to [0, 1]; NaN is refused and the fill stays as it was.
    void SetFillAmount(float amount);

    std::string sprite;
    /// A picture of the art archive shown instead of the sprite ("pics/hudphone/sprites/shoot.png");
    /// without the archive the renderer draws its own likeness of it.
    std::string icon;

    /// The outline of a control's face: a framed box, or a round translucent button for a thumb.
    enum class Shape { Box, Round };
    Shape shape = Shape::Box;

    using Frame = UiFrame;
    /// The framed look the image is drawn in, its sprite (when it names an icon) inside.
    Frame frame = Frame::None;

private:
    float fillAmount_ = 1.0f;
};

/// A texture drawn as it is, without sprite slicing.
class RawImage : public Script<RawImage, Graphic> {
public:
    static constexpr std::string_view kTypeName = "RawImage";

    std::string texture;
};

class Button : public Script<Button> {
public:
    static constexpr std::string_view kTypeName = "Button";

    /// What a touch on the button does; touches reach it through `UiEvents` (ui_events.h), at
    /// the frame's UiEvents stage. Only a button that is enabled, on an object active in the
    /// hierarchy and interactable is pressed; then each click binding runs in order. A
    /// binding that cannot run (its target gone, no component of its type there, no such
    /// operation) logs an error and the others still run. Returns whether it was pressed.
    bool Press();

    void AddClick(GameObject* target, std::string_view typeName, std::string_view operation,
                  Arg argument = {});

    bool interactable = true;
    std::vector<UiBinding> onClick;
};

/// An on-screen control held down and let go (the fire button, a step of the direction pad):
/// a touch that lands on it presses `press`, and the same touch lifting, wherever it has gone
/// by then, presses `release`. The two are ordinary buttons under the control, so a scenario or
/// a recorded session clicks each by its path; a touch finds the control from either of them
/// through these handles (`HoldOf`).
class HoldButton : public Script<HoldButton> {
public:
    static constexpr std::string_view kTypeName = "HoldButton";

    Handle<Button> press;
    Handle<Button> release;
};

/// The held control `button` is the press or the release of: the nearest HoldButton above it,
/// or on its own object, that holds it. Null for any other button.
HoldButton* HoldOf(const Button& button);

/// A screen of its own over what lies below (a pause, result or menu window). While it shows,
/// what lies under it is dimmed and, with `blocksTouches`, a touch on its empty parts presses
/// nothing under it. Set by the content that builds the window.
class Panel : public Script<Panel> {
public:
    static constexpr std::string_view kTypeName = "Panel";

    bool blocksTouches = true;
    /// How the window is drawn while it shows: None dims what lies under it; a frame (a
    /// Window) covers it instead.
    UiFrame frame = UiFrame::None;
};

class Slider : public Script<Slider> {
public:
    static constexpr std::string_view kTypeName = "Slider";

    /// The value within the range as it is now.
    float Value() const;
    /// Clamps into [minValue, maxValue] (and rounds when `wholeNumbers`); when that changes the
    /// value, runs the change bindings with it as a float. NaN is refused with an error line.
    void SetValue(float value);
    /// The same without running the bindings: for screens that show a saved setting.
    void SetValueWithoutNotify(float value);
    /// What a touch dragging the handle to `value` does: only a slider that is enabled, on an
    /// object active in the hierarchy and interactable takes it, through SetValue. Returns
    /// whether it took the touch.
    bool Slide(float value);

    void AddChange(GameObject* target, std::string_view typeName, std::string_view operation,
                   Arg argument = {});

    bool interactable = true;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    std::vector<UiBinding> onValueChanged;

private:
    float Fit(float value) const;
    bool Store(float value);

    float value_ = 0.0f;
};

/// A horizontal scroll view; only where it is scrolled to.
class ScrollRect : public Script<ScrollRect> {
public:
    static constexpr std::string_view kTypeName = "ScrollRect";

    /// 0 is the left end, 1 the right end.
    float HorizontalNormalizedPosition() const { return horizontalNormalizedPosition_; }
    /// Clamped to [0, 1]; NaN is refused.
    void SetHorizontalNormalizedPosition(float position);

private:
    float horizontalNormalizedPosition_ = 0.0f;
};

class Dropdown : public Script<Dropdown> {
public:
    static constexpr std::string_view kTypeName = "Dropdown";

    /// The selected entry, within the options as they are now (0 when there are none).
    int Value() const;
    /// Clamps to the options; when that changes the selection, runs the change bindings with
    /// the index as an int.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    /// The selected entry's text; empty when there are no options.
    std::string SelectedText() const;

    void AddChange(GameObject* target, std::string_view typeName, std::string_view operation,
                   Arg argument = {});

    std::vector<std::string> options;
    std::vector<UiBinding> onValueChanged;

private:
    int Fit(int index) const;

    int value_ = 0;
};

}  // namespace platform
