#pragma once

#include <string_view>

#include "platform/core/game_object.h"
#include "platform/kits/shooter/weapon_unit.h"

namespace content {

/// The first-person arms and the weapon `name` of the player's weapon order as the player sees
/// them, built under the weapon's object (so they show while it is the one in hand) and moved by
/// its shots and reloads. Every entry of the order has a shape of its own.
void ViewModel(platform::GameObject* weapon, std::string_view name, platform::WeaponUnit& unit);

}  // namespace content
