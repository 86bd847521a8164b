#pragma once

#include <span>

#include "content/enemy_kinds.h"

class GameManager;

namespace platform {
class GameObject;
}

namespace content {

/// The career side of a game scene: the spawner with one arena per chapter, each with its
/// cover, start points, spawn points and enemy templates. It joins the mission controller's
/// career group; `world` is the scene's ground, always on. Each chapter sends the `kinds` the
/// career has brought in by then.
void CareerMap(GameManager& manager, platform::GameObject* world,
               std::span<const EnemyKind> kinds = EnemyKinds());

}  // namespace content
