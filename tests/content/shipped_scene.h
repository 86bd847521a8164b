#pragma once

// Helpers of the tests that play the shipped scenes.

#include "platform/kits/combat/damage.h"
#include "platform/core/game_object.h"

namespace content::test {

/// A shot from the player that no soldier survives, through the same path as any hit.
inline void Kill(platform::GameObject& enemy) {
    platform::DamageInfo hit;
    hit.amount = 10000.0f;
    hit.fromPlayer = true;
    if (platform::Damageable* body = platform::FindDamageable(enemy)) body->ApplyDamage(hit);
}

}  // namespace content::test
