#pragma once

#include <string>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/core/script.h"

namespace platform {

class GameObject;

/// A weapon lying in the level. The player's use ray (the message "PickUpItem" with the player
/// object) or walking over it gives the player the weapon at `weaponNumber` of its inventory's
/// weapon order, with `ammoToAdd` rounds in reserve.
class WeaponItem : public Script<WeaponItem> {
public:
    static constexpr std::string_view kTypeName = "WeaponItem";
    static void DeclareOperations(OperationTable& table);

    int weaponNumber = 0;
    int ammoToAdd = 0;
    bool removeOnUse = true;
    /// The item's own pick-up reticle; empty for the generic one.
    std::string pickupReticle;
    ClipRef pickupSound;

    void PickUpItem(GameObject* user);
};

/// Ammunition lying in the level: "PickUpItem" adds `ammoToAdd` to the reserve of the weapon at
/// `weaponNumber` (up to its `maxAmmo`). Nothing is taken while that reserve is full.
class AmmoItem : public Script<AmmoItem> {
public:
    static constexpr std::string_view kTypeName = "AmmoItem";
    static void DeclareOperations(OperationTable& table);

    int weaponNumber = 0;
    int ammoToAdd = 30;
    bool removeOnUse = true;
    std::string pickupReticle;
    ClipRef pickupSound;

    void PickUpItem(GameObject* user);
};

}  // namespace platform
