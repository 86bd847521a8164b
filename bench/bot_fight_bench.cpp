// The bot of `soldier autoplay` fighting, frame by frame, against the same level's frames with
// the bot's hands off, in one run. Each iteration is one frame of 1/60 s: the bot looks at the
// screen and moves the touch controls, then the engine steps. The `sim_s_per_s` counter is
// simulated seconds per wall second, the figure a whole run's speed is read by.
//
// Only frames with the wave fighting are timed. When the level ends (won, or the soldier down
// with no revival), the clock stops, the level is loaded again and the bot starts over.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

#include "app/autoplay_brain.h"
#include "app/autoplay_view.h"
#include "app/session.h"
#include "content/scenes.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "player/fps_player.h"
#include "state/level_manegs.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Level {
    std::string_view scene;
    bool story;
    bool survival;
    int index;
};

/// A chapter's last career level: its full wave, the most soldiers a career level sends at once.
constexpr Level kCareerLast{content::kDesertOutpost, false, false, 23};
/// The survival arena, soldiers coming in from every side.
constexpr Level kSurvival{content::kCityRuins, true, true, 8};

class Fight {
public:
    explicit Fight(const Level& level) : level_(level) {
        app::SessionOptions options;
        options.manualClock = true;
        session_ = std::make_unique<app::Session>(options);
        screen_ = std::make_unique<app::autoplay::Screen>(session_->Engine());
        brain_ = std::make_unique<app::autoplay::LevelBrain>(*screen_, true);
        Load();
    }

    platform::Engine& Engine() { return session_->Engine(); }

    /// The level in play again, as its first frames leave it.
    void Load() {
        LevelManegs::StoryMode = level_.story;
        LevelManegs::SurvivalMode = level_.survival;
        LevelManegs::Levelindex = level_.index;
        Engine().scenes.LoadScene(level_.scene);
        Engine().scenes.ApplyPendingSwitch();
        Engine().Frames(2);
        brain_->Reset();
    }

    /// Over: a result panel is up.
    bool Over() const {
        return screen_->Shown("/Panels/SuccessPanel") || screen_->Shown("/Panels/FailedPanel");
    }

    void Invulnerable() {
        platform::GameObject::Find("Player")->GetComponent<FPSPlayer>()->invulnerable = true;
    }

    app::autoplay::LevelBrain& Brain() { return *brain_; }

private:
    Level level_;
    std::unique_ptr<app::Session> session_;
    std::unique_ptr<app::autoplay::Screen> screen_;
    std::unique_ptr<app::autoplay::LevelBrain> brain_;
};

void Report(benchmark::State& state, long long restarts) {
    state.counters["sim_s_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
    state.counters["restarts"] = static_cast<double>(restarts);
}

/// One frame of the fight: the bot looks and moves the controls, then the frame runs. Kept
/// out of line so a profiler can count this alone, without the reloads.
[[gnu::noinline]] void FightFrame(Fight& fight) {
    fight.Brain().Tick();
    fight.Engine().Frame();
}

/// The bot fights.
void BotFights(benchmark::State& state, const Level& level) {
    Fight fight(level);
    long long restarts = 0;
    for (auto _ : state) {
        if (fight.Over()) {
            state.PauseTiming();
            fight.Load();
            ++restarts;
            state.ResumeTiming();
        }
        FightFrame(fight);
    }
    Report(state, restarts);
}

/// The baseline: the same level with the bot's hands off and a soldier who cannot die, so the
/// wave stands and shoots at him for the whole run.
void BotIdle(benchmark::State& state, const Level& level) {
    Fight fight(level);
    fight.Invulnerable();
    for (auto _ : state) fight.Engine().Frame();
    Report(state, 0);
}

void BM_CareerLastLevelBotIdle(benchmark::State& state) { BotIdle(state, kCareerLast); }
void BM_CareerLastLevelBotFighting(benchmark::State& state) { BotFights(state, kCareerLast); }
void BM_SurvivalBotIdle(benchmark::State& state) { BotIdle(state, kSurvival); }
void BM_SurvivalBotFighting(benchmark::State& state) { BotFights(state, kSurvival); }

BENCHMARK(BM_CareerLastLevelBotIdle)->UseRealTime();
BENCHMARK(BM_CareerLastLevelBotFighting)->UseRealTime();
BENCHMARK(BM_SurvivalBotIdle)->UseRealTime();
BENCHMARK(BM_SurvivalBotFighting)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
