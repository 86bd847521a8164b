#pragma once

#include "platform/core/game_object.h"
#include "platform/kits/shooter/weapon_unit.h"
#include "state/weapon_table.h"

namespace content {

/// The first-person arms and the weapon `row` of the player's weapon order as the player sees
/// them, built under the weapon's object (so they show while it is the one in hand) and moved by
/// its shots and reloads, dressed in the row's art. The shipped weapons have shapes of their
/// own under the art; any other is drawn with a plain rifle's.
void ViewModel(platform::GameObject* weapon, const weapons::Weapon& row, platform::WeaponUnit& unit);

}  // namespace content
