// The splash, the lobby and its screens heard through the mixer as the window feeds its speaker,
// frame by frame, while a player taps the real buttons: never exact silence, a click in the very
// frame of a press, the coins, a purchase and a claim each heard, the music choice kept, and the
// loading screen held low but not dead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/scenario.h"
#include "app/session.h"
#include "content/sound_table.h"
#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/mixer/library.h"
#include "platform/mixer/mixer.h"
#include "platform/store/prefs_store.h"
#include "platform/view/camera.h"
#include "state/saved_keys.h"

namespace {

/// One frame's mixed sound, and what started in it.
struct Heard {
    float peak = 0.0f;
    double power = 0.0;  // mean square
    int voices = 0;
    std::multiset<std::string> started;
};

class LobbySound : public ::testing::Test {
protected:
    LobbySound()
        : session(Options()),
          runner(session, out, err),
          library(content::GameSounds(), platform::SoundArchivePath(""), log, false),
          mixer(session.Engine(), &library) {}

    static app::SessionOptions Options() {
        app::SessionOptions options;
        options.manualClock = true;
        return options;
    }

    /// Runs `text` (a line that runs one frame: `frames 1` or a click) and mixes that frame.
    Heard Frame(std::string_view text = "frames 1") {
        platform::Engine& engine = session.Engine();
        EXPECT_TRUE(runner.RunText(text, "lobby_sound.scn")) << err.str();
        Heard heard;
        // Counted by starts, not by time: an advert holds the clock while its reward comes in.
        for (const auto& source : engine.Get<platform::AudioSystem>().Sources()) {
            if (!source) continue;
            auto seen = std::find_if(starts.begin(), starts.end(), [&](const auto& s) { return s.first == source; });
            if (seen == starts.end()) seen = starts.insert(starts.end(), {source, 0});
            const auto& history = source->History();
            const auto fresh = std::min<std::uint64_t>(source->Starts() - seen->second, history.size());
            for (auto record = history.end() - static_cast<std::ptrdiff_t>(fresh); record != history.end(); ++record)
                heard.started.insert(record->clip);
            seen->second = source->Starts();
        }
        const auto samples = mixer.Mix(platform::Camera::Main(), engine.Config().frameDelta);
        for (float s : samples) {
            heard.peak = std::max(heard.peak, std::abs(s));
            heard.power += static_cast<double>(s) * s;
        }
        if (!samples.empty()) heard.power /= static_cast<double>(samples.size());
        heard.voices = mixer.VoicesHeard();
        return heard;
    }

    /// `frames` frames; the quietest frame's peak, and everything started on the way.
    Heard Frames(int frames) {
        Heard all;
        all.peak = 1.0f;
        for (int i = 0; i < frames; ++i) {
            Heard one = Frame();
            all.peak = std::min(all.peak, one.peak);
            all.power += one.power / frames;
            all.started.insert(one.started.begin(), one.started.end());
        }
        return all;
    }

    void Run(std::string_view text) { ASSERT_TRUE(runner.RunText(text, "lobby_sound.scn")) << err.str(); }

    /// Past the splash and the privacy notice, with the main menu's buttons all shown.
    void ToTheMainMenu() {
        Frames(121);
        Frame("click /LobbyCanvas/Panels/PrivacyPolicyPanel/AcceptButton");
        Run("until 3 active /LobbyCanvas/Panels/MainMenuPanel/ShopButton true");
    }

    std::ostringstream out, err;
    app::Session session;
    app::ScenarioRunner runner;
    platform::Log log;
    platform::SoundLibrary library;
    platform::AudioMixer mixer;
    /// Each source's starts counted so far.
    std::vector<std::pair<platform::Handle<platform::AudioSource>, std::uint64_t>> starts;
};

TEST_F(LobbySound, FromTheSplashOnNoFrameIsSilentAndTheLoopNeverStartsOver) {
    // The very first frame already holds the loop's first sound.
    const Heard splash = Frames(119);
    EXPECT_GT(splash.peak, 0.0f) << "a frame of the splash was exact silence";
    EXPECT_TRUE(splash.started.contains("MenuMusic"));

    Heard lobby = Frames(240);
    Run("expect scene LobbyScene");
    EXPECT_GT(lobby.peak, 0.0f) << "a frame of the lobby was exact silence";
    EXPECT_FALSE(lobby.started.contains("MenuMusic")) << "the loop started over in the lobby";
    EXPECT_GT(lobby.power, 1e-5) << "the lobby is heard, not a whisper";
}

TEST_F(LobbySound, APressIsHeardInItsOwnFrameAndTheControlsOfPlayStayQuiet) {
    ToTheMainMenu();
    Frames(30);
    const Heard before = Frame();
    const Heard press = Frame("click /LobbyCanvas/Panels/MainMenuPanel/SettingsButton");
    Run("expect active /LobbyCanvas/Panels/SettingsPanel true");
    EXPECT_EQ(press.started.count("ButtonClick"), 1u);
    EXPECT_EQ(press.voices, before.voices + 1) << "the click is mixed in the frame of the press";

    // A window's button clicks in a level too, once, though its screen clicks for itself; a
    // control of play does not.
    Run("mode career 0\nload DesertOutpost\nframes 2");
    Frames(10);
    Frame("click /UiCanvas/PauseButton");
    Run("expect active /Panels/PausedPanel true");
    Frames(5);
    const Heard resume = Frame("click /Panels/PausedPanel/ResumeButton");
    Run("expect active /Panels/PausedPanel false");
    EXPECT_EQ(resume.started.count("ButtonClick"), 1u);
    Frames(5);
    const Heard jump = Frame("click /UiCanvas/Gameplay/TouchControls/JumpBtn");
    EXPECT_FALSE(jump.started.contains("ButtonClick"));
}

TEST_F(LobbySound, MusicSwitchedOffLeavesTheClicksAndComesBack) {
    Run("set pref MusicStatus 1");
    Frames(121);
    const Heard quiet = Frames(30);
    EXPECT_EQ(quiet.power, 0.0) << "music off, the lobby waits in silence";
    const Heard press = Frame("click /LobbyCanvas/Panels/PrivacyPolicyPanel/AcceptButton");
    EXPECT_GT(press.peak, 0.01f) << "the click is heard in the frame of the press";
    EXPECT_FALSE(press.started.contains("MenuMusic"));

    // The choice back on brings the loop in again; the sounds switched off keep the presses quiet.
    Run("set pref MusicStatus 0");
    EXPECT_TRUE(Frames(60).started.contains("MenuMusic"));
    Run("set pref SoundStatus 1\nuntil 3 active /LobbyCanvas/Panels/MainMenuPanel/ShopButton true");
    EXPECT_FALSE(Frame("click /LobbyCanvas/Panels/MainMenuPanel/ShopButton").started.contains("ButtonClick"));
}

TEST_F(LobbySound, CoinsAPurchaseAndAClaimAreHeard) {
    ToTheMainMenu();
    // The calendar's welcome day, claimed from the calendar the privacy notice let in.
    Run("expect active /LobbyCanvas/Panels/RewardPanel true");
    const Heard claim = Frame("click /LobbyCanvas/Panels/RewardPanel/ClaimButton");
    EXPECT_TRUE(claim.started.contains("RewardClaim"));
    Run("until 4 active /LobbyCanvas/Panels/RewardPanel false");

    // The shop's free cash: a watched video pays, and the coins ring as they come.
    Run("ads fill\nads watch\nclick /LobbyCanvas/Panels/MainMenuPanel/ShopButton");
    Frame("click /LobbyCanvas/Panels/ShopPanel/FreeCashButton");
    Frames(30);
    Heard paid = Frame("click /LobbyCanvas/Panels/ShopPanel/FreeCashButton");
    for (int i = 0; i < 300 && !paid.started.contains("Coins"); ++i) paid = Frame();
    EXPECT_TRUE(paid.started.contains("Coins"));
    Run("expect pref TotalEarning 500");

    // Bought in the weapon store: the till rings, in the frame the coins go.
    Run("set pref TotalEarning 5000\nclick /LobbyCanvas/Panels/ShopPanel/WeaponStore/NextButton");
    const Heard bought = Frame("click /LobbyCanvas/Panels/ShopPanel/WeaponStore/BuyButton");
    EXPECT_LT(session.Engine().prefs->GetInt(keys::TotalEarning, 0), 5000) << "nothing was bought";
    EXPECT_TRUE(bought.started.contains("Purchase"));
    EXPECT_FALSE(bought.started.contains("Coins"));
}

TEST_F(LobbySound, TheLoadingScreenIsQuietButNotDead) {
    Frames(121);
    Run("call @MainMenuScript EnableMenu /LobbyCanvas/Panels/LevelSelectionPanel\nframes 1\n"
        "click /LobbyCanvas/Panels/LevelSelectionPanel/Chapters/Chapter0\n"
        "click /LobbyCanvas/Panels/LevelSelectionPanel/Grids/Grid0/Level0\nwait 0.3");
    const Heard screen = Frames(60);
    Frame("click /LobbyCanvas/Panels/LevelSelectionPanel/PlayButton");
    Run("expect active /LobbyCanvas/Panels/LevelSelectionPanel/Loading true");
    Frames(60);  // the loop goes down
    const Heard loading = Frames(300);
    Run("expect scene LobbyScene");
    EXPECT_GT(loading.peak, 0.0f) << "a frame of the loading screen was exact silence";
    EXPECT_LT(loading.power, 0.25 * screen.power) << "the loading screen is held low";
    EXPECT_GT(loading.power, 0.0);
}

}  // namespace
