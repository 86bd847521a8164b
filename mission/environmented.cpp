#include "mission/environmented.h"

#include "platform/core/engine.h"

platform::Transform* Environmented::RandomWaypoint(const platform::WaypointPath& path) {
    if (path.Count() <= 0) return nullptr;
    // A marker destroyed by the level leaves a null entry; that draw simply finds nothing.
    return path.waypoints[static_cast<std::size_t>(platform::Rng().Range(0, path.Count()))].Get();
}
