#pragma once

/// The game's rules inside the enemy kits: who counts a death, the death effect, the dog
/// button's "enemy is close" key, and how health and damage grow with the level. The kits call
/// these through their static hooks, so they are installed once when the game starts.
namespace kit_rules {

void Install();
/// Empties every hook again (the kits fall back to their own defaults).
void Remove();

/// The health an enemy of the tactical kit starts with at the current level.
float EnemyCreationHealth();
/// A tactical bullet's damage to the player at the current level.
float BulletDamageToPlayer(float damage);
/// Raises a shooter-kit enemy's base damage as the current level requires; returns the new base.
float RaiseShotBase(float base);

/// Counts one enemy death for the running mode.
void CountEnemyDeath();

}  // namespace kit_rules
