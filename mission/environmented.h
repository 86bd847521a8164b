#pragma once

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/kits/spline/spline_mover.h"

/// One chapter's arena in a career scene: its geometry, where the player starts and where, and
/// from what, enemies are made.
struct Environmented {
    std::string Name;
    /// Switched on when the chapter is played.
    platform::Handle<platform::GameObject> Map;
    platform::WaypointPath Player_Path;
    /// A spawn point must be farther than this from the player.
    float spawn_Distance = 0.0f;
    platform::WaypointPath Enemy_path;
    /// Templates; each spawn copies one at random.
    std::vector<platform::Handle<platform::GameObject>> Enemies;

    /// A uniform random waypoint that still exists, or null when the path has none.
    static platform::Transform* RandomWaypoint(const platform::WaypointPath& path);
};
