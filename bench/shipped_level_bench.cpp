// A frame of a shipped career level against a frame of the lobby, in one run: the full player rig
// with its display and touch controls, the mission controller, the clock, the chapter's arena
// and three soldiers fighting the player. At sixty frames a second on a phone, a level's own
// work must stay well under a millisecond a frame.
#include <benchmark/benchmark.h>

#include "app/process_state.h"
#include "content/scenes.h"
#include "mission/kit_rules.h"
#include "player/fps_player.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "state/level_manegs.h"

namespace {

void Load(platform::Engine& engine, std::string_view scene) {
    engine.scenes.SetBuildList(content::BuildList());
    engine.scenes.LoadScene(scene);
    engine.scenes.ApplyPendingSwitch();
    engine.Frames(2);
}

void BM_LobbyFrame(benchmark::State& state) {
    ResetProcessState();
    platform::Engine engine;
    Load(engine, content::kLobby);
    for (auto _ : state) engine.Frame();
    ResetProcessState();
}
BENCHMARK(BM_LobbyFrame);

/// Times the frames of a game scene in the given mode, after `warmUp` frames untimed. The
/// player does not die, so the fight lasts the whole run.
void TimeLevel(benchmark::State& state, std::string_view scene, bool story, bool survival,
               int levelIndex, int warmUp) {
    ResetProcessState();
    platform::Engine engine;
    kit_rules::Install(engine);
    LevelManegs::StoryMode = story;
    LevelManegs::SurvivalMode = survival;
    LevelManegs::Levelindex = levelIndex;
    Load(engine, scene);
    auto* player = platform::GameObject::Find("Player")->GetComponent<FPSPlayer>();
    player->invulnerable = true;
    engine.Frames(warmUp);
    for (auto _ : state) engine.Frame();
    ResetProcessState();
}

void BM_CareerLevelFrame(benchmark::State& state) {
    // Position 4: six soldiers, three at a time.
    TimeLevel(state, content::kDesertOutpost, false, false, 4, 0);
}
BENCHMARK(BM_CareerLevelFrame);

/// The baseline the level figures are read against: an engine with an empty scene.
void BM_EmptySceneFrame(benchmark::State& state) {
    ResetProcessState();
    platform::Engine engine;
    engine.scenes.CreateEmptyScene("Empty");
    engine.Frames(2);
    for (auto _ : state) engine.Frame();
    ResetProcessState();
}
BENCHMARK(BM_EmptySceneFrame);

/// The last level of a chapter (position 23): its full wave, the most soldiers a career level
/// sends at once.
void BM_CareerLastLevelFrame(benchmark::State& state) {
    // Timed once the wave has come in.
    TimeLevel(state, content::kDesertOutpost, false, false, 23, 600);
}
BENCHMARK(BM_CareerLastLevelFrame);

/// The survival arena with its soldiers coming in from every side.
void BM_SurvivalArenaFrame(benchmark::State& state) {
    TimeLevel(state, content::kCityRuins, true, true, 8, 600);
}
BENCHMARK(BM_SurvivalArenaFrame);

}  // namespace

BENCHMARK_MAIN();
