// The three frame workloads of frame_workloads.h as benchmarks, for paired runs of two builds
// (scripts/bench-compare): one iteration is one frame of 1/60 s with one fixed step.
#include <benchmark/benchmark.h>

#include "bench/frame_workloads.h"

namespace {

// Runs the same configuration and warm-up as the two workloads below but adds no objects, so its
// time is the engine's own share of theirs.
void BM_WorkloadEmptyFrame(benchmark::State& state) {
    platform::Engine engine(frame_workloads::Config());
    frame_workloads::UseSixtyHertz(engine);
    engine.scenes.CreateEmptyScene("A");
    // These hundred frames run before the timed loop, which keeps the cost of the first frames out
    // of the figure.
    engine.Frames(100);
    for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_WorkloadEmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_Workload1000Movers(benchmark::State& state) {
    platform::Engine engine(frame_workloads::Config());
    frame_workloads::UseSixtyHertz(engine);
    engine.scenes.CreateEmptyScene("B");
    frame_workloads::BuildMovers();
    engine.Frames(100);
    for (auto _ : state) engine.Frame();
}
BENCHMARK(BM_Workload1000Movers)->Unit(benchmark::kMicrosecond);

void BM_Workload25Chasers(benchmark::State& state) {
    platform::Engine engine(frame_workloads::Config());
    frame_workloads::UseSixtyHertz(engine);
    engine.scenes.CreateEmptyScene("C");
    // Kept past the loop because its enemies are read again for the counter.
    const frame_workloads::Fight fight = frame_workloads::BuildFight(engine);
    engine.Frames(100);
    for (auto _ : state) engine.Frame();
    // Summed after timing, so it adds nothing to a frame; the total is not divided by iterations
    // and grows with a longer run.
    long long sightings = 0;
    for (const auto* c : fight.enemies) sightings += c->sightings;
    state.counters["sightings"] = static_cast<double>(sightings);
    // One such message from any frame, warm-up included, marks the whole result as an error.
    if (engine.log.Contains("not on the nav mesh")) state.SkipWithError("an enemy fell off");
}
BENCHMARK(BM_Workload25Chasers)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
