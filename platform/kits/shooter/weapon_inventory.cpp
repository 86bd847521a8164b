/*
 * Keeps track of which weapons the player carries and moves between them, one active weapon object
 * at a time. Selecting passes through SelectWeapon, which hides the old weapon, records the new
 * index in `pending_` and sets `switching`; BringOut then completes the change, either at once or
 * from a coroutine after the delay. Input, cycling, pickups and the named operations all lead to
 * that one path, so its refusals apply to each of them. Thrown weapons are the exception: they can
 * be fired while another weapon stays out.
 */
#include "platform/kits/shooter/weapon_inventory.h"

#include <algorithm>
#include <string>

#include "platform/kits/shooter/body_mover.h"
#include "platform/kits/shooter/camera_rig.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace platform {

void WeaponInventory::DeclareOperations(OperationTable& table) {
    table.Add("ChangeSelectedWeapon", &WeaponInventory::ChangeSelectedWeapon);
    table.Add("SelecteWeapon", &WeaponInventory::SelecteWeapon);
    table.Add("SelectNextWeapon", &WeaponInventory::SelectNextWeapon);
    table.Add("SelectPreviousWeapon", &WeaponInventory::SelectPreviousWeapon);
    table.Add("ThrowGrenade", &WeaponInventory::ThrowGrenade);
    table.Add("NoThanks", &WeaponInventory::NoThanks);
    table.Add("AdVideoAmmo", &WeaponInventory::AdVideoAmmo);
    table.Add("updateBullets", &WeaponInventory::updateBullets);
}

// Returns null for an index out of range, an entry whose object is gone, or an object without a
// WeaponUnit. Callers pass unchecked indices and rely on this, as with the default grenade index
// in a shorter list.
WeaponUnit* WeaponInventory::WeaponAt(int index) const {
    if (index < 0 || index >= static_cast<int>(weaponOrder.size())) return nullptr;
    GameObject* object = weaponOrder[static_cast<std::size_t>(index)].Get();
    return object ? object->GetComponent<WeaponUnit>() : nullptr;
}

void WeaponInventory::CountWeapons() {
    totalWeapons = 0;
    for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i) {
        WeaponUnit* unit = WeaponAt(i);
        if (unit && unit->haveWeapon && unit->addsToTotalWeaps) ++totalWeapons;
    }
}

void WeaponInventory::Awake() {
    if (!playerObj || !cameraObj) {
        if (CameraRig* rig = CameraRig::Main()) {
            if (!playerObj) playerObj = rig->playerObj;
            if (!cameraObj) cameraObj = &rig->GetGameObject();
        }
    }
    WeaponUnit* current = CurrentWeaponUnit();
    // A carried current weapon is kept; otherwise the first carried entry that is not thrown takes
    // its place. If there is none, `currentWeapon` keeps its value.
    if (!current || !current->haveWeapon) {
        for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i) {
            WeaponUnit* unit = WeaponAt(i);
            if (unit && unit->haveWeapon && unit->kind != WeaponKind::Thrown) {
                currentWeapon = i;
                break;
            }
        }
    }
    for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i) {
        SetActive(weaponOrder[static_cast<std::size_t>(i)], i == currentWeapon);
    }
    CountWeapons();
    if (hooks.onWeaponChanged) hooks.onWeaponChanged(CurrentWeaponUnit());
}

void WeaponInventory::OnDisable() {
    // Put away mid-switch, the new weapon is simply out when the inventory comes back.
    if (pending_ >= 0) BringOut(pending_);
}

// Finishes a switch. The index must already have passed WeaponAt, since it is used here without a
// range check. `pending_` and `switching` are cleared before the hook runs, so a listener sees the
// switch as complete.
void WeaponInventory::BringOut(int index) {
    pending_ = -1;
    currentWeapon = index;
    SetActive(weaponOrder[static_cast<std::size_t>(index)], true);
    switching = false;
    if (hooks.onWeaponChanged) hooks.onWeaponChanged(CurrentWeaponUnit());
}

Routine WeaponInventory::SwitchRoutine(int index) {
    co_await WaitForSeconds{switchTime};
    // If OnDisable has already completed the switch, `pending_` no longer matches and there is
    // nothing left to do.
    if (pending_ == index) BringOut(index);
}

bool WeaponInventory::SelectWeapon(int index) {
    WeaponUnit* unit = WeaponAt(index);
    if (switching || !unit || !unit->haveWeapon || index == currentWeapon) return false;
    // The reload ring goes with the weapon; one still reloading reports that itself as it goes.
    if (WeaponUnit* old = CurrentWeaponUnit(); old && !old->reloading && hooks.onReloadEnded) {
        hooks.onReloadEnded(*old);
    }
    // Deactivating comes after the hook above: it triggers the old weapon's OnDisable, which
    // clears `reloading` and reports the end of a reload itself. Testing `reloading` afterwards
    // would report the same reload twice.
    if (currentWeapon >= 0 && currentWeapon < static_cast<int>(weaponOrder.size())) {
        SetActive(weaponOrder[static_cast<std::size_t>(currentWeapon)], false);
    }
    switching = true;
    pending_ = index;
    // Without a delay, or while this script is inactive and cannot run a coroutine, the switch
    // completes within the call.
    if (switchTime <= 0.0f || !IsActiveAndEnabled()) {
        BringOut(index);
    } else {
        StartCoroutine(SwitchRoutine(index));
    }
    return true;
}

void WeaponInventory::Step(int direction) {
    int count = static_cast<int>(weaponOrder.size());
    // Starts one entry away and stops before coming full circle, so the current weapon is not
    // tried again; with no other carried weapon nothing changes.
    for (int n = 1; n < count; ++n) {
        // The remainder of a negative number is negative in C++, hence the added count. With 12
        // entries, stepping back from 0 gives (-1 % 12 + 12) % 12 = 11.
        int index = ((currentWeapon + direction * n) % count + count) % count;
        WeaponUnit* unit = WeaponAt(index);
        // Grenades are thrown with their own control, not cycled through.
        if (unit && unit->haveWeapon && unit->kind != WeaponKind::Thrown) {
            SelectWeapon(index);
            return;
        }
    }
}

void WeaponInventory::SelectNextWeapon() { Step(1); }
void WeaponInventory::SelectPreviousWeapon() { Step(-1); }

void WeaponInventory::ChangeSelectedWeapon(int index) {
    WeaponUnit* unit = WeaponAt(index);
    if (!unit) {
        Logger().Warning("WeaponInventory: no weapon at order entry " + std::to_string(index));
        return;
    }
    // Must be set before selecting, because SelectWeapon refuses a weapon that is not carried. The
    // weapon stays carried even if the selection is refused during a switch.
    unit->haveWeapon = true;
    CountWeapons();
    SelectWeapon(index);
}

void WeaponInventory::SelecteWeapon() {
    ChangeSelectedWeapon(preferredWeapon ? preferredWeapon(*this) : currentWeapon);
}

void WeaponInventory::ThrowGrenade() {
    WeaponUnit* grenade = WeaponAt(grenadeOrderIndex);
    // Ammunition and fire rate are not checked here; Fire refuses on both, so a held control
    // throws at the grenade's own rate.
    if (!grenade || !grenade->haveWeapon || switching || PlayerIsDead(playerObj.Get())) return;
    grenade->Fire();
}

void WeaponInventory::NoThanks() {
    if (onNoThanks) onNoThanks(*this);
}
void WeaponInventory::AdVideoAmmo() {
    if (onAdVideoAmmo) onAdVideoAmmo(*this);
}
void WeaponInventory::updateBullets() {
    if (onUpdateBullets) onUpdateBullets(*this);
}

bool WeaponInventory::GiveWeapon(int index, int extraAmmo) {
    WeaponUnit* unit = WeaponAt(index);
    if (!unit) return false;
    // A negative amount counts as 0, and the reserve stops at the maximum: 990 + 30 with a maximum
    // of 999 gives 999.
    unit->ammo = std::min(unit->maxAmmo, unit->ammo + std::max(0, extraAmmo));
    if (!unit->haveWeapon) {
        // Brings the count up to date before it is compared with the limit, since `haveWeapon` can
        // be changed from outside without a recount.
        CountWeapons();
        WeaponUnit* current = CurrentWeaponUnit();
        if (unit->addsToTotalWeaps && totalWeapons >= maxWeapons && current &&
            current->addsToTotalWeaps) {
            current->haveWeapon = false;  // swapped for the one picked up
        }
        unit->haveWeapon = true;
        CountWeapons();
    }
    // Picking up grenades leaves the weapon in hand out.
    if (unit->kind != WeaponKind::Thrown) SelectWeapon(index);
    return true;
}

void WeaponInventory::Update() {
    CountWeapons();
    ShooterInput in = ReadShooterInput(playerObj.Get());
    // Handled ahead of the selection controls, so a grenade can go off in the same frame as a
    // weapon change; ThrowGrenade does its own check for a switch under way.
    if (in.grenadeHold) ThrowGrenade();
    if (switching) return;
    if (in.selectNextPress) {
        SelectNextWeapon();
    } else if (in.selectPrevPress) {
        SelectPreviousWeapon();
    } else if (in.selectGrenPress) {
        SelectWeapon(grenadeOrderIndex);
    } else {
        for (int i = 0; i < 10; ++i) {
            // Number controls map straight to order entries 0 to 9, and the lowest one pressed
            // wins.
            if (in.selectWeapPress[static_cast<std::size_t>(i)]) {
                SelectWeapon(i);
                break;
            }
        }
    }
}

WeaponInventory* FindPlayerInventory(GameObject* player) {
    if (player) {
        if (auto* inventory = player->GetComponentInChildren<WeaponInventory>(true)) return inventory;
    }
    CameraRig* rig = CameraRig::Main();
    // The rig's weapon object is accepted only when no player was given, the rig names no player,
    // or both are the same, so another player's inventory is not returned.
    if (rig && rig->weaponObj && (!player || !rig->playerObj || rig->playerObj == player)) {
        return rig->weaponObj->GetComponent<WeaponInventory>();
    }
    return nullptr;
}

}  // namespace platform
