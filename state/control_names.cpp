/*
 * Copies the shared control names into the input map that the combat kits read.
 */
#include "state/control_names.h"

#include <string>

platform::KitInputMap KitControlNames() {
    using namespace control_names;
    platform::KitInputMap map;
    map.forward = Forward;
    map.back = Back;
    map.left = Left;
    map.right = Right;
    map.moveX = MoveX;
    map.moveY = MoveY;
    map.lookX = LookX;
    map.lookY = LookY;
    map.fire = Fire;
    map.reload = Reload;
    map.jump = Jump;
    map.crouch = Crouch;
    map.prone = Prone;
    map.sprint = Sprint;
    map.zoom = Zoom;
    map.melee = MeleeAttack;
    map.throwGrenade = ThrowGrenade;
    map.toggleDeadzone = ToggleDeadzoneAiming;
    map.selectNextWeapon = SelectNextWeapon;
    map.selectPreviousWeapon = SelectPreviousWeapon;
    map.selectNextGrenade = SelectNextGrenade;
    // The names array sets the bound, so the map's selectWeapon must accept indices 0 to 9; slot 3
    // gets "Select Weapon 3".
    for (std::size_t i = 0; i < SelectWeapon.size(); ++i) {
        map.selectWeapon[i] = std::string(SelectWeapon[i]);
    }
    // The rig turns on "Mouse X", whereas lookX above carries "Joystick Look X".
    map.rigTurn = RigTurn;
    map.rigWeaponScroll = RigWeaponScroll;
    return map;
}
