#pragma once

#include "platform/kits/combat/combat_hooks.h"

/// The game's physics layers. FPSPlayer's start-up keeps the player's body out of contact with
/// the enemy bodies and the weapon layers (its ignore list); the kits are told theirs through
/// KitLayerTable().
namespace game_layers {

/// Level geometry: where the use ray sends the followers.
inline constexpr int Ground = 0;
inline constexpr int Ui = 5;
/// The player's own body, left out of the player's shots and use ray.
inline constexpr int Player = 8;
/// The enemies' body parts (their NpcHitZones), which the shots and the use ray look for.
inline constexpr int NpcBody = 13;

}  // namespace game_layers

/// The layers above, as the kits use them.
inline platform::KitLayers KitLayerTable() {
    platform::KitLayers layers;
    layers.player = game_layers::Player;
    layers.npcBody = game_layers::NpcBody;
    return layers;
}
