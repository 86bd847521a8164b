// The windowed frame of a career level and of a story mission at each graphics level of the
// settings, at 1280x720 and 1920x1080, on the offscreen window (on a machine without a graphics
// card, the software renderer). Each figure is the whole frame as the game runs it: the
// engine's frame, the drawing and the swap, waited for until the card is done. The counters say
// what the level keeps on the card and how many draws its shadow map took.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <string_view>

#include "app/process_state.h"
#include "content/scenes.h"
#include "meta/game_settings_manager.h"
#include "mission/kit_rules.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/window/window.h"
#include "player/fps_player.h"
#include "state/level_manegs.h"
#include "state/saved_keys.h"

namespace {

constexpr int kWarmUpFrames = 90;

struct Place {
    bool story;
    int level;
    std::string_view scene;
};
// The career level at position 4 (six soldiers, three at a time); the story's tenth mission.
constexpr Place kPlaces[] = {{false, 4, content::kDesertOutpost}, {true, 10, content::kRiverBase}};
constexpr int kSizes[][2] = {{1280, 720}, {1920, 1080}};

/// A level in an offscreen window with the player made to live on, the settings' graphics
/// choice saved before it loads, as the lobby's settings screen leaves it.
struct WindowedLevel {
    WindowedLevel(const Place& place, int width, int height, GameSettingsManager::Quality quality) {
        kit_rules::Install(engine);
        LevelManegs::StoryMode = place.story;
        LevelManegs::Levelindex = place.level;
        engine.prefs->SetInt(keys::Quality, static_cast<int>(quality));
        platform::WindowOptions options;
        options.width = width;
        options.height = height;
        options.offscreen = true;
        options.vsync = false;
        window = std::make_unique<platform::GameWindow>(engine, options);
        engine.scenes.SetBuildList(content::BuildList());
        engine.scenes.LoadScene(place.scene);
        engine.scenes.ApplyPendingSwitch();
        engine.Frames(2);
        if (platform::GameObject* player = platform::GameObject::Find("Player"))
            if (auto* fps = player->GetComponent<FPSPlayer>()) fps->invulnerable = true;
        for (int i = 0; i < kWarmUpFrames; ++i) Step();
    }
    ~WindowedLevel() {
        window.reset();
        ResetProcessState();
    }

    void Step() {
        engine.Frame();
        if (window->Ready()) {
            window->Present();
            window->GetRenderer()->Finish();
        }
    }

    struct Fresh {
        Fresh() { ResetProcessState(); }
    } fresh;
    platform::Engine engine;
    std::unique_ptr<platform::GameWindow> window;
};

// Arguments: the place (0 career, 1 story), the size (0 720p, 1 1080p), the level (0 very low,
// 1 low, 2 high).
void BM_QualityFrame(benchmark::State& state) {
    const Place& place = kPlaces[state.range(0)];
    const auto& size = kSizes[state.range(1)];
    const auto quality = static_cast<GameSettingsManager::Quality>(state.range(2));
    WindowedLevel level(place, size[0], size[1], quality);
    if (!level.window->Ready()) {
        state.SkipWithError(("no offscreen window: " + level.window->Error()).c_str());
        return;
    }
    for (auto _ : state) level.Step();
    const platform::Renderer& renderer = *level.window->GetRenderer();
    state.counters["textureMB"] = static_cast<double>(renderer.TextureBytes()) / (1024.0 * 1024.0);
    state.counters["draws"] = renderer.Stats().sceneDraws;
    state.counters["shadowDraws"] = renderer.Stats().shadowDraws;
    state.SetLabel(std::string(place.story ? "story " : "career ") + std::to_string(size[0]) + "x" +
                   std::to_string(size[1]) +
                   (quality == GameSettingsManager::Quality::High  ? " high"
                    : quality == GameSettingsManager::Quality::Low ? " low"
                                                                   : " very low"));
}
BENCHMARK(BM_QualityFrame)
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1, 2}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
