#include "content/career_map.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "content/pickup_pieces.h"
#include "content/pieces.h"
#include "mission/environmented.h"
#include "mission/game_controller_map.h"
#include "mission/game_manager.h"
#include "platform/base/math.h"

namespace content {
namespace {

using platform::GameObject;
using platform::Vec3;

/// How one chapter's arena is laid out: cover around the middle, where the player starts and
/// how far out the enemies come from. Later chapters are tighter, and bring in tougher soldiers
/// (each kind's row says which chapter brings it in).
struct ArenaLayout {
    const char* name;
    /// Crates on a ring around the middle: how many, how far out, and how big.
    int crates;
    float crateRing;
    float crateSize;
    /// Walls on a wider ring, each turned to face the middle.
    int walls;
    float wallRing;
    /// Enemy spawn points on a ring this far from the middle.
    float spawnRing;
    float spawnDistance;
};

constexpr std::array<ArenaLayout, 9> kArenas{{
    {"Outskirts", 6, 9.0f, 1.2f, 4, 22.0f, 42.0f, 25.0f},
    {"Checkpoint Road", 8, 10.0f, 1.4f, 4, 20.0f, 40.0f, 25.0f},
    {"Supply Depot", 10, 8.0f, 1.6f, 6, 18.0f, 38.0f, 22.0f},
    {"Broken Bridge", 6, 12.0f, 2.0f, 6, 24.0f, 40.0f, 22.0f},
    {"Fuel Yard", 12, 9.0f, 1.2f, 4, 20.0f, 36.0f, 20.0f},
    {"Radio Hill", 8, 7.0f, 1.8f, 8, 16.0f, 36.0f, 20.0f},
    {"Old Barracks", 10, 11.0f, 1.5f, 8, 21.0f, 34.0f, 18.0f},
    {"Command Post", 12, 10.0f, 1.7f, 8, 19.0f, 34.0f, 18.0f},
    {"Last Stand", 14, 9.0f, 1.4f, 10, 17.0f, 32.0f, 16.0f},
}};

constexpr float kPlayerStartRing = 4.0f;
constexpr int kPlayerStarts = 4;
constexpr int kSpawnPoints = 8;
/// Enemies patrol close to the middle, so they find the player wherever the spawn put them.
constexpr float kPatrolRing = 7.0f;
constexpr int kPatrolPoints = 4;
constexpr float kWallHeight = 2.5f;
constexpr int kHealthBoxes = 2;

Vec3 OnRing(float radius, int index, int count, float turn = 0.0f) {
    const float angle =
        (static_cast<float>(index) + turn) * 2.0f * platform::mathf::kPi / static_cast<float>(count);
    return {radius * std::sin(angle), 0.0f, radius * std::cos(angle)};
}

std::vector<Vec3> Ring(float radius, int count, float turn = 0.0f) {
    std::vector<Vec3> points;
    for (int i = 0; i < count; ++i) points.push_back(OnRing(radius, i, count, turn));
    return points;
}

/// The arena's cover, switched off until its chapter is played.
GameObject* ArenaMap(const ArenaLayout& layout, int chapter, GameObject* world) {
    GameObject* map = GameObject::Create("Arena " + std::to_string(chapter), world);
    map->SetActive(false);
    for (int i = 0; i < layout.crates; ++i) {
        // Every other crate sits a little further out, so the ring has gaps to run through.
        const float radius = layout.crateRing + (i % 2 == 0 ? 0.0f : 2.0f);
        Vec3 at = OnRing(radius, i, layout.crates, 0.25f);
        at.y = layout.crateSize * 0.5f;
        Block("Crate " + std::to_string(i), map, at,
              {layout.crateSize, layout.crateSize, layout.crateSize}, "Crate");
    }
    for (int i = 0; i < layout.walls; ++i) {
        Vec3 at = OnRing(layout.wallRing, i, layout.walls, 0.5f);
        at.y = kWallHeight * 0.5f;
        GameObject* wall = Block("Wall " + std::to_string(i), map, at, {5.0f, kWallHeight, 0.6f}, "Wall");
        // Turned so its long side faces the middle.
        const float yaw = std::atan2(at.x, at.z) * platform::mathf::kRad2Deg;
        wall->GetTransform().SetRotation(platform::Quat::Euler(0.0f, yaw, 0.0f));
    }
    // Two first-aid boxes out between the cover and the walls, on opposite sides, worth the run.
    const float boxRing = (layout.crateRing + layout.wallRing) * 0.5f;
    for (int i = 0; i < kHealthBoxes; ++i) {
        HealthPickupItem("HealthPickup " + std::to_string(i), map,
                         OnRing(boxRing, i, kHealthBoxes, 0.125f));
    }
    return map;
}

}  // namespace

void CareerMap(GameManager& manager, GameObject* world, std::span<const EnemyKind> kinds) {
    GameObject* controllerObject = GameObject::Create("GameControllerMap");
    controllerObject->SetActive(false);
    auto* controller = controllerObject->AddComponent<GameControllerMap>();
    manager.NormalLevelObj.push_back(controllerObject);

    const platform::WaypointPath patrol =
        Path("Patrol", controllerObject, Ring(kPatrolRing, kPatrolPoints, 0.5f));
    GameObject* templates = GameObject::Create("Templates", controllerObject);

    // One soldier template per kind, shared by every chapter that sends that kind.
    std::vector<std::pair<int, platform::Handle<GameObject>>> soldiers;
    for (const EnemyKind& kind : kinds) {
        if (!kind.careerFrom) continue;
        soldiers.emplace_back(*kind.careerFrom, EnemySoldier(kind.name, templates, Vec3::Zero(), kind, patrol));
    }

    for (std::size_t chapter = 0; chapter < kArenas.size(); ++chapter) {
        const ArenaLayout& layout = kArenas[chapter];
        const int index = static_cast<int>(chapter);
        GameObject* routes = GameObject::Create("Routes " + std::to_string(index), controllerObject);
        Environmented env;
        env.Name = layout.name;
        env.Map = ArenaMap(layout, index, world);
        env.Player_Path = Path("Player_Path", routes, Ring(kPlayerStartRing, kPlayerStarts));
        env.spawn_Distance = layout.spawnDistance;
        // Each chapter turns its spawn ring a little, so the arenas do not all open alike.
        env.Enemy_path = Path("Enemy_path", routes,
                              Ring(layout.spawnRing, kSpawnPoints, 0.1f * static_cast<float>(index)));
        for (const auto& [from, soldier] : soldiers)
            if (from <= index) env.Enemies.push_back(soldier);
        controller->All_Environment.push_back(std::move(env));
    }
}

}  // namespace content
