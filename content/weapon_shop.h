#pragma once

#include "state/weapon_table.h"

class GameManager;

namespace platform {
class GameObject;
}

namespace content {

/// The weapon-selection overlay of a game scene: the shop panel and the row of weapon buttons
/// that hands the chosen gun to the player, both listing the shop offers of `table`. Its
/// button to open it sits on `gameplay`.
void WeaponShop(GameManager& manager, platform::GameObject* gameplay,
                weapons::Table table = weapons::kWeapons);

}  // namespace content
