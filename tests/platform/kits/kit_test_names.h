#pragma once

// The control names the kit tests install: the game's own, as test data, so the tests read
// like the scenarios that press the same controls.

#include <string>

#include "platform/kits/combat/combat_hooks.h"

namespace platform::test {

/// The layer the game's scenes put NPC body parts on.
inline constexpr int kGameLikeBodyLayer = 13;

inline KitInputMap GameLikeInputMap() {
    KitInputMap map;
    map.forward = "Forward";
    map.back = "Back";
    map.left = "Left";
    map.right = "Right";
    map.moveX = "Joystick Move X";
    map.moveY = "Joystick Move Y";
    map.lookX = "Joystick Look X";
    map.lookY = "Joystick Look Y";
    map.fire = "Fire";
    map.reload = "Reload";
    map.jump = "Jump";
    map.crouch = "Crouch";
    map.prone = "Prone";
    map.sprint = "Sprint";
    map.zoom = "Zoom";
    map.melee = "Melee Attack";
    map.throwGrenade = "Throw Grenade";
    map.toggleDeadzone = "Toggle Deadzone Aiming";
    map.selectNextWeapon = "Select Next Weapon";
    map.selectPreviousWeapon = "Select Previous Weapon";
    map.selectNextGrenade = "Select Next Grenade";
    for (std::size_t i = 0; i < map.selectWeapon.size(); ++i) {
        map.selectWeapon[i] = "Select Weapon " + std::to_string(i);
    }
    map.rigTurn = "Mouse X";
    map.rigWeaponScroll = "Mouse ScrollWheel";
    return map;
}

}  // namespace platform::test
