#pragma once

#include <array>
#include <string_view>

#include "platform/kits/combat/combat_hooks.h"

/// The names of the player's controls on the touch layer (and a gamepad's, where one is
/// mapped): what the on-screen sticks and buttons, the scenarios' `press`/`axis` commands and
/// InputControl's reading agree on. The kits are told them through KitControlNames().
namespace control_names {

inline constexpr std::string_view Forward = "Forward";
inline constexpr std::string_view Back = "Back";
inline constexpr std::string_view Left = "Left";
inline constexpr std::string_view Right = "Right";
inline constexpr std::string_view MoveX = "Joystick Move X";
inline constexpr std::string_view MoveY = "Joystick Move Y";
inline constexpr std::string_view LookX = "Joystick Look X";
inline constexpr std::string_view LookY = "Joystick Look Y";
inline constexpr std::string_view MouseX = "Mouse X";
inline constexpr std::string_view MouseY = "Mouse Y";
/// The touch layer's wheel, spelt apart from the standard input's "Mouse ScrollWheel".
inline constexpr std::string_view MouseScrollWheel = "Mouse Scroll Wheel";
inline constexpr std::string_view RightTrigger = "Xbox R Trigger";
inline constexpr std::string_view LeftTrigger = "Xbox L Trigger";
inline constexpr std::string_view DpadX = "Xbox Dpad X";
inline constexpr std::string_view DpadY = "Xbox Dpad Y";

inline constexpr std::string_view Fire = "Fire";
inline constexpr std::string_view Zoom = "Zoom";
inline constexpr std::string_view Reload = "Reload";
inline constexpr std::string_view FireMode = "Fire Mode";
inline constexpr std::string_view Jump = "Jump";
inline constexpr std::string_view Crouch = "Crouch";
inline constexpr std::string_view Prone = "Prone";
inline constexpr std::string_view Sprint = "Sprint";
inline constexpr std::string_view LeanLeft = "Lean Left";
inline constexpr std::string_view LeanRight = "Lean Right";
inline constexpr std::string_view Use = "Use";
inline constexpr std::string_view ThrowGrenade = "Throw Grenade";
inline constexpr std::string_view MeleeAttack = "Melee Attack";
inline constexpr std::string_view ToggleFlashlight = "Toggle Flashlight";
inline constexpr std::string_view HolsterWeapon = "Holster Weapon";
inline constexpr std::string_view DropWeapon = "Drop Weapon";
inline constexpr std::string_view BulletTime = "Bullet Time";
inline constexpr std::string_view ToggleDeadzoneAiming = "Toggle Deadzone Aiming";
inline constexpr std::string_view Help = "Help";
inline constexpr std::string_view MainMenu = "Main Menu";
inline constexpr std::string_view Pause = "Pause";
inline constexpr std::string_view SelectNextWeapon = "Select Next Weapon";
inline constexpr std::string_view SelectPreviousWeapon = "Select Previous Weapon";
inline constexpr std::string_view SelectNextGrenade = "Select Next Grenade";
/// "Select Weapon 0" ... "Select Weapon 9", by number.
inline constexpr std::array<std::string_view, 10> SelectWeapon = {
    "Select Weapon 0", "Select Weapon 1", "Select Weapon 2", "Select Weapon 3",
    "Select Weapon 4", "Select Weapon 5", "Select Weapon 6", "Select Weapon 7",
    "Select Weapon 8", "Select Weapon 9"};

/// Every name the game reads as a button of the touch layer, and every name it reads as an
/// axis there: what `press`, `release` and `axis` in a scenario may name. Any other name would
/// set an input nothing reads.
inline constexpr std::array<std::string_view, 38> TouchButtons = {
    Forward, Back, Left, Right, Fire, Zoom, Reload, FireMode, Jump, Crouch, Prone, Sprint,
    LeanLeft, LeanRight, Use, ThrowGrenade, MeleeAttack, ToggleFlashlight, HolsterWeapon,
    DropWeapon, BulletTime, ToggleDeadzoneAiming, Help, MainMenu, Pause, SelectNextWeapon,
    SelectPreviousWeapon, SelectNextGrenade, SelectWeapon[0], SelectWeapon[1], SelectWeapon[2],
    SelectWeapon[3], SelectWeapon[4], SelectWeapon[5], SelectWeapon[6], SelectWeapon[7],
    SelectWeapon[8], SelectWeapon[9]};
inline constexpr std::array<std::string_view, 11> TouchAxes = {
    MoveX, MoveY, LookX, LookY, MouseX, MouseY, MouseScrollWheel, RightTrigger, LeftTrigger,
    DpadX, DpadY};

/// The alternate rig (playercontroller) turns and changes weapons on the standard input's
/// pointer axes.
inline constexpr std::string_view RigTurn = "Mouse X";
inline constexpr std::string_view RigWeaponScroll = "Mouse ScrollWheel";

}  // namespace control_names

/// The controls above, as the kits read them.
platform::KitInputMap KitControlNames();
