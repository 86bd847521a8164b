// A frame of a fight against a frame of an empty scene, in one run: the player stand-in and 25
// active enemies on a baked yard, seeing, chasing and shooting. The game runs at sixty frames a
// second on a phone, so the enemies of a full career level must cost well under a millisecond.
#include <benchmark/benchmark.h>

#include <string_view>

#include "platform/physics/collider.h"
#include "platform/kits/combat/damage.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/navigation/navigation.h"
#include "platform/kits/npc/npc_brain.h"
#include "platform/kits/npc/npc_damage.h"
#include "platform/kits/npc/npc_hit_zone.h"
#include "platform/kits/npc/npc_roster.h"
#include "state/game_layers.h"
#include "platform/core/script.h"

namespace {

using platform::Vec3;

/// The player: takes every shot and never dies, so the fight goes on for the whole run.
class Soak : public platform::Script<Soak>, public platform::Damageable {
public:
    static constexpr std::string_view kTypeName = "Soak";
    void ApplyDamage(const platform::DamageInfo&) override {}
    float HitPoints() const override { return 1.0f; }
};

void AddBox(Vec3 position, Vec3 size) {
    platform::GameObject* box = platform::GameObject::Create("Box");
    box->GetTransform().SetPosition(position);
    box->AddComponent<platform::BoxCollider>()->size = size;
}

/// A 60 x 60 yard with crates scattered for cover.
void BuildYard() {
    AddBox({0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f});
    for (int row = -2; row <= 2; ++row) {
        for (int col = -2; col <= 2; ++col) {
            if (row == 0 && col == 0) continue;
            AddBox({col * 10.0f + 2.0f, 1.0f, row * 10.0f}, {4.0f, 2.0f, 1.5f});
        }
    }
}

void AddPlayer() {
    platform::GameObject* player = platform::GameObject::Create("Player");
    player->SetTag("Player");
    auto* body = player->AddComponent<platform::CapsuleCollider>();
    body->center = {0.0f, 1.0f, 0.0f};
    body->radius = 0.4f;
    player->AddComponent<Soak>();
}

void AddEnemy(Vec3 at) {
    platform::GameObject* enemy = platform::GameObject::Create("Enemy");
    enemy->GetTransform().SetPosition(at);
    // Facing the middle, where the player stands.
    enemy->GetTransform().LookAt({0.0f, 0.0f, 0.0f});
    enemy->AddComponent<platform::NpcDamage>();
    platform::GameObject* chest = platform::GameObject::Create("Chest", enemy);
    chest->GetTransform().SetLocalPosition({0.0f, 1.2f, 0.0f});
    chest->SetLayer(game_layers::NpcBody);
    chest->SetTag("Flesh");
    chest->AddComponent<platform::BoxCollider>()->size = {0.6f, 0.8f, 0.4f};
    chest->AddComponent<platform::NpcHitZone>();
    auto* brain = enemy->AddComponent<platform::NpcBrain>();
    brain->attackRange = 12.0f;
}

void BM_EmptySceneFrame(benchmark::State& state) {
    platform::Engine engine;
    engine.scenes.CreateEmptyScene("Empty");
    for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_EmptySceneFrame)->Unit(benchmark::kMicrosecond);

void BM_FrameWith25Enemies(benchmark::State& state) {
    platform::Engine engine;
    engine.scenes.CreateEmptyScene("Yard");
    BuildYard();
    AddPlayer();
    for (int i = 0; i < 25; ++i) {
        const float x = -25.0f + static_cast<float>(i % 5) * 12.5f;
        const float z = (i / 5) % 2 == 0 ? -25.0f + static_cast<float>(i / 5) * 2.0f
                                          : 25.0f - static_cast<float>(i / 5) * 2.0f;
        AddEnemy({x, 0.0f, z});
    }
    engine.Get<platform::NavMesh>().Bake();
    // Past the opening, so the enemies are chasing and shooting while it is timed.
    engine.Frames(180);
    for (auto _ : state) engine.Frame();
    int shots = 0;
    for (const auto& brain : engine.Get<platform::NpcRegistry>().All()) {
        if (brain) shots += brain->shotsFired;
    }
    state.counters["shots"] = shots;
    if (engine.log.Contains("not on the nav mesh")) state.SkipWithError("an enemy fell off");
    if (!engine.log.Contains("-> attack")) state.SkipWithError("no enemy reached its target");
}
BENCHMARK(BM_FrameWith25Enemies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
