/*
 * Runs a career level from placing the player to the last kill. Start switches the arena on, sets
 * the player down, resets the counts and only then asks for the opening batch, because spawn
 * points are measured from where the player stands. Each On_Kill after that brings in one
 * replacement or, once the full count has been spawned and killed, hands the win to GameManager.
 * The arena and the enemy count both come from LevelManegs::Levelindex, while current_enemies,
 * kill_enemies and SpawnPoints carry the state between calls.
 */
#include "mission/game_controller_map.h"

#include <algorithm>
#include <string>
#include <vector>

#include "mission/game_manager.h"
#include "mission/player_facing.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/navigation/navigation.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "state/level_manegs.h"

namespace {

// The opening batch is the only call that asks for this many, and it follows its own slot rule.
constexpr int kOpeningBatch = 3;
constexpr float kCounterDelay = 2.4f;
constexpr float kEnemyAnimationDelay = 0.5f;
constexpr float kVictoryDelay = 5.0f;

}  // namespace

void GameControllerMap::DeclareOperations(platform::OperationTable& table) {
    table.Add("On_Kill", &GameControllerMap::On_Kill);
    table.Add("Spawn_Manager", &GameControllerMap::Spawn_Manager);
    table.Add("Set_playerPosition", &GameControllerMap::Set_playerPosition);
    table.Add("updatetext", &GameControllerMap::updatetext);
    table.Add("startenemyanimation", &GameControllerMap::startenemyanimation);
}

// Counts the whole chapters before the level: with TotalLevels at 24, level 50 gives 50 / 24 = 2.
// A TotalLevels of 0 falls back to chapter 0 instead of dividing by zero.
int GameControllerMap::Get_EnvIndex() {
    return LevelManegs::TotalLevels > 0 ? LevelManegs::Levelindex / LevelManegs::TotalLevels : 0;
}

// The remainder starts again in each chapter: with 24 levels to a chapter, level 50 is at position
// 2 and has 4 enemies, and a chapter's first level has 2.
int GameControllerMap::Get_totalEnemies() {
    const int position =
        LevelManegs::TotalLevels > 0 ? LevelManegs::Levelindex % LevelManegs::TotalLevels : 0;
    return position + 2;
}

float GameControllerMap::Distance(const platform::Transform& from, const platform::Transform& to) {
    return platform::Vec3::Distance(from.Position(), to.Position());
}

Environmented* GameControllerMap::Environment() {
    const int chapter = Get_EnvIndex();
    if (chapter < 0 || chapter >= static_cast<int>(All_Environment.size())) return nullptr;
    return &All_Environment[static_cast<std::size_t>(chapter)];
}

platform::Transform* GameControllerMap::PlayerTransform() const {
    return Player ? &Player->GetTransform() : nullptr;
}

void GameControllerMap::Start() {
    if (GameManager* manager = GameManager::instance.Get()) {
        if (!Player) Player = manager->Fpsplayer;
        if (!EnemyCounter) EnemyCounter = manager->TotalEnemyCount;
    }
    Environmented* env = Environment();
    if (!env) {
        // A scene without this chapter's arena cannot be played; better an empty level and a
        // clear line than reading past the list.
        platform::Logger().Error("GameControllerMap: no environment for chapter " +
                                 std::to_string(Get_EnvIndex()) + " (scene holds " +
                                 std::to_string(All_Environment.size()) + ")");
    } else if (env->Map) {
        platform::SetActive(env->Map, true);
        // The scene's walkable surface was baked with every arena switched off; bake it again
        // so the enemies walk around this arena's cover instead of into it. (Without a mesh yet,
        // the first enemy's agent bakes one, arena included.)
        if (auto* mesh = platform::Engine::Current().Find<platform::NavMesh>()) mesh->Bake();
    }
    total_enemies = Get_totalEnemies();
    Set_playerPosition();
    // Both slots start free and point at the controller itself, so the first single spawn is
    // refused only a waypoint that shares this object's name.
    SpawnPoints[0] = SpawnData(0, &GetTransform());
    SpawnPoints[1] = SpawnData(0, &GetTransform());
    kill_enemies = 0;
    current_enemies = 0;
    if (EnemyCounter) EnemyCounter->text = "0 / " + std::to_string(total_enemies);
    if (env) {
        Spawn_Manager();
        FaceOpeningBatch();
    }
}

void GameControllerMap::FaceOpeningBatch() {
    const platform::Transform* player = PlayerTransform();
    if (!player) return;
    // The search goes by tag, so the enemy templates must carry "Enemy" for their copies to be
    // found, and the batch must already have been spawned.
    std::vector<platform::GameObject*> soldiers = platform::GameObject::FindGameObjectsWithTag("Enemy");
    if (platform::GameObject* nearest = StartFacingTarget(soldiers, player->Position()))
        FacePlayerTowards(nearest->GetTransform().Position());
}

void GameControllerMap::Set_playerPosition() {
    Environmented* env = Environment();
    platform::Transform* player = PlayerTransform();
    if (!env || !player) return;
    if (platform::Transform* start = Environmented::RandomWaypoint(env->Player_Path)) {
        player->SetPosition(start->Position());
    }
}

void GameControllerMap::Spawn_Manager() {
    // A level of two enemies asks for 2, not kOpeningBatch, so Spawn_Enemy places its first
    // enemies by the single-spawn rule.
    if (!first_spawning) {
        first_spawning = true;
        Spawn_Enemy(std::min(total_enemies, kOpeningBatch));
    } else if (current_enemies < total_enemies) {
        Spawn_Enemy(1);
    }
}

bool GameControllerMap::FarEnough(const Environmented& env,
                                  const platform::Transform& point) const {
    const platform::Transform* player = PlayerTransform();
    // With no player to keep away from, every point is far enough.
    return !player || Distance(point, *player) > env.spawn_Distance;
}

void GameControllerMap::SpawnAt(const Environmented& env, const platform::Transform& point) {
    ++current_enemies;
    if (env.Enemies.empty()) {
        platform::Logger().Error("GameControllerMap: no enemy templates in " + env.Name);
        return;
    }
    const auto pick =
        static_cast<std::size_t>(platform::Rng().Range(0, static_cast<int>(env.Enemies.size())));
    const platform::GameObject* original = env.Enemies[pick].Get();
    if (!original) return;
    platform::GameObject* copy =
        platform::Instantiate(*original, point.Position(), platform::Quat::Identity());
    copy->SetActive(true);
}

namespace {

// Compares object names, not addresses, so two waypoints with the same name count as one point. A
// slot whose waypoint is gone matches nothing.
bool SameName(const platform::Transform& point, const SpawnData& slot) {
    const platform::Transform* other = slot.Datapoint.Get();
    return other && other->GetGameObject().Name() == point.GetGameObject().Name();
}

}  // namespace

void GameControllerMap::Spawn_Enemy(int amount) {
    Environmented* env = Environment();
    if (!env) return;
    // Draws are random and can repeat or be refused, so the tries are capped at twice the path's
    // length: 5 waypoints give 10 draws. An empty path gives none and falls through to the last
    // resort below.
    const int attempts = 2 * env->Enemy_path.Count();
    int spawned = 0;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        platform::Transform* point = Environmented::RandomWaypoint(env->Enemy_path);
        if (!point || !FarEnough(*env, *point)) continue;
        // The opening batch takes each point that is far enough without comparing names, and
        // leaves its second and third points in the slots.
        if (amount == kOpeningBatch) {
            if (spawned == 1) {
                SpawnPoints[0] = SpawnData(1, point);
                SpawnPoints[1] = SpawnData(0, point);
            } else if (spawned == 2) {
                SpawnPoints[1].Have = true;
                SpawnPoints[0].Have = false;
                SpawnPoints[1].Datapoint = point;
            }
            SpawnAt(*env, *point);
            if (++spawned == kOpeningBatch) return;
            continue;
        }
        if (SameName(*point, SpawnPoints[0]) || SameName(*point, SpawnPoints[1])) continue;
        // The free slot is taken and the other one freed, so the two are used in turn: A goes to
        // slot 0, B to slot 1, then C replaces A in slot 0, and A may be drawn again.
        const std::size_t take = !SpawnPoints[0].Have ? 0 : !SpawnPoints[1].Have ? 1 : 2;
        if (take == 2) continue;
        SpawnPoints[take] = SpawnData(1, point);
        SpawnPoints[1 - take].Have = false;
        SpawnAt(*env, *point);
        if (++spawned == amount) return;
    }
    if (spawned > 0) return;
    // Every point was too close (or taken): one enemy anyway, so the level can still be won.
    platform::Transform* point = Environmented::RandomWaypoint(env->Enemy_path);
    if (!point) {
        platform::Logger().Error("GameControllerMap: no enemy spawn point in " + env->Name);
        return;
    }
    SpawnPoints[0] = SpawnData(1, point);
    SpawnPoints[1].Have = false;
    SpawnAt(*env, *point);
}

void GameControllerMap::On_Kill() {
    ++kill_enemies;
    Invoke("updatetext", kCounterDelay);
    Invoke("startenemyanimation", kEnemyAnimationDelay);
    // With 5 enemies the opening batch brings 3, kills 1 and 2 bring the fourth and fifth, kills 3
    // and 4 only count, and kill 5 wins.
    if (current_enemies < total_enemies) {
        Spawn_Manager();
    } else if (kill_enemies == total_enemies) {
        if (GameManager* manager = GameManager::instance.Get())
            manager->OnSucessAfter(kVictoryDelay);
    }
}

void GameControllerMap::updatetext() {
    platform::Text* counter = EnemyCounter.Get();
    if (!counter) return;
    // The count is read when the delay ends, not at the kill, so two kills one second apart both
    // show in the first update.
    counter->text = std::to_string(kill_enemies) + " / " + std::to_string(total_enemies);
    platform::TweenAnimation::RestartById(counter->GetGameObject(), "scale");
    platform::TweenAnimation::RestartById(counter->GetGameObject(), "togreen");
}
