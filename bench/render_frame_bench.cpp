// A shipped career level's frame with its drawing at 1280x720, against the same level's frame
// without a window, in one run. The window is the offscreen one, so on a machine without a
// graphics card this measures the software renderer: its threads make wall time the measure.
// The drawing alone (the renderer's Draw, finished on the card) is the third figure. The
// windowed frame is timed twice: with the art package's models (when it is installed) and with
// the shapes that stand in for them.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/process_state.h"
#include "content/scenes.h"
#include "mission/kit_rules.h"
#include "player/fps_player.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/model/art_library.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"
#include "state/level_manegs.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Frames run before timing: meshes reach the card, storage grows to its size, the soldiers
// come into the fight.
constexpr int kWarmUpFrames = 120;

/// The career level at position 4 (six soldiers, three at a time) with a player who does not
/// die, so the fight lasts the whole run; with a window when asked.
struct CareerLevel {
    explicit CareerLevel(bool windowed, bool art = true) : folder(platform::ArtLibrary::Shared().Folder()) {
        if (!art) platform::ArtLibrary::Shared().SetFolder("");
        kit_rules::Install(engine);
        LevelManegs::StoryMode = false;
        LevelManegs::Levelindex = 4;
        if (windowed) {
            platform::WindowOptions options;
            options.width = kWidth;
            options.height = kHeight;
            options.offscreen = true;
            options.vsync = false;
            window = std::make_unique<platform::GameWindow>(engine, options);
        }
        engine.scenes.SetBuildList(content::BuildList());
        engine.scenes.LoadScene(content::kDesertOutpost);
        engine.scenes.ApplyPendingSwitch();
        engine.Frames(2);
        platform::GameObject::Find("Player")->GetComponent<FPSPlayer>()->invulnerable = true;
        for (int i = 0; i < kWarmUpFrames; ++i) {
            Step();
            Finish();
        }
    }
    ~CareerLevel() {
        window.reset();
        ResetProcessState();
        platform::ArtLibrary::Shared().SetFolder(folder);
    }

    bool Ready(benchmark::State& state) const {
        if (window && !window->Ready()) {
            state.SkipWithError(("no offscreen window: " + window->Error()).c_str());
            return false;
        }
        return true;
    }

    void Step() {
        engine.Frame();
        if (window && window->Ready()) window->Present();
    }
    // The offscreen window's swap shows nothing, so it neither waits for the drawing nor sends
    // it: unfinished frames pile up in the software renderer and land on whoever waits next.
    void Finish() {
        if (window && window->Ready()) window->GetRenderer()->Finish();
    }

    // Process-wide values go back to a fresh process's before the engine is made.
    struct Fresh {
        Fresh() { ResetProcessState(); }
    } fresh;
    std::string folder;
    platform::Engine engine;
    std::unique_ptr<platform::GameWindow> window;
};

void BM_CareerFrameHeadless(benchmark::State& state) {
    CareerLevel level(false);
    for (auto _ : state) level.Step();
}
BENCHMARK(BM_CareerFrameHeadless)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The frame as the windowed game runs it: the engine's frame, then the draw and the swap, and
// the wait for the card that a swap on a screen makes.
void WindowedFrames(benchmark::State& state, bool art) {
    CareerLevel level(true, art);
    if (!level.Ready(state)) return;
    for (auto _ : state) {
        level.Step();
        level.Finish();
    }
    state.counters["instances"] = level.window->GetRenderer()->Stats().instances;
    state.counters["models"] = level.window->GetRenderer()->Stats().models;
    state.counters["draws"] = level.window->GetRenderer()->Stats().sceneDraws;
}
void BM_CareerFrameWindowed(benchmark::State& state) { WindowedFrames(state, true); }
BENCHMARK(BM_CareerFrameWindowed)->UseRealTime()->Unit(benchmark::kMicrosecond);
// The same with the art switched off: the figures of boxes and capsules.
void BM_CareerFrameWindowedShapes(benchmark::State& state) { WindowedFrames(state, false); }
BENCHMARK(BM_CareerFrameWindowedShapes)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The drawing of one standing frame of that level, waited for until the card is done.
void BM_CareerDraw(benchmark::State& state) {
    CareerLevel level(true);
    if (!level.Ready(state)) return;
    platform::Renderer& renderer = *level.window->GetRenderer();
    for (auto _ : state) {
        renderer.Draw(level.window->Width(), level.window->Height());
        renderer.Finish();
    }
}
BENCHMARK(BM_CareerDraw)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Reading a story mission's art from the archives and sending it to the card, from nothing
// each time (the game does it once a process; the target is under half a second).
void BM_ArtLoad(benchmark::State& state) {
    CareerLevel level(true);
    if (!level.Ready(state)) return;
    if (!platform::ArtLibrary::Shared().Available()) {
        state.SkipWithError("no art package installed");
        return;
    }
    LevelManegs::StoryMode = true;
    LevelManegs::Levelindex = 5;
    level.engine.scenes.LoadScene(content::kRiverBase);
    level.engine.scenes.ApplyPendingSwitch();
    level.engine.Frames(2);
    for (auto _ : state) {
        state.PauseTiming();
        platform::ArtLibrary::Shared().SetFolder(level.folder);
        // A fresh renderer: nothing of the art on the card yet.
        platform::Renderer renderer(level.engine);
        state.ResumeTiming();
        renderer.PreloadArt();
        renderer.Finish();
        state.PauseTiming();
        state.counters["loads"] = platform::ArtLibrary::Shared().Loads();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ArtLoad)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
