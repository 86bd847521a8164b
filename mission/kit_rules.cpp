/*
 * Plugs the game's rules into the enemy kits through callbacks, so the kits call back here on
 * deaths, shots, bullet hits and creation. Install has to run before any of these rules apply.
 * Deaths from both kits end in CountEnemyDeath, which reports to the career controller or, in
 * other modes, to the objectives handler. Health and damage are worked out from the mode, the
 * level index and the career enemy total at the moment of each call.
 */
#include "mission/kit_rules.h"

#include "mission/game_controller_map.h"
#include "mission/game_manager.h"
#include "mission/mission_player.h"
#include "mission/objectives_handler.h"
#include "platform/kits/combat/damage.h"
#include "platform/kits/combat/combat_hooks.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/kits/npc/npc_brain.h"
#include "platform/kits/npc/npc_damage.h"
#include "platform/kits/tactical/tactical_ai.h"
#include "presentation/map_marker.h"
#include "state/control_names.h"
#include "state/game_layers.h"
#include "state/level_manegs.h"
#include "state/saved_keys.h"

namespace kit_rules {
namespace {

constexpr float kHealthPerLevel = 9.0f;
constexpr float kBaseHealth = 50.0f;
constexpr float kHealthBarHeight = 0.8f;
constexpr float kBulletRaise = 0.3f;
constexpr float kShotRaise = 0.03f;
// Praise is only meant for the first few kills of a mission.
constexpr int kPraiseKills = 3;
constexpr int kEnemyClose = 5;

bool Career() {
    return CurrentGameMode() == GameMode::Career;
}

void SetDogButton(int value) {
    platform::Prefs().SetInt(keys::DogBtnValue, value);
}

// The order matters: the marker goes off for every body, while friends leave before the death
// effect and the count.
void OnNpcDeath(platform::NpcDamage& npc, const platform::DamageInfo&) {
    // A body left lying is no longer something to find on the map.
    if (auto* marker = npc.GetGameObject().GetComponent<MapMarker>()) marker->SetEnabled(false);
    // Friends share the kit; only enemies count towards the mission.
    if (const platform::NpcBrain* brain = npc.Brain();
        brain && brain->faction == platform::NpcFaction::Friend) {
        return;
    }
    if (GameManager* manager = GameManager::instance.Get(); manager && manager->DeadFX) {
        platform::GameObject* fx = platform::Instantiate(
            *manager->DeadFX, npc.GetTransform().Position(), platform::Quat::Identity());
        fx->SetActive(true);
    }
    CountEnemyDeath();
}

void OnTacticalKill(platform::TacticalHealth&, const platform::DamageInfo&) {
    CountEnemyDeath();
}

float OnTacticalCreation(platform::TacticalHealth& enemy) {
    if (platform::Transform* bar = enemy.healthBar.Get()) {
        // The kit scales the bar's width; its height is the game's.
        platform::Vec3 scale = bar->LocalScale();
        scale.y = kHealthBarHeight;
        bar->SetLocalScale(scale);
    }
    return EnemyCreationHealth();
}

// The raised damage is also written back to the bullet, so a further hit by the same bullet on the
// player would start from the higher value.
float OnBulletHit(platform::TacticalBullet& bullet, platform::GameObject& hit) {
    if (!hit.GetComponent<MissionPlayer>()) return bullet.damage;
    bullet.damage = BulletDamageToPlayer(bullet.damage);
    return bullet.damage;
}

// In career the raise is kept in the brain and builds up with each shot. With 11 enemies and a
// base of 10, the first shot stores 10.3 and draws from 10.3 to 20.6; the second stores 10.6.
float OnShot(platform::NpcBrain& brain) {
    if (!Career()) return brain.damage;
    brain.damage = RaiseShotBase(brain.damage);
    return platform::Rng().Range(brain.damage, 2.0f * brain.damage);
}

}  // namespace

float EnemyCreationHealth() {
    // Integer division drops the remainder: career level 7 with environment index 1 gives 7 / 2 =
    // 3, hence 9 * 3 + 50 = 77 health.
    const int x = Career() ? LevelManegs::Levelindex / (GameControllerMap::Get_EnvIndex() + 1)
                           : LevelManegs::Levelindex;
    return kHealthPerLevel * static_cast<float>(x) + kBaseHealth;
}

float BulletDamageToPlayer(float damage) {
    if (!Career()) return damage + kBulletRaise;
    // A total of one enemy adds nothing; 11 enemies add 0.3 * 10 = 3.
    return damage + kBulletRaise * static_cast<float>(GameControllerMap::Get_totalEnemies() - 1);
}

float RaiseShotBase(float base) {
    return base + kShotRaise * static_cast<float>(GameControllerMap::Get_totalEnemies() - 1);
}

void CountEnemyDeath() {
    int kills = 0;
    if (!Career()) {
        ObjectivesHandler* objectives = ObjectivesHandler::instance.Get();
        if (!objectives) return;
        objectives->Progressed();
        kills = objectives->TotalEnemies3;
    } else {
        GameControllerMap* career = GameControllerMap::instance.Get();
        if (!career) return;
        career->On_Kill();
        kills = career->kill_enemies;
    }
    if (kills <= kPraiseKills) {
        if (GameManager* manager = GameManager::instance.Get())
            manager->PlayMockingSoundsNumerical();
    }
}

void Install(platform::Engine& engine) {
    platform::KitRules& rules = engine.Get<platform::KitRules>();
    rules.onAnyDeath = OnNpcDeath;
    rules.onAnyCorpseRemoved = [](platform::NpcDamage&) { SetDogButton(0); };
    rules.onTargetRange = [](platform::NpcBrain&, bool within) {
        // All enemies share this one saved key, so the latest event wins: one leaving range clears
        // it even if another is still close.
        SetDogButton(within ? kEnemyClose : 0);
    };
    rules.onAttack = [](platform::NpcBrain&) { SetDogButton(0); };
    rules.shotDamageRule = OnShot;
    rules.creationHealth = OnTacticalCreation;
    rules.onAnyKill = OnTacticalKill;
    rules.bulletDamageRule = OnBulletHit;
    rules.input = KitControlNames();
    rules.layers = KitLayerTable();
}

}  // namespace kit_rules
