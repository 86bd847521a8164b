/*
 * Handles picking up weapons and ammunition through the PickUpItem message. Each item finds the
 * user's inventory, looks up its weapon by number and changes that weapon's state. Only a pickup
 * that took effect goes on to play the sound and remove the item.
 */
#include "platform/kits/shooter/pickups.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/kits/shooter/kit_effects.h"
#include "platform/kits/shooter/weapon_inventory.h"

namespace platform {

namespace {

void Taken(Behaviour& item, const ClipRef& sound, bool removeOnUse) {
    if (sound) {
        // The sound gets an object of its own, because the item may be destroyed right after and
        // would cut it off.
        OneShotAudio::PlayClipAt(sound, item.GetTransform().Position(), 0.9f, 1.0f, 1.0f, 1.0f,
                                 500.0f);
    }
    if (removeOnUse) Destroy(&item.GetGameObject());
}

}  // namespace

void WeaponItem::DeclareOperations(OperationTable& table) {
    table.Add("PickUpItem", &WeaponItem::PickUpItem);
}

void WeaponItem::PickUpItem(GameObject* user) {
    WeaponInventory* inventory = FindPlayerInventory(user);
    if (!inventory) return;
    WeaponUnit* unit = inventory->WeaponAt(weaponNumber);
    if (!unit) {
        Logger().Warning("WeaponItem " + GetGameObject().Path() + ": no weapon " +
                         std::to_string(weaponNumber));
        return;
    }
    // A weapon already carried is only worth its rounds when the item goes away with them.
    if (unit->haveWeapon && !removeOnUse) return;
    inventory->GiveWeapon(weaponNumber, ammoToAdd);
    Taken(*this, pickupSound, removeOnUse);
}

void AmmoItem::DeclareOperations(OperationTable& table) {
    table.Add("PickUpItem", &AmmoItem::PickUpItem);
}

void AmmoItem::PickUpItem(GameObject* user) {
    WeaponInventory* inventory = FindPlayerInventory(user);
    WeaponUnit* unit = inventory ? inventory->WeaponAt(weaponNumber) : nullptr;
    // A full reserve leaves the item lying for later. Otherwise the item is used up whole: 80
    // rounds of 90 plus 30 gives 90, and the other 20 are lost.
    if (!unit || unit->ammo >= unit->maxAmmo) return;
    unit->ammo = std::min(unit->maxAmmo, unit->ammo + ammoToAdd);
    Taken(*this, pickupSound, removeOnUse);
}

}  // namespace platform
