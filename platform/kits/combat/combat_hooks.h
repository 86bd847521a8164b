#pragma once

#include <array>
#include <functional>
#include <string>

#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"

namespace platform {

struct DamageInfo;
class GameObject;
class NpcBrain;
class NpcDamage;
class TacticalBullet;
class TacticalGrenade;
class TacticalHealth;

/// The names of the controls the kits read, one field a control. The kits know no names of
/// their own: a control left empty reads as released and zero, so until the game installs its
/// map a kit player stands still.
struct KitInputMap {
    // The shooter kit's player, on the touch layer (used when the player has no input source).
    std::string forward;
    std::string back;
    std::string left;
    std::string right;
    std::string moveX;
    std::string moveY;
    std::string lookX;
    std::string lookY;
    std::string fire;
    std::string reload;
    std::string jump;
    std::string crouch;
    std::string prone;
    std::string sprint;
    std::string zoom;
    std::string melee;
    std::string throwGrenade;
    std::string toggleDeadzone;
    std::string selectNextWeapon;
    std::string selectPreviousWeapon;
    std::string selectNextGrenade;
    /// Picks the inventory's weapon by number, 0 to 9.
    std::array<std::string, 10> selectWeapon;

    // The weapon rig, on the standard input axes.
    /// Turns the rig's body; movement since the last frame.
    std::string rigTurn;
    /// Steps through the rig's weapons: up for the next, down for the previous.
    std::string rigWeaponScroll;
};

/// The physics layers the kits put things on or leave out of their rays; -1 is no layer.
struct KitLayers {
    /// The player's own body, left out of the rays the kit casts for the player (headroom).
    int player = -1;
    /// NPC body parts: an NpcHitZone puts its object on this layer when it wakes.
    int npcBody = -1;

    /// `mask` without `layer` (unchanged for -1).
    static LayerMask Without(LayerMask mask, int layer) {
        return layer >= 0 && layer < Physics::kLayerCount ? mask & ~(1u << layer) : mask;
    }
};

/// What a game changes in the kits for one engine: rules every enemy follows, the control
/// names and the layers. Installed by the game when its engine starts; a new engine starts with
/// the kits' own defaults, so nothing one run or test installs reaches the next.
class KitRules : public EngineService {
public:
    explicit KitRules(Engine&) {}

    // Tactical soldiers.
    /// The health every enemy starts with (it grows with the level); by default `startHealth`.
    std::function<float(TacticalHealth&)> creationHealth;
    /// Called once per kill, after the enemy's own hook (who counts the kill).
    std::function<void(TacticalHealth&, const DamageInfo&)> onAnyKill;
    /// The damage a bullet does to what it hit (bullets hit the player harder as the level
    /// grows); by default the bullet's `damage`.
    std::function<float(TacticalBullet&, GameObject& hit)> bulletDamageRule;
    /// Called at every grenade blast, for effects and sounds.
    std::function<void(TacticalGrenade&, Vec3 position)> onAnyExplosion;

    // NPCs.
    /// Called once per death, after the character's own hook (kill counting, death effects).
    std::function<void(NpcDamage&, const DamageInfo&)> onAnyDeath;
    /// Called by the corpse remover before the corpse goes.
    std::function<void(NpcDamage&)> onAnyCorpseRemoved;
    /// Called whenever an NPC measures its target against its attack range.
    std::function<void(NpcBrain&, bool withinAttackRange)> onTargetRange;
    /// Called at each pass of the attack routine, before its shot.
    std::function<void(NpcBrain&)> onAttack;
    /// The damage of one shot; by default the brain's `damage`.
    std::function<float(NpcBrain&)> shotDamageRule;

    KitInputMap input;
    KitLayers layers;
};

/// The running engine's kit rules.
inline KitRules& CurrentKitRules() { return Engine::Current().Get<KitRules>(); }

}  // namespace platform
