#pragma once

#include <string_view>
#include <vector>

#include "platform/core/script.h"

namespace platform {
class WeaponInventory;
}

/// The weapon-selection overlay's row of weapon buttons: open for the weapons the player owns,
/// locked for the rest. A button hands its weapon to the player's inventory; closing the overlay
/// gives the player the game back.
class SelectedWeapons : public platform::Script<SelectedWeapons> {
public:
    static constexpr std::string_view kTypeName = "SelectedWeapons";
    static void DeclareOperations(platform::OperationTable& table);

    /// One weapon button of the overlay and the ownership flag that opens it.
    struct Slot {
        platform::Handle<platform::GameObject> button;
        std::string_view key;
    };
    /// The overlay's buttons of the weapons for sale, in shop order (the free weapon's button is
    /// always open and not among them); each has a child "GunLock", the lock marker.
    std::vector<Slot> weaponorder;

    void Start() override;

    /// Opens the buttons of the weapons owned now; never locks one.
    void UnlockWeapons();
    /// Switches the player to the entry `value` of the inventory's weapon order.
    void SelectthisWeapon(int value);
    /// Switches the player to the weapon last left on show in the shop.
    void SelectinWeapons();
    /// Closes the overlay, giving back the game as the mission controller found it on opening.
    void OffGunSelection();

private:
    static platform::WeaponInventory* Inventory();
};
