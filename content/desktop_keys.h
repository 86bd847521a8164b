#pragma once

#include "platform/core/scene.h"

namespace content {

/// Gives the level's on-screen buttons their desktop keys (`KeyShortcut`), each pressing its
/// button while it shows: pause and resume, the weapon switch, first aid, the briefing and its
/// start, the weapon overlay and the shop in it, the revival and the ammunition offer. The keys
/// that hold the touch layer's controls (moving, fire, the grenade, ...) are the input mapper's.
void GiveDesktopKeys(platform::Scene& scene);

}  // namespace content
