/*
 * Runs one pickup from level start to removal. Start finds the player through the main camera rig
 * and keeps that reference for the clean-up later on. A use by a hurt player heals and, if the
 * item is set to go, ends in Remove; the timed DestroyWeapon ends there too. Remove marks the item
 * as used, lets go of what is stuck to it and only then destroys it, and that order matters.
 */
#include "player/health_pickup.h"

#include <vector>

#include "platform/kits/shooter/arrow_projectile.h"
#include "platform/kits/shooter/body_mover.h"
#include "platform/kits/shooter/camera_rig.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/kits/shooter/kit_effects.h"
#include "platform/physics/physics.h"
#include "platform/kits/shooter/weapon_fx.h"
#include "player/fps_player.h"

namespace {

using platform::GameObject;

constexpr float kVolume = 0.9f;
constexpr float kSpatialBlend = 1.0f;
constexpr float kPitch = 1.0f;
constexpr float kMinDistance = 1.0f;
constexpr float kMaxDistance = 500.0f;

// Walks the tree below `object` depth first and appends to `found`; components on `object` itself
// are not collected.
template <typename T>
void CollectInChildren(const GameObject& object, std::vector<T*>& found) {
    for (const auto& child : object.Children()) {
        for (T* component : child->GetComponents<T>()) found.push_back(component);
        CollectInChildren(*child, found);
    }
}

}  // namespace

void HealthPickup::DeclareOperations(platform::OperationTable& table) {
    table.Add("PickUpItem", &HealthPickup::PickUpItem);
    table.Add("DestroyWeapon", &HealthPickup::DestroyWeapon);
    table.Add("FreePooledObjects", &HealthPickup::FreePooledObjects);
}

void HealthPickup::Start() {
    myTransform = &GetTransform();
    const platform::CameraRig* rig = platform::CameraRig::Main();
    GameObject* player = rig ? rig->playerObj.Get() : nullptr;
    // With no rig or player, FPSPlayerComponent stays null; FreePooledObjects copes with that by
    // hiding the holes without moving them.
    if (!player) return;
    FPSPlayerComponent = player->GetComponent<FPSPlayer>();

    // The item is solid for the use ray; the player's body must still walk through it. Its
    // trigger keeps touching the body, which is how walking over it takes it.
    const platform::BodyMover* mover = player->GetComponent<platform::BodyMover>();
    platform::Collider* body = mover && mover->capsule
                                   ? static_cast<platform::Collider*>(mover->capsule.Get())
                                   : player->GetComponent<platform::CharacterController>();
    if (!body) return;
    for (platform::Collider* own : GetGameObject().GetComponents<platform::Collider>()) {
        if (!own->isTrigger) platform::PhysicsWorld().IgnoreCollision(*own, *body);
    }
}

void HealthPickup::PickUpItem(GameObject* user) {
    if (used_) return;
    FPSPlayer* player = user ? user->GetComponent<FPSPlayer>() : nullptr;
    if (!player) return;
    // With FPSPlayer's defaults, 100 of 200 health heals, while exactly 200 takes the other branch
    // and leaves the item in place.
    if (player->hitPoints < player->maximumHitPoints) {
        player->HealPlayer(healthToAdd, false);
        PlayAtItem(pickupSound);
        if (removeOnUse) Remove();
    } else {
        PlayAtItem(fullSound);
    }
}

// Counts in game time and needs the clock to pass the deadline: started at 10 with a wait of 5, it
// removes the item on the first frame later than 15.
platform::Routine HealthPickup::DestroyWeapon(float waitTime) {
    startTime = platform::GameTime().time;
    while (platform::GameTime().time <= startTime + waitTime) co_await platform::NextFrame{};
    Remove();
}

void HealthPickup::FreePooledObjects() {
    GameObject& self = GetGameObject();

    // The holes are gathered before any is moved, because SetParent changes the child lists the
    // search walks.
    std::vector<platform::DecalFader*> decals;
    CollectInChildren(self, decals);
    if (!decals.empty()) {
        const FPSPlayer* player = FPSPlayerComponent.Get();
        const platform::WeaponFx* fx = player ? player->WeaponFxComponent.Get() : nullptr;
        GameObject* pool = fx ? fx->decalPool.Get() : nullptr;
        for (platform::DecalFader* decal : decals) {
            // Back under the pool, or the hole would go with the item and the pool lose a copy.
            if (pool) decal->GetTransform().SetParent(&pool->GetTransform());
            // A hole may keep its visible part in a separate object; without one, the hole's own
            // object is switched off.
            GameObject* look = decal->decalObj ? decal->decalObj.Get() : &decal->GetGameObject();
            look->SetActive(false);
        }
    }

    std::vector<platform::ArrowProjectile*> arrows;
    CollectInChildren(self, arrows);
    for (platform::ArrowProjectile* arrow : arrows) arrow->Release();
}

void HealthPickup::PlayAtItem(const platform::ClipRef& clip) const {
    if (!clip) return;
    platform::OneShotAudio::PlayClipAt(clip, GetTransform().Position(), kVolume, kSpatialBlend,
                                       kPitch, kMinDistance, kMaxDistance);
}

// The flag makes a second call harmless, for instance when the timer runs out in the frame of a
// healing use.
void HealthPickup::Remove() {
    if (used_) return;
    used_ = true;
    FreePooledObjects();
    platform::Destroy(&GetGameObject());
}
