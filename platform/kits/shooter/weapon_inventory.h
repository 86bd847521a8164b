#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/script.h"
#include "platform/kits/shooter/weapon_unit.h"

namespace platform {

class GameObject;

/// The player's weapons, on the weapon object: `weaponOrder` lists the weapon objects (each with
/// a WeaponUnit, thrown grenades at entry `grenadeOrderIndex`), of which the carried ones
/// (`haveWeapon`) can be selected. Only the current weapon's object is active. A switch puts the
/// current weapon away at once and brings the new one out `switchTime` seconds later, with
/// `switching` set in between. The controls select the next or previous carried weapon, a
/// weapon by number or the grenades, and throw a grenade while the grenade control is held.
class WeaponInventory : public Script<WeaponInventory> {
public:
    static constexpr std::string_view kTypeName = "WeaponInventory";
    static void DeclareOperations(OperationTable& table);
    static constexpr int kGrenadeOrderIndex = 11;

    std::vector<Handle<GameObject>> weaponOrder;
    int currentWeapon = 0;
    bool switching = false;
    /// How many counted weapons (`addsToTotalWeaps`) the player may carry.
    int maxWeapons = 10;
    /// How many counted weapons the player carries.
    int totalWeapons = 0;
    float switchTime = 0.4f;
    int grenadeOrderIndex = kGrenadeOrderIndex;

    /// The player object (its controls and body) and the camera the weapons fire from; when
    /// unset, taken from the main camera's CameraRig at awake.
    Handle<GameObject> playerObj;
    Handle<GameObject> cameraObj;

    WeaponHooks hooks;
    /// The order entry `SelecteWeapon` brings out; unset, the current one.
    std::function<int(WeaponInventory&)> preferredWeapon;
    /// The ammunition offer's buttons: what `NoThanks`, `AdVideoAmmo` and `updateBullets` do.
    std::function<void(WeaponInventory&)> onNoThanks;
    std::function<void(WeaponInventory&)> onAdVideoAmmo;
    std::function<void(WeaponInventory&)> onUpdateBullets;

    void Awake() override;
    void OnDisable() override;
    void Update() override;

    /// Starts switching to the carried weapon at `index`; false when it is not carried, is the
    /// current one, or a switch is under way.
    bool SelectWeapon(int index);
    void SelectNextWeapon();
    void SelectPreviousWeapon();
    /// Marks the weapon at `index` as carried and switches to it.
    void ChangeSelectedWeapon(int index);
    /// `ChangeSelectedWeapon` with the preferred weapon.
    void SelecteWeapon();
    /// Throws one grenade without switching, when the grenade weapon has any left and the
    /// player lives.
    void ThrowGrenade();
    void NoThanks();
    void AdVideoAmmo();
    void updateBullets();

    /// A weapon pickup: carries the weapon at `index` (in place of the current one when the
    /// inventory is full and it counts) with `extraAmmo` more in reserve, and selects it.
    /// Returns false when there is no such weapon.
    bool GiveWeapon(int index, int extraAmmo);

    WeaponUnit* WeaponAt(int index) const;
    WeaponUnit* CurrentWeaponUnit() const { return WeaponAt(currentWeapon); }
    void CountWeapons();

private:
    Routine SwitchRoutine(int index);
    void BringOut(int index);
    void Step(int direction);
    int pending_ = -1;
};

/// The inventory of the player `player`: under the player object, else on the weapon object of
/// the main camera's CameraRig.
WeaponInventory* FindPlayerInventory(GameObject* player);

}  // namespace platform
