#include "platform/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/ui/ui.h"

namespace platform {
namespace {

bool HasCanvasAbove(const GameObject& object) {
    for (const GameObject* up = object.Parent(); up; up = up->Parent())
        if (up->GetComponent<Canvas>()) return true;
    return false;
}

void CollectCanvases(const GameObject& object, std::vector<std::pair<int, GameObject*>>& into) {
    if (!object.ActiveSelf()) return;
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->Enabled()) {
        if (!HasCanvasAbove(object))
            into.emplace_back(canvas->sortingOrder, const_cast<GameObject*>(&object));
        return;  // a canvas inside a canvas is laid out with it
    }
    for (const auto& child : object.Children()) CollectCanvases(*child, into);
}

}  // namespace

bool BlocksTouches(const GameObject& object) {
    const Panel* panel = object.GetComponent<Panel>();
    return panel && panel->Enabled() && panel->blocksTouches;
}

bool IsWidget(const GameObject& object) {
    return object.GetComponent<Graphic>() || object.GetComponent<Button>() ||
           object.GetComponent<Slider>() || object.GetComponent<Dropdown>() ||
           object.GetComponent<ScrollRect>() || object.GetComponent<HoldButton>();
}

void UiLayout::Update(const SceneManager& scenes, float screenWidth, float screenHeight) {
    elements_.clear();
    canvases_.clear();
    width_ = std::max(screenWidth, 1.0f);
    height_ = std::max(screenHeight, 1.0f);
    scale_ = height_ / kCanvasReference.y;
    for (const Scene* scene : {&scenes.PersistentScene(), &scenes.ActiveScene()})
        for (const auto& root : scene->Roots()) CollectCanvases(*root, canvases_);
    // By sorting order, ties kept in scene order. An insertion sort: there are a handful of
    // canvases, and a stable sort from the library takes a buffer every frame.
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t j = i; j > 0 && canvases_[j].first < canvases_[j - 1].first; --j)
            std::swap(canvases_[j], canvases_[j - 1]);
    const UiRect screen{0.0f, 0.0f, width_, height_};
    groups_.clear();
    ranks_ = static_cast<int>(canvases_.size());
    for (std::size_t i = 0; i < canvases_.size(); ++i)
        Place(*canvases_[i].second, screen, {canvases_[i].first, static_cast<int>(i)});
    SortByCanvas();
}

void UiLayout::Place(GameObject& object, const UiRect& rect, Group group) {
    if (const Canvas* own = object.GetComponent<Canvas>();
        own && own->Enabled() && own->overrideSorting && HasCanvasAbove(object))
        group = {own->sortingOrder, ranks_++};
    elements_.push_back({&object, rect, 0});
    groups_.push_back(group);
    PlaceChildren(object, rect, group);
}

void UiLayout::SortByCanvas() {
    // An insertion sort, stable and without a buffer: only the elements of a canvas that
    // overrides the sorting stand out of place.
    for (std::size_t i = 1; i < elements_.size(); ++i)
        for (std::size_t j = i; j > 0 && groups_[j] < groups_[j - 1]; --j) {
            std::swap(groups_[j], groups_[j - 1]);
            std::swap(elements_[j], elements_[j - 1]);
        }
    int canvas = 0;
    for (std::size_t i = 0; i < elements_.size(); ++i) {
        if (i > 0 && groups_[i].rank != groups_[i - 1].rank) ++canvas;
        elements_[i].canvas = canvas;
    }
}

void UiLayout::PlaceChildren(GameObject& parent, const UiRect& parentRect, Group group) {
    const bool insideWidget = IsWidget(parent);
    // Inside a widget, its texts share it in bands from the top (a title over its value);
    // everything else covers it. In a container, the widgets without a rectangle of their own
    // stand in the column; these are counted first so the column can be centred.
    int stacked = 0;
    int groups = 0;
    for (const auto& child : parent.Children()) {
        if (!child->ActiveSelf() || child->GetComponent<RectTransform>()) continue;
        if (insideWidget ? child->GetComponent<Text>() != nullptr : IsWidget(*child)) ++stacked;
        if (!insideWidget && !IsWidget(*child) && child->ChildCount() > 0) ++groups;
    }
    const float rowHeight = std::min(kRowHeight * scale_, parentRect.height);
    // A container holding groups (a grid, a list) as well as widgets of its own (a title, a
    // back button): the widgets go in a row along the bottom, the groups above them.
    const bool row = !insideWidget && groups > 0 && stacked > 0;
    const float band = row ? std::min(rowHeight + 2.0f * kRowGap * scale_, parentRect.height * 0.5f) : 0.0f;
    const UiRect above{parentRect.x, parentRect.y, parentRect.width, parentRect.height - band};
    const float cell = row ? std::min(kColumnWidth * scale_ * 0.75f, parentRect.width / stacked) : 0.0f;
    const float rowLeft = parentRect.x + (parentRect.width - cell * stacked) * 0.5f;
    const float step = rowHeight + kRowGap * scale_;
    const int perColumn =
        std::max(1, static_cast<int>((parentRect.height + kRowGap * scale_) / std::max(step, 1.0f)));
    const int columns = stacked == 0 ? 0 : (stacked + perColumn - 1) / perColumn;
    const int rows = std::min(stacked, perColumn);
    const float columnWidth =
        std::min(kColumnWidth * scale_, parentRect.width / std::max(columns, 1));
    const float top = parentRect.y + (parentRect.height - (rows * step - kRowGap * scale_)) * 0.5f;
    const float left = parentRect.x + (parentRect.width - columns * columnWidth) * 0.5f;

    int slot = 0;
    for (const auto& child : parent.Children()) {
        if (!child->ActiveSelf()) continue;
        UiRect rect;
        if (child->GetComponent<RectTransform>()) {
            rect = Anchored(*child, parentRect);
        } else if (insideWidget) {
            rect = parentRect;
            if (stacked > 1 && child->GetComponent<Text>()) {
                rect.height = parentRect.height / static_cast<float>(stacked);
                rect.y = parentRect.y + rect.height * static_cast<float>(slot++);
            }
            rect = Moved(*child, rect);
        } else if (!IsWidget(*child)) {
            rect = Moved(*child, row ? above : parentRect);
        } else if (row) {
            rect = Moved(*child, {rowLeft + cell * slot++ + cell * 0.05f,
                                  parentRect.y + parentRect.height - band + kRowGap * scale_,
                                  cell * 0.9f, band - 2.0f * kRowGap * scale_});
        } else {
            const int column = slot / perColumn;
            const int row = slot % perColumn;
            ++slot;
            rect = Moved(*child, {left + column * columnWidth + columnWidth * 0.05f,
                                  top + row * step, columnWidth * 0.9f, rowHeight});
        }
        Place(*child, rect, group);
    }
}

UiRect UiLayout::Anchored(const GameObject& object, const UiRect& parent) const {
    const RectTransform& rt = *object.GetComponent<RectTransform>();
    // In a y-up frame from the parent's bottom-left corner, then back to the screen's.
    const Vec2 anchorMin{parent.width * rt.anchorMin.x, parent.height * rt.anchorMin.y};
    const Vec2 anchorMax{parent.width * rt.anchorMax.x, parent.height * rt.anchorMax.y};
    const Vec3 scale = object.GetTransform().LocalScale();
    const Vec2 size{(anchorMax.x - anchorMin.x + rt.sizeDelta.x * scale_) * scale.x,
                    (anchorMax.y - anchorMin.y + rt.sizeDelta.y * scale_) * scale.y};
    const Vec3 position = object.GetTransform().LocalPosition();
    const Vec2 pivot{anchorMin.x + (anchorMax.x - anchorMin.x) * rt.pivot.x + position.x * scale_,
                     anchorMin.y + (anchorMax.y - anchorMin.y) * rt.pivot.y + position.y * scale_};
    const float left = pivot.x - size.x * rt.pivot.x;
    const float bottom = pivot.y - size.y * rt.pivot.y;
    return {parent.x + left, parent.y + parent.height - bottom - size.y, size.x, size.y};
}

UiRect UiLayout::Moved(const GameObject& object, UiRect rect) const {
    const Transform& transform = object.GetTransform();
    const Vec3 position = transform.LocalPosition();
    const Vec3 scale = transform.LocalScale();
    const Vec2 centre = rect.Center();
    rect.width *= scale.x;
    rect.height *= scale.y;
    rect.x = centre.x - rect.width * 0.5f + position.x * scale_;
    rect.y = centre.y - rect.height * 0.5f - position.y * scale_;
    return rect;
}

const UiRect* UiLayout::RectOf(const GameObject& object) const {
    for (const UiElement& element : elements_)
        if (element.object == &object) return &element.rect;
    return nullptr;
}

Button* UiLayout::ButtonAt(Vec2 point, Slider** slider, bool* covered) const {
    if (slider) *slider = nullptr;
    if (covered) *covered = false;
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        if (!it->rect.Contains(point)) continue;
        if (Button* button = it->object->GetComponent<Button>();
            button && button->interactable && button->IsActiveAndEnabled()) {
            if (covered) *covered = true;
            return button;
        }
        // A held control's own face presses it, wherever its parts are placed.
        if (const HoldButton* hold = it->object->GetComponent<HoldButton>();
            hold && hold->IsActiveAndEnabled()) {
            if (Button* press = hold->press.Get();
                press && press->interactable && press->IsActiveAndEnabled()) {
                if (covered) *covered = true;
                return press;
            }
        }
        // A slider takes the touch whether or not the caller asked for one, so a button under
        // it is never pressed through it.
        if (Slider* found = it->object->GetComponent<Slider>();
            found && found->interactable && found->IsActiveAndEnabled()) {
            if (slider) *slider = found;
            if (covered) *covered = true;
            return nullptr;
        }
        // Children are drawn after their panel, so by here every control on the panel at this
        // point has been tried: what lies under the panel is out of reach.
        if (BlocksTouches(*it->object)) {
            if (covered) *covered = true;
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace platform
