/*
 * Runs a charge that goes off once: the player's contact arms it, a delayed call by name sets it
 * off, and a check on contact and after each frame hides its look when the linked soldier has no
 * hit points left. The soldier's health is read again at the explosion, so what happens during the
 * fuse counts.
 */
#include "player/bomber.h"

#include <string>

#include "mission/game_manager.h"
#include "mission/objectives_handler.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/kits/shooter/camera_rig.h"
#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/kits/npc/npc_brain.h"
#include "platform/kits/npc/npc_damage.h"
#include "platform/kits/shooter/weapon_fx.h"
#include "player/fps_player.h"

void Bomber::DeclareOperations(platform::OperationTable& table) {
    table.Add("waitforseconds", &Bomber::waitforseconds);
}

void Bomber::OnTriggerEnter(platform::Collider& other) {
    if (other.GetGameObject().CompareTag("Player")) Arm();
    HideIfDead();
}

void Bomber::LateUpdate() {
    HideIfDead();
}

void Bomber::Arm() {
    if (auto* fuse = GetComponent<platform::AudioSource>()) fuse->SetEnabled(true);
    // One contact arms it; the charge does not go off twice.
    if (auto* trigger = GetComponent<platform::BoxCollider>()) trigger->SetEnabled(false);
    const platform::NpcBrain* brain =
        mainObject ? mainObject->GetComponent<platform::NpcBrain>() : nullptr;
    // A missing brain or animator costs the animation; the fuse still runs.
    if (platform::Animator* animator = brain ? brain->animator.Get() : nullptr)
        animator->SetTrigger("SuicidePlay");
    if (platform::GameObject* soldier = GetGameObject().Parent())
        platform::Destroy(soldier, DestroyTime);
    // The string has to match the name added in `DeclareOperations`.
    Invoke("waitforseconds", ExplosionWaitTime);
    platform::Logger().Info("Bomber " + GetGameObject().Path() + ": armed");
}

void Bomber::waitforseconds() {
    const platform::NpcDamage* health = Health();
    // A soldier killed during the fuse, or one without `NpcDamage`, ends it here: no progress,
    // damage or sound.
    if (!health || health->hitPoints <= 0.0f) return;
    if (ObjectivesHandler* story = ObjectivesHandler::instance.Get()) story->Progressed();

    const platform::CameraRig* rig = platform::CameraRig::Main();
    platform::GameObject* playerObject = rig ? rig->playerObj.Get() : nullptr;
    FPSPlayer* player = playerObject ? playerObject->GetComponent<FPSPlayer>() : nullptr;
    if (player) {
        if (platform::WeaponFx* fx = player->WeaponFxComponent.Get())
            fx->ExplosionEffect(GetTransform().Position());
        // No distance is tested, so the player is hurt wherever he has got to. The null attacker
        // means `FPSPlayer` can not block the hit.
        player->ApplyDamage(DamageOnExplosion, nullptr, true);
    }
    if (GameManager* manager = GameManager::instance.Get()) manager->PlayExplosionSound();
    platform::Logger().Info("Bomber " + GetGameObject().Path() + ": exploded");
}

platform::NpcDamage* Bomber::Health() const {
    return mainObject ? mainObject->GetComponent<platform::NpcDamage>() : nullptr;
}

void Bomber::HideIfDead() {
    const platform::NpcDamage* health = Health();
    if (health && health->hitPoints <= 0.0f) platform::SetActive(DestroyOnZeroHealth, false);
}
