#pragma once

#include <array>
#include <string_view>

namespace content {

/// One weapon of the lobby's ten-weapon store and what it is in a level.
struct StoreWeapon {
    /// The weapon's object in the player's weapon order (content/player_rig.cpp), which the
    /// rig checks against `orderEntry`.
    std::string_view name;
    /// What the store's details call it.
    std::string_view title;
    /// The entry of the player's weapon order a level hands out for it.
    int orderEntry;
};

/// The store's weapons in store order, weapon k owned under "Gun" + (k + 1): the free M1991,
/// the knife, then the weapon shop's eight guns as they follow in the weapon order.
inline constexpr std::array<StoreWeapon, 10> kStoreWeapons = {{
    {"M1991", "M1991", 2},
    {"Knife", "Knife", 1},
    {"MachineGun", "Machine Gun", 3},
    {"AK47", "AK47", 4},
    {"Sniper", "Sniper", 5},
    {"ShotGun", "Shotgun", 6},
    {"MP5", "MP5", 7},
    {"SMG", "SMG", 8},
    {"SCRifle", "SC Rifle", 9},
    {"HMG", "HMG", 10},
}};

/// The line on the store saying what its weapons are for.
inline constexpr std::string_view kStoreWeaponNote =
    "Carried into every level beside your shop gun: switch to it with the weapon button";

/// The weapon-order entry a level hands out beside the weapon shop's gun: the store weapon last
/// played ("Gun"), while it is owned. -1 when "Gun" was never stored, names no store weapon or
/// one not owned, so that an old or edited save never carries a gun that was not paid for.
int CarriedStoreEntry();

}  // namespace content
