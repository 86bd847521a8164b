#include "app/autoplay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iomanip>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "app/autoplay_brain.h"
#include "app/autoplay_view.h"
#include "app/session.h"
#include "app/temp_dir.h"
#include "content/scenes.h"
#include "content/sound_table.h"
#include "platform/ads/ads.h"
#include "platform/mixer/library.h"
#include "platform/mixer/mixer.h"
#include "platform/store/prefs_store.h"
#include "platform/view/camera.h"
#include "platform/window/window.h"

namespace app {
namespace {

using autoplay::LevelBrain;
using autoplay::Screen;
using Clock = std::chrono::steady_clock;

constexpr const char* kPanels = "/LobbyCanvas/Panels";
constexpr const char* kLevelScreen = "/LobbyCanvas/Panels/LevelSelectionPanel";
constexpr const char* kStoryScreen = "/LobbyCanvas/Panels/StoryPanel";
constexpr const char* kDoubleCoin = "/Panels/SuccessPanel/DoubleCoinButton";
constexpr int kChapters = 7;
constexpr int kLevelsPerChapter = 24;
constexpr int kStoryMissions = 15;
constexpr double kFrame = 1.0 / 60.0;
/// Simulated seconds without anything changing on screen before the player gives up.
constexpr double kStuckInLevel = 300.0;
constexpr double kStuckInMenus = 90.0;
/// Frames between two taps in the menus, so each screen has come up before the next tap.
constexpr int kTapGap = 12;

std::string Path(std::string_view a, std::string_view b) {
    std::string path(a);
    path += '/';
    path += b;
    return path;
}

/// One level or mission played: what the sweep's table and the summary show.
struct Played {
    std::string name;
    std::string result;
    double simSeconds = 0.0;
    double wallSeconds = 0.0;
    int kills = 0;
    int coins = 0;
};

/// The player: finds its way through the lobby's screens to the level it wants, hands the
/// level to its brain, reads the result panel and goes on.
class Autoplayer {
public:
    Autoplayer(Session& session, const AutoplayOptions& options, std::ostream& out)
        : engine_(session.Engine()),
          screen_(engine_),
          brain_(screen_, options.ads != "skip" && options.ads != "nofill", options.skill,
                 options.seed),
          options_(options),
          out_(out) {}

    /// Plays one goal: N career levels (from `firstLevel` when set, else from what the level
    /// screen shows), N story missions (from `firstMission` when set), or the arena's kills.
    /// Empty when reached, else why not.
    std::string Play(AutoplayOptions::Goal goal, int count, std::optional<int> first = {});

    /// From a result panel (or a level given up) back to the lobby, by its home buttons, or
    /// the pause menu's; false when the lobby never came.
    bool BackToLobby();

    const std::vector<Played>& Record() const { return played_; }
    /// Run after every frame (a window drawing it); false ends the run (the window closed).
    std::function<bool()> afterFrame;

    /// A level that never started: the table says why.
    void Note(const std::string& why) { played_.push_back({Label(), "not started: " + why, 0, 0, 0, 0}); }
    int Coins() const { return coins_; }
    double SimSeconds() const { return static_cast<double>(frames_) * kFrame; }

private:
    enum class Phase { Menus, Level, Result };

    void Frame();
    void Progress(bool force);
    bool Tap(const std::string& path);
    /// The panels up on the screen, by name: what a tap is expected to change.
    std::string ShownPanels() const;
    /// One step through the lobby towards the wanted level: empty, or what went wrong.
    std::string MenuStep();
    void LevelScreenStep();
    void StoryScreenStep();
    /// One frame of a level: empty, or what ended it for good.
    std::string LevelStep();
    std::string Label() const;
    void StartLevel();
    void EndLevel(const std::string& result, int coins);

    platform::Engine& engine_;
    bool closed_ = false;
    Screen screen_;
    LevelBrain brain_;
    const AutoplayOptions& options_;
    std::ostream& out_;

    AutoplayOptions::Goal goal_ = AutoplayOptions::Goal::Career;
    int wanted_ = 0;
    int won_ = 0;
    /// The career level or story mission to play next, once the screens have shown it.
    std::optional<int> next_;
    bool picked_ = false;
    bool playPressed_ = false;
    int surveyChapter_ = 0;
    std::vector<int> chapterTops_;
    Phase phase_ = Phase::Menus;
    long long frames_ = 0;
    long long nextTap_ = 0;
    long long resultFrame_ = -1;
    bool resultCounted_ = false;
    std::string resultCoins_;
    long long resultSteady_ = 0;
    long long resultTapFrame_ = -100000;
    /// When the double-coin video was asked for (-1: not yet), and the reward shown before it.
    long long doubleFrame_ = -1;
    int firstCoins_ = 0;
    int kills_ = 0;
    int coins_ = 0;
    std::string lastTap_;
    std::string tapScreen_;
    long long tapFrame_ = 0;
    std::string signature_;
    long long lastChange_ = 0;
    long long levelStartFrame_ = 0;
    Clock::time_point levelStartWall_;
    Clock::time_point wallStart_ = Clock::now();
    std::vector<Played> played_;
    std::string lastLine_;
    long long lastPrinted_ = -100000;
};

std::string Autoplayer::ShownPanels() const {
    std::string shown;
    for (const std::string& root : {std::string(kPanels), std::string("/Panels")}) {
        if (const platform::GameObject* panels = screen_.Find(root)) {
            for (const auto& panel : panels->Children()) {
                if (panel->ActiveInHierarchy()) shown += panel->Name() + ",";
            }
        }
    }
    return shown;
}

bool Autoplayer::Tap(const std::string& path) {
    if (frames_ < nextTap_) return false;
    // After a tap the player waits for the screen to answer, up to a few seconds.
    if (!tapScreen_.empty() && ShownPanels() == tapScreen_ && frames_ < tapFrame_ + 180) return false;
    tapScreen_ = ShownPanels();
    tapFrame_ = frames_;
    if (!screen_.Click(path)) return false;
    lastTap_ = path;
    nextTap_ = frames_ + kTapGap;
    return true;
}

std::string Autoplayer::Label() const {
    switch (goal_) {
        // Numbered as the screens number them: chapters and the levels in each from 1, and
        // the story missions from 1.
        case AutoplayOptions::Goal::Career:
            return next_ ? "career chapter " + std::to_string(*next_ / kLevelsPerChapter + 1) +
                               " level " + std::to_string(*next_ % kLevelsPerChapter + 1)
                         : "career";
        case AutoplayOptions::Goal::Story:
            return next_ ? "story mission " + std::to_string(*next_ + 1) : "story";
        case AutoplayOptions::Goal::Survival: return "survival";
        case AutoplayOptions::Goal::Sweep: return "sweep";
    }
    return "";
}

void Autoplayer::Frame() {
    engine_.Frame();
    ++frames_;
    if (afterFrame && !afterFrame()) closed_ = true;
    if (options_.speed > 0.0) {
        // Paced: simulated time runs `speed` times as fast as the wall clock.
        const auto due = wallStart_ + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(SimSeconds() / options_.speed));
        std::this_thread::sleep_until(due);
    }
    // Anything the player can see change counts as progress.
    std::string signature = screen_.SceneName();
    for (const char* path : {"/UiCanvas/Gameplay/EnemyCounter", "/UiCanvas/Gameplay/MissionStatement"}) {
        signature += '|';
        signature += screen_.Text(path).value_or("");
    }
    signature += phase_ == Phase::Result ? "|result" : "";
    if (signature != signature_) {
        signature_ = std::move(signature);
        lastChange_ = frames_;
    }
    Progress(false);
}

void Autoplayer::Progress(bool force) {
    const long long every = options_.inPlace ? 15 : 60 * 30;
    if (!force && frames_ - lastPrinted_ < every) return;
    lastPrinted_ = frames_;
    std::ostringstream line;
    line << "autoplay " << Label();
    if (phase_ != Phase::Menus) {
        const std::string counter = screen_.Text("/UiCanvas/Gameplay/EnemyCounter").value_or("");
        if (!counter.empty() && goal_ != AutoplayOptions::Goal::Survival) line << "  kills " << counter;
        std::string objective = screen_.Text("/UiCanvas/Gameplay/MissionStatement").value_or("");
        std::replace(objective.begin(), objective.end(), '\n', ' ');
        std::replace(objective.begin(), objective.end(), '\t', ' ');
        if (objective.size() > 40) objective = objective.substr(0, 37) + "...";
        if (!objective.empty()) line << "  \"" << objective << "\"";
        line << "  " << LevelBrain::Name(brain_.Now());
    } else {
        line << "  menus";
    }
    // The arena's goal is kills, not levels won.
    if (goal_ == AutoplayOptions::Goal::Survival) {
        line << "  kills " << kills_ << "/" << wanted_;
    } else {
        line << "  won " << won_ << "/" << wanted_;
    }
    line << "  t " << std::fixed << std::setprecision(0)
         << SimSeconds() << " s  coins " << coins_;
    const std::string text = line.str();
    if (options_.inPlace) {
        std::string padded = text;
        if (padded.size() < lastLine_.size()) padded.append(lastLine_.size() - padded.size(), ' ');
        out_ << '\r' << padded << std::flush;
    } else if (force || text != lastLine_) {
        out_ << text << '\n';
    }
    lastLine_ = text;
}

void Autoplayer::StartLevel() {
    phase_ = Phase::Level;
    doubleFrame_ = -1;
    firstCoins_ = 0;
    brain_.Reset();
    kills_ = 0;
    resultFrame_ = -1;
    resultCounted_ = false;
    levelStartFrame_ = frames_;
    levelStartWall_ = Clock::now();
}

void Autoplayer::EndLevel(const std::string& result, int coins) {
    Played played;
    played.name = Label();
    played.result = result;
    played.simSeconds = static_cast<double>(frames_ - levelStartFrame_) * kFrame;
    played.wallSeconds = std::chrono::duration<double>(Clock::now() - levelStartWall_).count();
    played.kills = kills_;
    played.coins = coins;
    played_.push_back(played);
    if (options_.inPlace) out_ << '\n';
    out_ << "autoplay " << played.name << ": " << result << " in " << std::fixed
         << std::setprecision(1) << played.simSeconds << " s simulated (" << played.wallSeconds
         << " s wall), " << played.kills << " kills, " << coins << " coins\n";
}

void Autoplayer::LevelScreenStep() {
    const std::string chapters = Path(kLevelScreen, "Chapters");
    const std::string grids = Path(kLevelScreen, "Grids");
    if (!next_) {
        // Which level is next, as the screen shows it: each open chapter highlights its
        // furthest open level.
        if (surveyChapter_ < kChapters) {
            const std::string chapter = chapters + "/Chapter" + std::to_string(surveyChapter_);
            const std::string grid = grids + "/Grid" + std::to_string(surveyChapter_);
            if (screen_.Shown(chapter + "/LLock")) {
                surveyChapter_ = kChapters;
            } else if (!screen_.Shown(grid)) {
                Tap(chapter);
            } else {
                for (int p = kLevelsPerChapter - 1; p >= 0; --p) {
                    if (screen_.Shown(grid + "/Level" + std::to_string(p) + "/hover")) {
                        chapterTops_.push_back(surveyChapter_ * kLevelsPerChapter + p);
                        break;
                    }
                }
                ++surveyChapter_;
            }
            return;
        }
        if (chapterTops_.empty()) chapterTops_.push_back(0);
        next_ = chapterTops_.back();
        // The first open chapter not yet played to its end holds the next level.
        for (int top : chapterTops_) {
            if (top % kLevelsPerChapter != kLevelsPerChapter - 1) {
                next_ = top;
                break;
            }
        }
    }
    const int chapter = *next_ / kLevelsPerChapter;
    const int position = *next_ % kLevelsPerChapter;
    const std::string grid = grids + "/Grid" + std::to_string(chapter);
    if (!screen_.Shown(grid)) {
        Tap(chapters + "/Chapter" + std::to_string(chapter));
        picked_ = false;
    } else if (!picked_) {
        picked_ = Tap(grid + "/Level" + std::to_string(position));
    } else if (screen_.Shown(Path(kLevelScreen, "PlayButton"))) {
        playPressed_ = Tap(Path(kLevelScreen, "PlayButton"));
    }
}

void Autoplayer::StoryScreenStep() {
    const std::string missions = Path(kStoryScreen, "MissionScroller/Missions");
    if (goal_ == AutoplayOptions::Goal::Survival) {
        playPressed_ = Tap(Path(kStoryScreen, "SurvivalPlayBtn"));
        return;
    }
    if (!next_) {
        // The furthest mission without its lock.
        for (int m = kStoryMissions - 1; m >= 0; --m) {
            const std::string button = missions + "/MissionBtn" + std::to_string(m);
            if (screen_.Find(button) && !screen_.Shown(button + "/lock")) {
                next_ = m;
                break;
            }
        }
        if (!next_) next_ = 0;
    }
    const std::string button = missions + "/MissionBtn" + std::to_string(*next_);
    if (!picked_) {
        picked_ = Tap(button);
    } else if (screen_.Shown(Path(kStoryScreen, "CampaignPlayBtn"))) {
        playPressed_ = Tap(Path(kStoryScreen, "CampaignPlayBtn"));
    }
}

std::string Autoplayer::MenuStep() {
    const std::string panels = kPanels;
    const bool career = goal_ == AutoplayOptions::Goal::Career;
    if (screen_.Shown("/LobbyCanvas/LoadingPanel") || screen_.Shown(Path(kLevelScreen, "Loading")) ||
        screen_.Shown(Path(kStoryScreen, "Loading"))) {
        return {};
    }
    if (playPressed_) return {};
    if (screen_.Shown(panels + "/PrivacyPolicyPanel")) {
        Tap(panels + "/PrivacyPolicyPanel/AcceptButton");
    } else if (screen_.Shown(panels + "/RewardPanel")) {
        Tap(panels + "/RewardPanel/BackButton");
    } else if (screen_.Shown(kLevelScreen)) {
        if (career) {
            LevelScreenStep();
        } else {
            Tap(Path(kLevelScreen, "BackButton"));
        }
    } else if (screen_.Shown(kStoryScreen)) {
        if (career) {
            Tap(Path(kStoryScreen, "BackButton"));
        } else {
            StoryScreenStep();
        }
    } else if (screen_.Shown(panels + "/PlayChoicePanel")) {
        Tap(panels + (career ? "/PlayChoicePanel/CareerButton" : "/PlayChoicePanel/StoryButton"));
    } else if (screen_.Shown(panels + "/MainMenuPanel")) {
        Tap(panels + "/MainMenuPanel/PlayButton");
    }
    return {};
}

std::string Autoplayer::LevelStep() {
    const bool won = screen_.Shown("/Panels/SuccessPanel");
    const bool lost = screen_.Shown("/Panels/FailedPanel");
    if (const auto counter = screen_.Number("/UiCanvas/Gameplay/EnemyCounter")) {
        kills_ = std::max(kills_, *counter);
    }
    if (goal_ == AutoplayOptions::Goal::Survival && kills_ >= wanted_) {
        EndLevel("reached " + std::to_string(kills_) + " kills", 0);
        won_ = wanted_;
        return {};
    }
    if (!won && !lost) {
        brain_.Tick();
        return {};
    }
    screen_.LetGo();
    if (resultFrame_ < 0) {
        resultFrame_ = frames_;
        phase_ = Phase::Result;
    }
    // The panel counts its coins up first; its buttons spring in after. The reward is read
    // once the count has stood still for a second.
    const std::string coinText = screen_.Text("/Panels/SuccessPanel/Coins").value_or("");
    if (coinText != resultCoins_) {
        resultCoins_ = coinText;
        resultSteady_ = frames_;
    }
    if (frames_ - resultFrame_ < 60 * 4 || frames_ - resultSteady_ < 60) return {};
    if (lost) {
        EndLevel("lost", 0);
        return Label() + ": failed, and no revival was left";
    }
    if (!resultCounted_) {
        // With videos accepted, the double-coin video once: the panel counts the doubled reward
        // afresh when it has paid, and the button stays pressed.
        const int shown = screen_.Number("/Panels/SuccessPanel/Coins").value_or(0);
        if (options_.ads == "watch" && doubleFrame_ < 0 && screen_.Pressable(kDoubleCoin)) {
            if (screen_.Click(kDoubleCoin)) {
                doubleFrame_ = frames_;
                firstCoins_ = shown;
                return {};
            }
        }
        const bool paid = doubleFrame_ >= 0 && !screen_.Pressable(kDoubleCoin);
        // The video runs its few seconds; a video that never paid leaves the first reward.
        if (doubleFrame_ >= 0 && !paid && frames_ - doubleFrame_ < 60 * 15) return {};
        // Paid: read the new count once it has run and stood still (the check above).
        if (paid && resultSteady_ <= doubleFrame_) return {};
        resultCounted_ = true;
        const int coins = paid ? firstCoins_ + shown : (doubleFrame_ >= 0 ? firstCoins_ : shown);
        coins_ += coins;
        EndLevel("won", coins);
        ++won_;
        playPressed_ = false;
        picked_ = false;
        if (won_ >= wanted_) return {};
        if (next_) *next_ += 1;
    }
    // A career level's next is entered from the level screen: home, then the screens. The
    // button waits a few seconds before it leads on, so it is pressed again only after that.
    if (frames_ < resultTapFrame_ + 60 * 8) return {};
    const bool career = goal_ == AutoplayOptions::Goal::Career;
    if (Tap(career ? "/Panels/SuccessPanel/HomeButton" : "/Panels/SuccessPanel/NextButton")) {
        resultTapFrame_ = frames_;
    }
    return {};
}

std::string Autoplayer::Play(AutoplayOptions::Goal goal, int count, std::optional<int> first) {
    goal_ = goal;
    wanted_ = count;
    won_ = 0;
    next_ = first;
    picked_ = playPressed_ = false;
    surveyChapter_ = 0;
    chapterTops_.clear();
    phase_ = Phase::Menus;
    lastChange_ = frames_;
    nextTap_ = std::max(nextTap_, frames_ + 30);
    std::string lastScene = screen_.SceneName();
    while (won_ < wanted_) {
        const std::string& scene = screen_.SceneName();
        if (scene != lastScene) {
            lastScene = scene;
            // A screen is tapped only once it has been drawn.
            nextTap_ = frames_ + 30;
            if (scene == content::kLobby || scene == "Splash") {
                phase_ = Phase::Menus;
                picked_ = playPressed_ = false;
                screen_.LetGo();
            } else {
                StartLevel();
            }
        }
        std::string problem;
        if (closed_) {
            problem = "the window was closed";
        } else if (scene == "Splash") {
            // The splash leads on by itself.
        } else if (phase_ == Phase::Menus) {
            problem = MenuStep();
        } else {
            problem = LevelStep();
        }
        if (!problem.empty()) {
            Progress(true);
            return problem;
        }
        if (won_ >= wanted_) break;
        const double still = static_cast<double>(frames_ - lastChange_) * kFrame;
        if (still > (phase_ == Phase::Menus ? kStuckInMenus : kStuckInLevel)) {
            if (phase_ != Phase::Menus) EndLevel("stuck", 0);
            Progress(true);
            if (phase_ == Phase::Menus) {
                return Label() + ": stuck in the menus; the last tap (" +
                       (lastTap_.empty() ? std::string("none") : lastTap_) + ") led nowhere";
            }
            return Label() + ": stuck, nothing changed for " + std::to_string(int(still)) +
                   " simulated seconds (" + brain_.Describe() + ")";
        }
        Frame();
    }
    Progress(true);
    if (options_.inPlace) out_ << '\n';
    return {};
}

bool Autoplayer::BackToLobby() {
    screen_.LetGo();
    for (int frame = 0; frame < 60 * 30 && !closed_; ++frame) {
        if (screen_.SceneName() == content::kLobby) return true;
        if (frame % 60 == 0) {
            for (const char* path : {"/Panels/SuccessPanel/HomeButton", "/Panels/FailedPanel/HomeButton",
                                     "/Panels/PausedPanel/MainMenuButton", "/UiCanvas/PauseButton"}) {
                if (screen_.Click(path)) break;
            }
        }
        Frame();
    }
    return screen_.SceneName() == content::kLobby;
}

/// What the sweep's harness does before the game's first frame: a save with every chapter
/// and every story mission open, as a player who has been everywhere has it.
void OpenEverything(platform::PrefsStore& prefs) {
    static constexpr const char* kProgress[kChapters] = {
        "LeveliNDEX", "LeveliNDEXtwo", "LeveliNDEXthree", "LeveliNDEXfour",
        "LeveliNDEXfive", "LeveliNDEXsix", "LeveliNDEXseven"};
    for (int chapter = 0; chapter < kChapters; ++chapter) {
        prefs.SetInt(kProgress[chapter], chapter * kLevelsPerChapter + kLevelsPerChapter - 1);
        if (chapter > 0) prefs.SetInt("AvailMissions" + std::to_string(chapter), chapter);
    }
    prefs.SetInt("ObjectiveHandler", kStoryMissions);
}

std::string SweepTable(const std::vector<Played>& played) {
    std::ostringstream table;
    table << "| level | result | simulated s | kills | coins paid |\n"
          << "|---|---|---:|---:|---:|\n";
    for (const Played& p : played) {
        table << "| " << p.name << " | " << p.result << " | " << std::fixed << std::setprecision(1)
              << p.simSeconds << " | " << p.kills << " | " << p.coins << " |\n";
    }
    return table.str();
}

}  // namespace

std::string SweepPage(const std::string& page, const std::string& table) {
    const std::string header = table.substr(0, table.find('\n') + 1);
    if (page.starts_with(header)) return table;
    const std::size_t at = page.find("\n" + header);
    return at == std::string::npos ? table : page.substr(0, at + 1) + table;
}

namespace {

void PrintSummary(std::ostream& out, const Autoplayer& player, const AutoplayOptions& options,
                  double wall) {
    int kills = 0;
    int wins = 0;
    for (const Played& p : player.Record()) {
        kills += p.kills;
        if (p.result == "won") ++wins;
    }
    out << "summary: ";
    if (options.goal == AutoplayOptions::Goal::Survival) {
        out << kills << " kills of the " << options.count << " wanted, ";
    } else {
        out << wins << " won of " << player.Record().size() << " played, " << kills << " kills, ";
    }
    out << player.Coins() << " coins from the success panels, " << std::fixed
        << std::setprecision(1) << player.SimSeconds() << " s simulated in " << wall
        << " s wall (" << std::setprecision(0)
        << (wall > 0.0 ? player.SimSeconds() / wall : 0.0) << "x)\n";
}

}  // namespace

int RunAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err) {
    // No temporary folder when the save is named.
    std::optional<TempDir> temp;
    if (!options.dataDir) temp.emplace("soldier-autoplay");
    const std::filesystem::path dir = options.dataDir ? *options.dataDir : temp->Path();
    if (dir.empty()) {
        err << "soldier autoplay: cannot make a temporary folder for the save\n";
        return 1;
    }
    SessionOptions sessionOptions;
    sessionOptions.storeFile = dir / kStoreFileName;
    sessionOptions.seed = options.seed;
    sessionOptions.clock = options.clock;
    sessionOptions.manualClock = true;
    sessionOptions.echoLog = !options.soundArchive.empty();
    Session session(sessionOptions);
    platform::AdNetwork& ads = session.Engine().Get<platform::AdNetwork>();
    if (!ads.ApplyCommand(options.ads == "nofill" ? "nofill" : options.ads)) {
        err << "soldier autoplay: --ads takes watch, skip or nofill\n";
        return 2;
    }
    const auto wallStart = Clock::now();
    AutoplayOptions paced = options;
    std::unique_ptr<platform::GameWindow> window;
    if (options.window) {
        platform::WindowOptions settings;
        settings.width = options.width;
        settings.height = options.height;
        settings.offscreen = options.offscreen;
        window = std::make_unique<platform::GameWindow>(session.Engine(), settings);
        if (!window->Ready()) {
            err << "soldier autoplay: cannot open the window: " << window->Error()
                << (options.offscreen ? "\n" : "; headless (without --window) or with --offscreen it runs without one\n");
            return 1;
        }
        // Someone is watching: real speed, unless asked otherwise.
        if (paced.speed <= 0.0 && !options.offscreen) paced.speed = 1.0;
    }
    platform::Engine& engine = session.Engine();
    std::optional<platform::SoundLibrary> library;
    std::optional<platform::AudioMixer> mixer;
    if (!options.soundArchive.empty()) {
        library.emplace(content::GameSounds(), options.soundArchive, engine.log, false);
        library->DecodeAhead();
        mixer.emplace(engine, &*library);
    }
    Autoplayer player(session, paced, out);
    if (window) window->PresentEachFrame();
    if (window || mixer) {
        // Each frame draws itself at its Render stage; between frames the window's events come.
        player.afterFrame = [&] {
            if (mixer && !engine.PlayHeld()) mixer->Mix(platform::Camera::Main(), engine.time.unscaledDeltaTime);
            return !window || window->PumpEvents();
        };
    }
    std::string problem;
    if (options.goal != AutoplayOptions::Goal::Sweep) {
        problem = player.Play(options.goal, options.count);
    } else {
        OpenEverything(*session.Engine().prefs);
        // Every level and mission once, each started from its own screen; a loss or a level
        // given up is a line of the table, not the end of the sweep.
        const auto one = [&](AutoplayOptions::Goal goal, int index) {
            const std::size_t before = player.Record().size();
            const std::string why = player.Play(goal, 1, index);
            if (player.Record().size() == before) player.Note(why);
            if (!player.BackToLobby() && problem.empty()) {
                problem = "the lobby did not come back after " + player.Record().back().name;
            }
        };
        for (int level = 0; level < kChapters * kLevelsPerChapter && problem.empty(); ++level) {
            one(AutoplayOptions::Goal::Career, level);
        }
        for (int mission = 0; mission < kStoryMissions && problem.empty(); ++mission) {
            one(AutoplayOptions::Goal::Story, mission);
        }
        const std::string table = SweepTable(player.Record());
        out << table;
        if (options.tableFile) {
            std::string page;
            if (std::ifstream old(*options.tableFile); old) {
                std::ostringstream text;
                text << old.rdbuf();
                page = text.str();
            }
            std::ofstream file(*options.tableFile);
            file << SweepPage(page, table);
            if (!file) problem = "cannot write " + options.tableFile->string();
        }
        int notWon = 0;
        for (const Played& p : player.Record()) notWon += p.result != "won";
        if (problem.empty() && notWon > 0) {
            problem = std::to_string(notWon) + " of " + std::to_string(player.Record().size()) +
                      " levels and missions were not won";
        }
    }
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    PrintSummary(out, player, options, wall);
    if (!problem.empty()) {
        err << "soldier autoplay: " << problem << "\n";
        return 1;
    }
    return 0;
}

}  // namespace app
