#pragma once

#include "state/weapon_table.h"

class GameManager;

namespace platform {
class GameObject;
}

namespace content {

/// The first-person soldier of a game scene: the player with its body, camera, weapons and
/// display canvas, the "NPC Manager", and the player's buttons on the in-game canvas's
/// `gameplay` group, the weapons those of `table` in its order. Fills the mission controller's
/// player fields.
void PlayerRig(GameManager& manager, platform::GameObject* gameplay,
               weapons::Table table = weapons::kWeapons);

}  // namespace content
