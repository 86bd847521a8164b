/*
 * Picks what the player should look at when a level starts and turns the view to it. The choice is
 * one pass over the given objects, and the turn is made by the look control on the object named
 * CameraPivot; without either of those the view stays as it is.
 */
#include "mission/player_facing.h"

#include "platform/core/game_object.h"
#include "platform/kits/shooter/camera_rig.h"

namespace {

/// Nearer than this to the player is where the player stands, not something to look at.
constexpr float kUnderfoot = 2.0f;

}  // namespace

void FacePlayerTowards(platform::Vec3 point) {
    platform::GameObject* pivot = platform::GameObject::Find("CameraPivot");
    auto* look = pivot ? pivot->GetComponent<platform::LookControl>() : nullptr;
    if (!look) return;
    look->FaceTowards(point);
}

platform::GameObject* StartFacingTarget(std::span<platform::GameObject* const> objects,
                                        platform::Vec3 player) {
    platform::GameObject* best = nullptr;
    bool bestIsEnemy = false;
    float bestDistance = 0.0f;
    for (platform::GameObject* object : objects) {
        if (!object || !object->ActiveInHierarchy()) continue;
        const float distance = platform::Vec3::Distance(object->GetTransform().Position(), player);
        if (distance < kUnderfoot) continue;
        const bool enemy = object->CompareTag("Enemy");
        // An enemy beats any other object whatever the distance, and distance decides between two
        // of a kind: a crate at 5 gives way to an enemy at 30, which gives way to an enemy at 12.
        // On a tie the earlier object stays.
        if (!best || (enemy && !bestIsEnemy) || (enemy == bestIsEnemy && distance < bestDistance)) {
            best = object;
            bestIsEnemy = enemy;
            bestDistance = distance;
        }
    }
    return best;
}
