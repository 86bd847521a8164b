/*
 * Enabled markers enter one static list of handles, and the map reads them back as raw pointers.
 * Dead handles are dropped on each read and each disable, so a returned pointer is good only while
 * its marker lives.
 */
#include "presentation/map_marker.h"

#include <algorithm>

#include "platform/core/game_object.h"

std::vector<platform::Handle<MapMarker>>& MapMarker::List() {
    // Kept by handle: a marker whose scene went away drops out instead of dangling.
    static std::vector<platform::Handle<MapMarker>> shown;
    return shown;
}

std::vector<MapMarker*> MapMarker::Shown() {
    std::vector<MapMarker*> markers;
    Shown(markers);
    return markers;
}

void MapMarker::Shown(std::vector<MapMarker*>& into) {
    into.clear();
    auto& list = List();
    // Pruning comes first so that Get below yields live markers; remove_if keeps the switch-on
    // order.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& m) { return !m; }),
               list.end());
    for (const auto& marker : list) into.push_back(marker.Get());
}

platform::Vec2 MapMarker::MapPosition() const {
    const platform::Vec3 at = GetTransform().Position();
    return {at.x, at.z};
}

void MapMarker::OnEnable() {
    List().emplace_back(this);
}

void MapMarker::OnDisable() {
    auto& list = List();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const auto& m) { return !m || m.Get() == this; }),
               list.end());
}
