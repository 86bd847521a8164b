// The nav mesh against its baselines in one run: a bake of a floor with obstacles against a bake
// of an empty scene, and a frame with walking agents against the same frame without them. A
// level loads once, but a frame comes sixty times a second: 25 agents must cost well under a
// millisecond.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/navigation/navigation.h"

namespace {

using platform::Vec3;

void AddBox(Vec3 position, Vec3 size) {
    platform::GameObject* box = platform::GameObject::Create("Box");
    box->GetTransform().SetPosition(position);
    box->AddComponent<platform::BoxCollider>()->size = size;
}

/// A 60 x 60 yard with a row of crates across it every 10 units.
void BuildYard() {
    AddBox({0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f});
    for (int row = -2; row <= 2; ++row) {
        for (int col = -2; col <= 2; ++col) {
            AddBox({col * 10.0f + 2.0f, 1.0f, row * 10.0f}, {4.0f, 2.0f, 1.5f});
        }
    }
}

void BM_BakeEmptyScene(benchmark::State& state) {
    platform::Engine engine;
    engine.scenes.CreateEmptyScene("Empty");
    auto& nav = engine.Get<platform::NavMesh>();
    for (auto _ : state) benchmark::DoNotOptimize(nav.Bake());
}
BENCHMARK(BM_BakeEmptyScene)->Unit(benchmark::kMillisecond);

void BM_BakeYard(benchmark::State& state) {
    platform::Engine engine;
    engine.scenes.CreateEmptyScene("Yard");
    BuildYard();
    auto& nav = engine.Get<platform::NavMesh>();
    for (auto _ : state) benchmark::DoNotOptimize(nav.Bake());
    if (nav.PolygonCount() == 0) state.SkipWithError("the yard baked empty");
}
BENCHMARK(BM_BakeYard)->Unit(benchmark::kMillisecond);

/// Frames of the yard with `state.range(0)` agents pacing from one side to the other; a halted
/// agent is sent back, as an AI would send it.
void BM_FrameWithAgents(benchmark::State& state) {
    platform::Engine engine;
    engine.scenes.CreateEmptyScene("Yard");
    BuildYard();
    engine.Get<platform::NavMesh>().Bake();
    struct Pacer {
        platform::NavMeshAgent* agent;
        Vec3 ends[2];
        int next;
    };
    std::vector<Pacer> pacers;
    for (int i = 0; i < state.range(0); ++i) {
        const float x = -24.0f + static_cast<float>(i % 5) * 12.0f;
        const float z = -24.0f + static_cast<float>(i / 5) * 1.5f;
        platform::GameObject* enemy = platform::GameObject::Create("Enemy");
        enemy->GetTransform().SetPosition({x, 0.0f, z});
        auto* agent = enemy->AddComponent<platform::NavMeshAgent>();
        agent->speed = 4.0f;
        pacers.push_back({agent, {{x, 0.0f, z}, {x + 3.0f, 0.0f, -z}}, 1});
        agent->SetDestination(pacers.back().ends[1]);
    }
    for (auto _ : state) {
        engine.Frame();
        for (Pacer& p : pacers) {
            if (p.agent->Velocity().SqrMagnitude() == 0.0f) {
                p.next = 1 - p.next;
                p.agent->SetDestination(p.ends[p.next]);
            }
        }
    }
    if (engine.log.Contains("not on the nav mesh")) state.SkipWithError("an agent fell off");
}
BENCHMARK(BM_FrameWithAgents)->Arg(0)->Arg(25)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
