#include "presentation/mini_map.h"

#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
#include "presentation/map_marker.h"

using platform::GameObject;
using platform::Vec2;

Vec2 MiniMapPlace(const MiniMapFrame& frame, Vec2 ground) {
    // In double: a marker or a viewer near the end of the float range (a body flung by a blast
    // of saved damage) still lands on the rim in its own direction instead of at inf - inf.
    const double dx = double{ground.x} - double{frame.centre.x};
    const double dy = double{ground.y} - double{frame.centre.y};
    // The viewer's right on the ground, with world x to the right of +z as everywhere.
    double x = dx * double{frame.up.y} - dy * double{frame.up.x};
    double y = dx * double{frame.up.x} + dy * double{frame.up.y};
    if (frame.range > 0.0f) {
        const double scale = double{frame.radius} / double{frame.range};
        x *= scale;
        y *= scale;
    }
    const double length = std::hypot(x, y);
    if (!std::isfinite(length)) return {};
    if (length > double{frame.radius}) {
        const double toRim = double{frame.radius} / length;
        x *= toRim;
        y *= toRim;
    }
    return {static_cast<float>(x), static_cast<float>(y)};
}

void MiniMap::DeclareFields(platform::FieldTable& table) {
    table.Add("showing", &MiniMap::showing);
}

MiniMapFrame MiniMap::Frame() const {
    MiniMapFrame frame;
    frame.range = range;
    frame.radius = radius;
    if (const GameObject* who = viewer.Get()) {
        const platform::Vec3 at = who->GetTransform().Position();
        frame.centre = {at.x, at.z};
        if (headingUp) {
            const platform::Vec3 facing = who->GetTransform().Forward();
            // Looking straight up or down leaves no heading on the ground: keep north up.
            const Vec2 heading = Vec2{facing.x, facing.z}.Normalized();
            if (heading.SqrMagnitude() > 0.0f) frame.up = heading;
        }
    }
    return frame;
}

platform::Image* MiniMap::Icon(std::size_t index) {
    if (index >= pool_.size()) pool_.resize(index + 1);
    // Made on first need, and again should something have removed one with its object.
    if (!pool_[index]) {
        GameObject* parent = icons ? icons.Get() : &GetGameObject();
        GameObject* object = GameObject::Create("Marker " + std::to_string(index + 1), parent);
        object->AddComponent<platform::RectTransform>()->sizeDelta = {iconSize, iconSize};
        pool_[index] = object->AddComponent<platform::Image>();
    }
    return pool_[index].Get();
}

void MiniMap::HideFrom(std::size_t index) {
    for (; index < pool_.size(); ++index)
        if (platform::Image* image = pool_[index].Get(); image && image->GetGameObject().ActiveSelf())
            image->GetGameObject().SetActive(false);
}

void MiniMap::LateUpdate() {
    if (!viewer) {
        showing = 0;
        HideFrom(0);
        return;
    }
    const MiniMapFrame frame = Frame();
    if (GameObject* mark = north.Get()) {
        // Any point further north than the range lands on the rim straight towards north.
        const Vec2 far{frame.centre.x, frame.centre.y + 2.0f * range + 1.0f};
        const Vec2 at = MiniMapPlace(frame, far);
        mark->GetTransform().SetLocalPosition({at.x, at.y, 0.0f});
    }

    MapMarker::Shown(shown_);
    std::size_t drawn = 0;
    for (MapMarker* marker : shown_) {
        platform::Image* image = Icon(drawn);
        const Vec2 at = MiniMapPlace(frame, marker->MapPosition());
        GameObject& object = image->GetGameObject();
        object.GetTransform().SetLocalPosition({at.x, at.y, 0.0f});
        if (image->sprite != marker->icon) image->sprite = marker->icon;
        image->color = marker->color;
        if (!object.ActiveSelf()) object.SetActive(true);
        ++drawn;
    }
    HideFrom(drawn);
    showing = static_cast<int>(drawn);
}
