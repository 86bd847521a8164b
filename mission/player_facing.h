#pragma once

#include <span>

#include "platform/base/math.h"

namespace platform {
class GameObject;
}

/// Turns the player's view on the spot, level, towards `point`: a level starts with the player
/// looking where the fight will come from rather than wherever the scene was built facing.
void FacePlayerTowards(platform::Vec3 point);

/// Of `objects`, the one the player should face at the start: the nearest standing soldier,
/// else the nearest of the rest, leaving out what is on top of the player (the start post).
/// Null when none is shown.
platform::GameObject* StartFacingTarget(std::span<platform::GameObject* const> objects,
                                        platform::Vec3 player);
