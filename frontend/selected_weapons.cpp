#include "frontend/selected_weapons.h"

#include <string>

#include "mission/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "platform/kits/shooter/weapon_inventory.h"

namespace {

constexpr std::string_view kLockName = "GunLock";

/// Opens or locks one weapon button of the overlay; a slot the scene left empty is skipped.
void SetOpen(platform::GameObject* slot, bool open) {
    if (!slot) return;
    if (auto* button = slot->GetComponent<platform::Button>()) button->interactable = open;
    if (platform::GameObject* lock = slot->FindChild(kLockName)) lock->SetActive(!open);
}

}  // namespace

void SelectedWeapons::DeclareOperations(platform::OperationTable& table) {
    table.Add("UnlockWeapons", &SelectedWeapons::UnlockWeapons);
    table.Add("SelectthisWeapon", &SelectedWeapons::SelectthisWeapon);
    table.Add("SelectinWeapons", &SelectedWeapons::SelectinWeapons);
    table.Add("OffGunSelection", &SelectedWeapons::OffGunSelection);
}

void SelectedWeapons::Start() {
    for (const Slot& slot : weaponorder) SetOpen(slot.button.Get(), false);
    UnlockWeapons();
}

void SelectedWeapons::UnlockWeapons() {
    for (const Slot& slot : weaponorder) {
        // A slot without a key has nothing to open it and stays as it is.
        if (!slot.key.empty() && platform::Prefs().GetInt(slot.key, 0) == 1) SetOpen(slot.button.Get(), true);
    }
}

platform::WeaponInventory* SelectedWeapons::Inventory() {
    // The overlay hides the first-person camera, so the main camera cannot lead to the
    // inventory while it is open: the mission controller's weapon object does.
    if (GameManager* manager = GameManager::instance.Get(); manager && manager->Fpsweapon) {
        if (auto* inventory = manager->Fpsweapon->GetComponent<platform::WeaponInventory>()) {
            return inventory;
        }
    }
    if (auto* inventory = platform::FindPlayerInventory(nullptr)) return inventory;
    platform::Logger().Warning("SelectedWeapons: no player weapon inventory to hand a weapon to");
    return nullptr;
}

void SelectedWeapons::SelectthisWeapon(int value) {
    if (platform::WeaponInventory* inventory = Inventory()) inventory->ChangeSelectedWeapon(value);
}

void SelectedWeapons::SelectinWeapons() {
    if (platform::WeaponInventory* inventory = Inventory()) inventory->SelecteWeapon();
}

void SelectedWeapons::OffGunSelection() {
    if (GameManager* manager = GameManager::instance.Get()) {
        manager->CloseGunSelection();
    } else {
        platform::GameTime().SetTimeScale(1.0f);
    }
}
