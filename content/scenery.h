#pragma once

#include <string_view>

#include "platform/core/game_object.h"

namespace content {

/// The camp round the field of `scene`: tents, fences, drums, tanks and containers in groups on
/// a ring past the farthest spawn and inside the trees. Drawn only, with nothing to hit or walk
/// round, so the navigation mesh and every sight line inside the ring stay as they were; the
/// art's models where the package is there, boxes and cylinders otherwise.
void CampScenery(std::string_view scene, platform::GameObject* world);

}  // namespace content
