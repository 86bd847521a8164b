#pragma once

#include <string>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/script.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class FPSPlayer;

/// A first-aid box lying in the level, tagged "Usable". The player's use ray hands it the
/// player ("PickUpItem"); below full health it heals `healthToAdd` and goes, at full health it
/// stays and only plays `fullSound`. The player walks through it, and walking over it (its
/// trigger touching the player) puts it into the first-aid kits (FPSPlayer's trigger contact).
class HealthPickup : public platform::Script<HealthPickup> {
public:
    static constexpr std::string_view kTypeName = "HealthPickup";
    static void DeclareOperations(platform::OperationTable& table);

    float healthToAdd = 25.0f;
    /// The item goes after a use that healed.
    bool removeOnUse = true;
    platform::ClipRef pickupSound;
    /// Played when the player is already at full health.
    platform::ClipRef fullSound;
    /// Shown while the player aims at it; empty for the player's own pick-up reticle.
    std::string healthPickupReticle;

    platform::Handle<platform::Transform> myTransform;
    platform::Handle<FPSPlayer> FPSPlayerComponent;
    /// When DestroyWeapon started counting.
    float startTime = 0.0f;

    void Start() override;

    /// `user` is the player's object.
    void PickUpItem(platform::GameObject* user);
    /// Removes the item `waitTime` seconds from now.
    platform::Routine DestroyWeapon(float waitTime);
    /// Lets go of the bullet holes and arrows stuck in the item before it goes.
    void FreePooledObjects();

private:
    void PlayAtItem(const platform::ClipRef& clip) const;
    void Remove();

    // Set once a use has removed the item: it lingers until the end of the frame and must not
    // heal a second time in between.
    bool used_ = false;
};
