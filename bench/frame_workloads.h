// Three frame workloads shared by workloads_bench.cpp (per-frame benchmarks for paired runs) and
// frame_timing.cpp (6,000 frames timed one by one, to set beside another engine's figures):
//   A  an empty scene;
//   B  1,000 scripted objects, each moving every frame and re-arming a 0.5 s delayed call;
//   C  25 enemies and a player on a nav mesh: each enemy asks for a path to the player, walks
//      it with a character controller and casts one ray at the player, every fixed step.
// Every frame is 1/60 s and runs exactly one fixed step.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/script.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"

namespace frame_workloads {

using platform::Vec3;

inline constexpr float kStep = 1.0f / 60.0f;

inline platform::EngineConfig Config() {
    platform::EngineConfig config;
    config.frameDelta = 1.0 / 60.0;
    return config;
}

/// One frame, one fixed step.
inline void UseSixtyHertz(platform::Engine& engine) {
    engine.time.SetFixedDeltaTime(kStep);
}

// ------------------------------------------------------------------ B

/// Moves its object a little every frame, bouncing between x = -10 and 10, and counts the
/// firings of a delayed call it re-arms every half second.
class Mover : public platform::Script<Mover> {
public:
    static constexpr std::string_view kTypeName = "Mover";
    static void DeclareOperations(platform::OperationTable& t) { t.Add("Tick", &Mover::Tick); }

    int fired = 0;
    Vec3 velocity{0.1f, 0.0f, 0.05f};

    void Update() override {
        platform::Transform& t = GetTransform();
        t.SetPosition(t.Position() + velocity * platform::GameTime().deltaTime);
        const float x = t.Position().x;
        if (x > 10.0f || x < -10.0f) velocity.x = -velocity.x;
    }
    void Tick() {
        ++fired;
        Invoke("Tick", 0.5f);
    }
};

inline constexpr int kMovers = 1000;

inline std::vector<Mover*> BuildMovers() {
    std::vector<Mover*> movers;
    for (int i = 0; i < kMovers; ++i) {
        platform::GameObject* object = platform::GameObject::Create("Mover");
        object->GetTransform().SetPosition(
            {static_cast<float>(i % 40) * 0.5f - 10.0f, 0.0f, static_cast<float>(i / 40) * 0.5f});
        auto* mover = object->AddComponent<Mover>();
        // The first firings spread over one period, so they do not all fall in one frame.
        mover->Invoke("Tick", 0.5f * static_cast<float>(i + 1) / kMovers);
        movers.push_back(mover);
    }
    return movers;
}

// ------------------------------------------------------------------ C

inline constexpr int kEnemies = 25;
inline constexpr float kEnemySpeed = 4.0f;
inline constexpr float kFall = 9.8f;

/// Steers towards a point going round a circle of 20 m.
class Runner : public platform::Script<Runner> {
public:
    static constexpr std::string_view kTypeName = "Runner";
    float clock = 0.0f;
    Vec3 velocity = Vec3::Zero();

    void FixedUpdate() override {
        const float dt = platform::GameTime().deltaTime;
        clock += dt;
        const Vec3 goal{std::cos(clock * 0.25f) * 20.0f, 0.0f, std::sin(clock * 0.25f) * 20.0f};
        Vec3 to = goal - GetTransform().Position();
        to.y = 0.0f;
        const Vec3 run = to.Magnitude() > 0.1f ? to.Normalized() * 6.0f : Vec3::Zero();
        velocity = {run.x, velocity.y - kFall * dt, run.z};
        auto* body = GetComponent<platform::CharacterController>();
        body->Move(velocity * dt);
        velocity = body->velocity;
    }
};

/// Each fixed step: a path to the player, a walk along it, one ray at the player.
class Chaser : public platform::Script<Chaser> {
public:
    static constexpr std::string_view kTypeName = "Chaser";
    platform::GameObject* player = nullptr;
    Vec3 velocity = Vec3::Zero();
    long long paths = 0;
    long long corners = 0;
    long long sightings = 0;
    double travelled = 0.0;

    void FixedUpdate() override {
        const float dt = platform::GameTime().deltaTime;
        const Vec3 at = GetTransform().Position();
        const Vec3 target = player->GetTransform().Position();
        const platform::NavMeshPath path =
            platform::Engine::Current().Get<platform::NavMesh>().FindPath(at, target);
        ++paths;
        corners += static_cast<long long>(path.corners.size());
        Vec3 heading = Vec3::Zero();
        for (std::size_t i = 1; i < path.corners.size(); ++i) {
            heading = path.corners[i] - at;
            heading.y = 0.0f;
            if (heading.SqrMagnitude() > 0.01f) break;
        }
        if (heading.SqrMagnitude() > 1e-6f) heading = heading.Normalized();
        velocity = {heading.x * kEnemySpeed, velocity.y - kFall * dt, heading.z * kEnemySpeed};
        auto* body = GetComponent<platform::CharacterController>();
        body->Move(velocity * dt);
        velocity = body->velocity;
        travelled += (GetTransform().Position() - at).Magnitude();
        // From inside its own capsule, which a ray leaves out.
        const Vec3 eye = at + Vec3{0.0f, 0.5f, 0.0f};
        const Vec3 aim = target + Vec3{0.0f, 0.5f, 0.0f} - eye;
        const auto hit =
            platform::PhysicsWorld().Raycast(eye, aim, aim.Magnitude() + 0.01f);
        if (hit && hit->collider && &hit->collider->GetGameObject() == player) ++sightings;
    }
};

struct Fight {
    platform::GameObject* player = nullptr;
    std::vector<Chaser*> enemies;
};

inline void AddBox(Vec3 center, Vec3 size) {
    platform::GameObject* box = platform::GameObject::Create("Box");
    box->GetTransform().SetPosition(center);
    box->AddComponent<platform::BoxCollider>()->size = size;
}

/// A capsule 1.8 m tip to tip and 0.4 m round, centred on its object.
inline platform::GameObject* AddWalker(std::string_view name, Vec3 at) {
    platform::GameObject* walker = platform::GameObject::Create(std::string(name));
    walker->GetTransform().SetPosition(at);
    auto* body = walker->AddComponent<platform::CharacterController>();
    body->radius = 0.4f;
    body->height = 1.8f;
    return walker;
}

/// A 60 x 60 floor with six crates, the nav mesh baked from it, the player and the enemies.
inline Fight BuildFight(platform::Engine& engine) {
    AddBox({0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f});
    AddBox({-10.0f, 1.0f, -6.0f}, {4.0f, 2.0f, 4.0f});
    AddBox({8.0f, 1.0f, -10.0f}, {6.0f, 2.0f, 2.0f});
    AddBox({0.0f, 1.0f, 8.0f}, {3.0f, 2.0f, 6.0f});
    AddBox({-8.0f, 1.0f, 10.0f}, {2.0f, 2.0f, 2.0f});
    AddBox({11.0f, 1.0f, 6.0f}, {3.0f, 2.0f, 3.0f});
    AddBox({0.0f, 1.0f, -2.0f}, {2.0f, 2.0f, 2.0f});
    auto& nav = engine.Get<platform::NavMesh>();
    nav.settings.agentRadius = 0.4f;
    nav.settings.agentHeight = 1.8f;
    nav.Bake();

    Fight fight;
    fight.player = AddWalker("Player", {20.0f, 1.0f, 0.0f});
    fight.player->AddComponent<Runner>();
    for (int i = 0; i < kEnemies; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kEnemies;
        platform::GameObject* enemy =
            AddWalker("Enemy", {std::cos(a) * 26.0f, 1.0f, std::sin(a) * 26.0f});
        auto* chaser = enemy->AddComponent<Chaser>();
        chaser->player = fight.player;
        fight.enemies.push_back(chaser);
    }
    return fight;
}

/// What the fight did, to tell a run that went wrong (enemies stuck, no sight) from a fast one.
inline std::string Summary(const Fight& fight) {
    long long paths = 0;
    long long corners = 0;
    long long sightings = 0;
    double travelled = 0.0;
    double distance = 0.0;
    const Vec3 player = fight.player->GetTransform().Position();
    for (const Chaser* c : fight.enemies) {
        paths += c->paths;
        corners += c->corners;
        sightings += c->sightings;
        travelled += c->travelled;
        distance += (c->GetTransform().Position() - player).Magnitude();
    }
    const double n = static_cast<double>(fight.enemies.size());
    char text[256];
    std::snprintf(text, sizeof text,
                  "path_queries=%lld avg_path_pts=%.2f rays_hit_player=%lld "
                  "mean_enemy_player_dist=%.2f mean_enemy_travel_m=%.1f player_pos=(%.2f,%.2f,%.2f)",
                  paths, paths ? static_cast<double>(corners) / static_cast<double>(paths) : 0.0,
                  sightings, distance / n, travelled / n, player.x, player.y, player.z);
    return text;
}

}  // namespace frame_workloads
