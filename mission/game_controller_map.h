#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "mission/environmented.h"
#include "mission/spawn_data.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {
class GameObject;
class Text;
class Transform;
}  // namespace platform

/// The career spawner and kill counter. It switches the chapter's arena on, places the player,
/// and keeps at most three enemies alive until the level's count has been spawned; the kill that
/// reaches the count wins the level.
class GameControllerMap : public platform::Script<GameControllerMap> {
public:
    static constexpr std::string_view kTypeName = "GameControllerMap";

    /// The live controller of the loaded scene, set when its object is created.
    static inline platform::Handle<GameControllerMap> instance;

    /// Back to the values a fresh process starts with.
    static void ResetStatics() { instance.Reset(); }

    /// One per chapter, by chapter index.
    std::vector<Environmented> All_Environment;
    /// The mission controller's player when not set.
    platform::Handle<platform::GameObject> Player;
    /// The mission controller's enemy counter when not set; carries the tweens "scale" and
    /// "togreen".
    platform::Handle<platform::Text> EnemyCounter;
    platform::Handle<platform::GameObject> EnemyAnimation;
    /// Enemies spawned so far in this level.
    int current_enemies = 0;
    /// Enemies killed in this career level.
    int kill_enemies = 0;
    int total_enemies = 0;
    bool first_spawning = false;
    /// The last two spawn points, so that single spawns avoid both.
    std::array<SpawnData, 2> SpawnPoints;

    static void DeclareOperations(platform::OperationTable& table);

    void Awake() override { instance = this; }
    void Start() override;

    /// One enemy of this level died.
    void On_Kill();
    /// The chapter of the level being played.
    static int Get_EnvIndex();
    /// The level's enemy count: its position in the chapter + 2.
    static int Get_totalEnemies();

    void Spawn_Manager();
    void Spawn_Enemy(int amount);
    void Set_playerPosition();
    static float Distance(const platform::Transform& from, const platform::Transform& to);

    void updatetext();
    void startenemyanimation() {}

    /// The arena of the chapter being played; null when the scene holds none for it.
    Environmented* Environment();

private:
    platform::Transform* PlayerTransform() const;
    void SpawnAt(const Environmented& env, const platform::Transform& point);
    bool FarEnough(const Environmented& env, const platform::Transform& point) const;
    /// The player turns to face the nearest soldier of the opening batch, where the fight
    /// comes from.
    void FaceOpeningBatch();
};
