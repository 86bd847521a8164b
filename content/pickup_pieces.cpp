#include "content/pickup_pieces.h"

#include <string>

#include "content/pieces.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/physics/collider.h"
#include "platform/core/game_object.h"
#include "platform/kits/npc/npc_brain.h"
#include "player/auto_shooting.h"
#include "player/bomber.h"
#include "player/edge_climb_trigger_activate.h"
#include "player/health_pickup.h"

namespace content {

using platform::GameObject;
using platform::Vec3;

namespace {

constexpr Vec3 kBoxSize{0.6f, 0.4f, 0.6f};
/// The charge is armed a little further out than a bomber's attack range, so a bomber that
/// stops to shoot from there has already reached the player.
constexpr float kChargeReach = 3.0f;
constexpr float kClimbZone = 2.0f;

}  // namespace

GameObject* HealthPickupItem(std::string_view name, GameObject* parent, Vec3 at) {
    GameObject* item = GameObject::Create(name, parent);
    item->SetTag("Usable");
    item->GetTransform().SetPosition({at.x, at.y + kBoxSize.y * 0.5f, at.z});
    // Solid, so the use ray meets it; the pickup itself lets the player's body through.
    item->AddComponent<platform::BoxCollider>()->size = kBoxSize;
    // The player's body is no trigger, so the box needs one of its own to be walked over.
    auto* reach = item->AddComponent<platform::BoxCollider>();
    reach->size = kBoxSize;
    reach->isTrigger = true;
    // A white first-aid box with a red cross on its lid.
    Look(item, platform::PrimitiveShape::Box, kBoxSize, platform::Color{0.92f, 0.92f, 0.9f, 1.0f});
    GameObject* cross = GameObject::Create("Cross", item);
    Look(cross, platform::PrimitiveShape::Box, {kBoxSize.x * 0.7f, 0.02f, kBoxSize.z * 0.22f},
         platform::Color{0.8f, 0.1f, 0.1f, 1.0f}, {0.0f, kBoxSize.y * 0.5f, 0.0f});
    Look(GameObject::Create("CrossBar", item), platform::PrimitiveShape::Box,
         {kBoxSize.x * 0.22f, 0.02f, kBoxSize.z * 0.7f}, platform::Color{0.8f, 0.1f, 0.1f, 1.0f},
         {0.0f, kBoxSize.y * 0.5f, 0.0f});
    auto* pickup = item->AddComponent<HealthPickup>();
    pickup->pickupSound = platform::MakeClip("HealthPickup", 0.6f);
    pickup->fullSound = platform::MakeClip("HealthFull", 0.2f);
    pickup->healthPickupReticle = "HealthReticle";
    return item;
}

GameObject* BomberCharge(GameObject* soldier) {
    auto* animator = soldier->AddComponent<platform::Animator>();
    animator->AddState("Run", 0.8f, true);
    animator->AddState("Suicide", 2.0f, false);
    animator->AddParameter("SuicidePlay", platform::AnimatorParameterType::Trigger);
    animator->AddTransition({std::string(platform::Animator::kAnyState),
                             "Suicide",
                             {{platform::AnimatorConditionMode::If, "SuicidePlay"}}});
    if (auto* brain = soldier->GetComponent<platform::NpcBrain>()) brain->animator = animator;

    GameObject* charge = GameObject::Create("BomberCharge", soldier);
    charge->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    auto* trigger = charge->AddComponent<platform::BoxCollider>();
    trigger->size = {kChargeReach * 2.0f, 2.0f, kChargeReach * 2.0f};
    trigger->isTrigger = true;
    // Switched on when the charge is armed: the fuse's beeping until it goes off.
    auto* fuse = charge->AddComponent<platform::AudioSource>();
    fuse->SetClip(platform::MakeClip("BomberFuse", 0.5f));
    fuse->loop = true;
    fuse->SetSpatialBlend(1.0f);
    fuse->SetEnabled(false);
    // The charge strapped to the bomber's chest.
    Look(charge, platform::PrimitiveShape::Box, {0.5f, 0.3f, 0.2f}, platform::Color{0.8f, 0.15f, 0.1f, 1.0f},
         {0.0f, 0.35f, 0.25f});
    auto* bomber = charge->AddComponent<Bomber>();
    bomber->mainObject = soldier;
    // A dead bomber's charge goes dark and can no longer be set off.
    bomber->DestroyOnZeroHealth = charge;
    return charge;
}

GameObject* AutoShootingToggle(GameObject* panel) {
    GameObject* toggle = Node("AutoShooting", panel);
    auto* shooting = toggle->AddComponent<AutoShooting>();
    Label("AutoShootingTitle", toggle, "Auto Fire");
    shooting->GreenButton =
        ButtonNode("GreenButton", toggle, toggle, AutoShooting::kTypeName, "AutoShootingOff");
    shooting->RedButton =
        ButtonNode("RedButton", toggle, toggle, AutoShooting::kTypeName, "AutoShootingOn");
    return toggle;
}

void EdgeClimb(GameObject* parent, Vec3 top, float side, Vec3 towards) {
    GameObject* edge = GameObject::Create("EdgeClimbTrigger", parent);
    edge->GetTransform().SetPosition({top.x, top.y - 0.5f, top.z});
    auto* climb = edge->AddComponent<platform::BoxCollider>();
    climb->size = {side + 0.5f, 1.0f, side + 0.5f};
    climb->isTrigger = true;
    climb->SetEnabled(false);

    // Clear of the tower, so only someone coming to its foot sets it off.
    const float out = side * 0.5f + kClimbZone;
    GameObject* foot = GameObject::Create("EdgeClimbActivate", parent);
    foot->GetTransform().SetPosition({top.x + towards.x * out, 1.05f, top.z + towards.z * out});
    auto* zone = foot->AddComponent<platform::BoxCollider>();
    zone->size = {kClimbZone, 2.0f, kClimbZone};
    zone->isTrigger = true;
    foot->AddComponent<EdgeClimbTriggerActivate>()->triggerToActivate = climb;
}

}  // namespace content
