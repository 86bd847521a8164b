#pragma once

#include <vector>

#include "platform/base/math.h"
#include "platform/core/game_object.h"

namespace platform {

class Button;
class Canvas;
class SceneManager;
class Slider;

/// A rectangle on the screen in pixels, from the top-left corner, y downwards.
struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    bool Contains(Vec2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

/// The size every canvas is designed for: a phone held sideways. A screen of another size
/// scales it to its height, so a wider screen shows more room at the sides.
inline constexpr Vec2 kCanvasReference{1280.0f, 720.0f};

/// One widget placed on the screen.
struct UiElement {
    GameObject* object = nullptr;
    UiRect rect;
    /// Which canvas it belongs to, in draw order (0 is drawn first).
    int canvas = 0;
};

/// Where every active object under every active canvas sits on a screen of a given size, in
/// the order they are drawn: canvases by their sorting order (ties in the order the scenes hold
/// them), each canvas's objects parents before children, children in their order. A canvas
/// inside another is drawn with it, unless it overrides the sorting: then it is a canvas of its
/// own in that order (after the others of its order), placed where its parent lays it out.
///
/// An object with a RectTransform hangs from its anchors in its parent's rectangle. One without
/// is placed by what it is, so that every screen of the game is usable before it is laid out by
/// hand: a canvas fills the screen; a piece of a widget (a button's glow, an icon's badge) fills
/// its widget; a plain container (a panel, a group) fills its parent; the widgets of a container
/// that have no rectangle of their own stand in a centred column, in their order, wrapping into
/// more columns when they do not fit, or, when the container also holds groups of its own (a
/// grid, a list), in a row along its bottom with the groups above; several texts inside one
/// widget share it in bands from the top. In every case the object's local position moves it (in
/// canvas units, y up) and its local scale grows it about its pivot (the centre of one placed
/// by what it is), as tweens expect.
///
/// Nothing here changes the scene; the storage is kept from one call to the next, so laying out
/// a screen that did not grow allocates nothing.
class UiLayout {
public:
    void Update(const SceneManager& scenes, float screenWidth, float screenHeight);

    const std::vector<UiElement>& Elements() const { return elements_; }
    /// Pixels per canvas unit.
    float Scale() const { return scale_; }
    float ScreenWidth() const { return width_; }
    float ScreenHeight() const { return height_; }

    /// The rectangle of an object placed by the last update, or null.
    const UiRect* RectOf(const GameObject& object) const;

    /// The topmost button that a touch at `point` would press (enabled, interactable, on an
    /// active object), or null. A slider on top at the point comes back through `slider`
    /// instead (and hides what lies under it even when `slider` is null). A held control
    /// (`HoldButton`) touched on its own face comes back as its press button. A panel that
    /// blocks touches (`BlocksTouches`) takes a touch on its empty parts: nothing under it is
    /// pressed, and `covered`, when given, says the touch landed on the interface rather than
    /// on the game's view.
    Button* ButtonAt(Vec2 point, Slider** slider = nullptr, bool* covered = nullptr) const;

    /// Row height and width of the automatic column, in canvas units.
    static constexpr float kRowHeight = 56.0f;
    static constexpr float kRowGap = 8.0f;
    static constexpr float kColumnWidth = 360.0f;

private:
    /// The canvas an element is drawn with: its sorting order, and which canvas it is in the
    /// order the canvases were met.
    struct Group {
        int order = 0;
        int rank = 0;
        bool operator<(const Group& other) const {
            return order != other.order ? order < other.order : rank < other.rank;
        }
    };

    void Place(GameObject& object, const UiRect& rect, Group group);
    void PlaceChildren(GameObject& parent, const UiRect& parentRect, Group group);
    /// Brings the elements of each canvas together in draw order, keeping their own order.
    void SortByCanvas();
    UiRect Anchored(const GameObject& object, const UiRect& parent) const;
    UiRect Moved(const GameObject& object, UiRect rect) const;

    std::vector<UiElement> elements_;
    std::vector<std::pair<int, GameObject*>> canvases_;
    /// Alongside `elements_`, each one's canvas.
    std::vector<Group> groups_;
    int ranks_ = 0;
    float scale_ = 1.0f;
    float width_ = 0.0f;
    float height_ = 0.0f;
};

/// Whether the object draws or takes touches itself (an image, text, button, slider, ...),
/// rather than only holding other widgets.
bool IsWidget(const GameObject& object);

/// Whether the object is a window that takes the touches on its empty parts and dims what lies
/// under it: one with an enabled Panel that blocks touches.
bool BlocksTouches(const GameObject& object);

}  // namespace platform
