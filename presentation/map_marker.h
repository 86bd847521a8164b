#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

/// Puts its object on the mini-map while enabled: a mission switches a target's marker on when
/// the player is meant to go after it. The mini-map draws `Shown()` each frame.
class MapMarker : public platform::Script<MapMarker> {
public:
    static constexpr std::string_view kTypeName = "MapMarker";

    /// The picture drawn for the object.
    std::string icon = "target";
    platform::Color color{1.0f, 0.2f, 0.2f, 1.0f};

    /// The markers on the map now, in the order they were switched on.
    static std::vector<MapMarker*> Shown();
    /// The same into `into`, which is cleared first: the mini-map keeps one list for this so
    /// its frame allocates nothing once the list has grown to the markers there are.
    static void Shown(std::vector<MapMarker*>& into);
    /// Where the marker sits on the map: its object's position on the ground plane.
    platform::Vec2 MapPosition() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<platform::Handle<MapMarker>>& List();
};
