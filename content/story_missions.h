#pragma once

#include <span>
#include <string_view>

#include "content/enemy_kinds.h"

class GameManager;

namespace platform {
class GameObject;
}

namespace content {

/// The story side of the game scene `scene`: the objectives controller with the rows of the
/// missions this scene hosts, their enemies, checkpoints, vehicles and zones, and the survival
/// arena where the scene hosts it. Its groups join the mission controller's story and survival
/// groups; `world` is the scene's ground, always on. Its soldiers are of `kinds`.
void StoryMissions(std::string_view scene, GameManager& manager, platform::GameObject* world,
                   std::span<const EnemyKind> kinds = EnemyKinds());

}  // namespace content
