#pragma once

#include <string_view>

#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {
class Collider;
class GameObject;
}  // namespace platform

/// The bite trigger on a dog's mouth: it hurts the player it closes on and the enemy body part
/// it bites, and sends the attacker dog back to the player once its victim is dead.
class damageGiver : public platform::Script<damageGiver> {
public:
    static constexpr std::string_view kTypeName = "damageGiver";

    /// Damage of one bite on an enemy.
    int DamageToGive = 0;
    /// The damage flash; taken from the level's dog controller at start.
    platform::Handle<platform::GameObject> DamageImage;

    static void DeclareOperations(platform::OperationTable& table);

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnDestroy() override;

    void HideImage();
    /// Sends the attacker dog back 2 s after the bite that killed.
    void change();

private:
    void BitePlayer(platform::GameObject& player);
    void BiteFlesh(platform::Collider& part);
};
