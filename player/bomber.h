#pragma once

#include <string_view>

#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {
class Collider;
class GameObject;
class NpcDamage;
}  // namespace platform

/// The charge of a suicide bomber: a trigger under the bomber soldier. The player stepping in
/// arms it once: the fuse sounds, the soldier plays "SuicidePlay", it goes off
/// `ExplosionWaitTime` seconds later unless the bomber has been killed by then (one counted
/// event of the mission and `DamageOnExplosion` to the player), and the soldier is removed
/// `DestroyTime` seconds after the contact.
class Bomber : public platform::Script<Bomber> {
public:
    static constexpr std::string_view kTypeName = "Bomber";
    static void DeclareOperations(platform::OperationTable& table);

    /// The bomber soldier, with its NpcBrain and NpcDamage.
    platform::Handle<platform::GameObject> mainObject;
    /// Switched off once the bomber is dead (the charge's look).
    platform::Handle<platform::GameObject> DestroyOnZeroHealth;
    float DamageOnExplosion = 10.0f;
    float DestroyTime = 2.0f;
    float ExplosionWaitTime = 2.0f;

    void OnTriggerEnter(platform::Collider& other) override;
    void LateUpdate() override;

    /// The explosion, when the fuse has burnt down.
    void waitforseconds();

private:
    void Arm();
    platform::NpcDamage* Health() const;
    void HideIfDead();
};
