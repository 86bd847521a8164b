#pragma once

namespace platform {
class Engine;
}

/// The game's rules inside the enemy kits: who counts a death, the death effect, the dog
/// button's "enemy is close" key, and how health and damage grow with the level.
namespace kit_rules {

/// Installs the rules above, the player's control names and the game's layers into the
/// engine's KitRules; they go with the engine.
void Install(platform::Engine& engine);

/// The health an enemy of the tactical kit starts with at the current level.
float EnemyCreationHealth();
/// A tactical bullet's damage to the player at the current level.
float BulletDamageToPlayer(float damage);
/// Raises a shooter-kit enemy's base damage as the current level requires; returns the new base.
float RaiseShotBase(float base);

/// Counts one enemy death for the running mode.
void CountEnemyDeath();

}  // namespace kit_rules
