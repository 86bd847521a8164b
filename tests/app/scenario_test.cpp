// The scenario runner: what it accepts, and that a wrong expectation or an unknown name is
// always a failure with its file and line.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "app/scenario.h"
#include "app/session.h"
#include "platform/core/engine.h"

namespace {

struct Outcome {
    bool passed;
    std::string out;
    std::string err;
};

Outcome RunScenario(std::string_view text) {
    app::SessionOptions options;
    options.manualClock = true;
    app::Session session(options);
    std::ostringstream out, err;
    app::ScenarioRunner runner(session, out, err);
    const bool passed = runner.RunText(text, "t.scn");
    return {passed, out.str(), err.str()};
}

TEST(ScenarioRunner, SplashToLobbyWithSavedKeysAndCalls) {
    const Outcome o = RunScenario(R"(# comment line
expect scene Splash
wait 2
expect scene LobbyScene
load 2          # a game scene, by build index
call @GameManager OnMainMenu
expect timescale 0
wait 6
expect scene-index 1
expect timescale 1
clock +24h
expect log "Loaded scene \"DesertOutpost\""
)");
    EXPECT_TRUE(o.passed) << o.err;
    EXPECT_NE(o.out.find("PASS t.scn (11 commands)"), std::string::npos) << o.out;
}

TEST(ScenarioRunner, PrefExpectationsCompareWithTheStoredType) {
    EXPECT_TRUE(RunScenario("expect pref TotalEarning absent\n").passed);
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"expect pref TotalEarning 0", "t.scn:1: expected pref \"TotalEarning\" 0, got absent"},
        {"expect pref \"Game Type\" \"x\"", "t.scn:1: expected pref \"Game Type\" \"x\", got absent"},
        {"expect pref Sound 0.5", "t.scn:1: expected pref \"Sound\" 0.5 (float), got absent"},
    };
    for (const Case& c : cases) {
        const Outcome o = RunScenario(c.line);
        EXPECT_FALSE(o.passed) << c.line;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
}

TEST(ScenarioRunner, FailuresNameTheirLineAndStopTheScenario) {
    const Outcome o = RunScenario("frames 1\n\nexpect scene LobbyScene\nframes 1000\n");
    EXPECT_FALSE(o.passed);
    EXPECT_EQ(o.err, "t.scn:3: expected scene \"LobbyScene\", got \"Splash\"\n");
}

TEST(ScenarioRunner, UnknownNamesAreErrorsNeverPasses) {
    const char* lines[] = {
        "jump 3",
        "frames -1",
        "frames lots",
        "wait soon",
        "load NoSuchScene",
        "load 99",
        "call /Nowhere LoadMainMenu",
        "call /Splash NoSuchOperation",
        "call @NoSuchType Anything",
        "call @Splash LoadMainMenu bareword",
        "call @Splash LoadMainMenu 3",
        "expect active /Nowhere true",
        "expect active /Splash maybe",
        "expect colour /Splash red",
        "expect pref Key \"unterminated",
        "clock tomorrow",
        "print /Nowhere",
        "click /Splash",
        "press",
        "axis Horizontal",
        "axis Horizontal left",
        "key NoSuchKey",
        "ads sometimes",
        "expect text /Splash \"x\"",
        "mode arcade",
        "mode story soon",
        "mode survival 3",
        "until soon scene LobbyScene",
        "until 1 colour /Splash red",
    };
    for (const char* line : lines) {
        const Outcome o = RunScenario(line);
        EXPECT_FALSE(o.passed) << line;
        EXPECT_EQ(o.err.rfind("t.scn:1: ", 0), 0u) << line << " -> " << o.err;
    }
}

// "until" waits for the game rather than for a guessed moment, and says how long it waited
// when the moment never came.
TEST(ScenarioRunner, UntilRunsFramesUntilItsExpectationHolds) {
    Outcome o = RunScenario("until 3 scene LobbyScene\nexpect scene LobbyScene\n");
    EXPECT_TRUE(o.passed) << o.err;
    o = RunScenario("until 1.5 scene LobbyScene\n");
    EXPECT_FALSE(o.passed);
    EXPECT_EQ(o.err, "t.scn:1: expected scene \"LobbyScene\", got \"Splash\" after 1.5 s\n");
    // What it says it waited is what the frames ran, not what was asked for.
    o = RunScenario("until 0.001 scene LobbyScene\n");
    EXPECT_EQ(o.err, "t.scn:1: expected scene \"LobbyScene\", got \"Splash\" after 0 s\n");
}

// A wait longer than a simulated day is a slip, never a run of hours nor (past the frame
// counter's range) a run of nothing that passes; nor may repeats make a week of waits.
TEST(ScenarioRunner, WaitsLongerThanADayAreErrorsNamingTheLimit) {
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"wait 1e12", "t.scn:1: error: wait runs at most 86400 seconds (a simulated day)"},
        {"wait 1e300", "t.scn:1: error: wait runs at most 86400 seconds (a simulated day)"},
        {"wait 86400.5", "t.scn:1: error: wait runs at most 86400 seconds (a simulated day)"},
        {"until 1e12 scene LobbyScene",
         "t.scn:1: error: until waits at most 86400 seconds (a simulated day)"},
        {"frames 2147483647",
         "t.scn:1: error: frames runs at most 5184000 frames, 86400 seconds (a simulated day)"},
        // Each wait within a day, but the repeats make years of them: refused before a frame runs.
        {"frames 1\nrepeat 1000\nrepeat 1000\nwait 86400\nend\nend",
         "t.scn:4: error: by here the scenario could run longer than a week of simulated time (604800 "
         "seconds, its repeats multiplying the waits), which is the most it may"},
        {"repeat 2000000000\nrepeat 2000000000\nend\nend",
         "t.scn:2: error: by here the scenario could run more than ten million commands (its repeats "
         "multiplying them), which is the most it may"},
        {"repeat 8\nuntil 86400 scene Nowhere\nend",
         "t.scn:2: error: by here the scenario could run longer than a week of simulated time (604800 "
         "seconds, its repeats multiplying the waits), which is the most it may"},
    };
    for (const auto& c : cases) {
        const Outcome o = RunScenario(c.line);
        EXPECT_FALSE(o.passed) << c.line;
        EXPECT_EQ(o.err, std::string(c.message) + "\n") << c.line;
    }
}

// "mode" sets what the level and story screens would before a game scene loads.
TEST(ScenarioRunner, ModeChoosesHowTheNextGameSceneIsPlayed) {
    const Outcome o = RunScenario(R"(mode story 3
load Harbour
frames 2
expect active /StoryMissions true
expect active /GameControllerMap false
mode survival
load CityRuins
frames 2
expect active /SurvivalArena true
expect text /UiCanvas/Gameplay/EnemyCounter " 0 "
mode career 25
load 3
frames 2
expect active /GameControllerMap true
expect text /UiCanvas/Gameplay/EnemyCounter "0 / 3"
)");
    EXPECT_TRUE(o.passed) << o.err;
}

// Each newer command and expectation: holding, failing with what it expected and what it got,
// and refusing arguments it cannot read. The lobby's level screen is closed at first: its
// locked level buttons are not interactable and their pulse is switched off.
TEST(ScenarioRunner, NewerChecksPassFailWithWhatTheyGotAndRefuseBadArguments) {
    const std::string lobby = "wait 2\n";
    const std::string level = "/LobbyCanvas/Panels/LevelSelectionPanel/Grids/Grid0/Level1";
    struct Case {
        std::string text;
        std::string err;  // empty: the scenario passes; else how its error line starts
    };
    const Case cases[] = {
        {"set pref Coins 42\nexpect pref Coins 42\nset pref Sound 0.5\nexpect pref Sound 0.5\n"
         "set pref Name \"a b\"\nexpect pref Name \"a b\"\n", ""},
        {"set pref Coins 42\nexpect pref Coins 43", "t.scn:2: expected pref \"Coins\" 43, got 42\n"},
        {"set pref Coins 1.0\nexpect pref Coins 1", "t.scn:2: expected pref \"Coins\" 1, got 1 (float)\n"},
        {"set pref Coins", "t.scn:1: error: set takes pref KEY VALUE"},
        {"set coins Coins 3", "t.scn:1: error: set takes pref KEY VALUE"},
        {"set pref Coins lots", "t.scn:1: error: value \"lots\" is not"},

        {lobby + "expect enabled " + level + " TweenAnimation false\nexpect enabled " + level +
             " Button true", ""},
        {lobby + "expect enabled " + level + " TweenAnimation true",
         "t.scn:2: expected enabled " + level + " TweenAnimation true, got false\n"},
        {"expect enabled /Splash Button true", "t.scn:1: error: /Splash has no Button"},
        {"expect enabled /Splash Splash maybe", "t.scn:1: error: expect enabled PATH COMPONENT"},

        {lobby + "expect interactable " + level + " false", ""},
        {lobby + "expect interactable " + level + " true",
         "t.scn:2: expected interactable " + level + " true, got false\n"},
        {"expect interactable /Splash true", "t.scn:1: error: /Splash has no button or slider"},

        {"expect exists /Splash true\nexpect exists /Nowhere false", ""},
        {"expect exists /SplashCanvas/Nowhere true",
         "t.scn:1: expected exists /SplashCanvas/Nowhere true, got false\n"},
        {"expect exists /Splash yes", "t.scn:1: error: expect exists PATH true|false"},

        {"expect near /Splash 0 0 0.5 0.5", ""},
        {"expect near /Splash 3 4 0 1",
         "t.scn:1: expected near /Splash (3, 4, 0) within 1, got (0, 0, 0), 5 away\n"},
        {"expect near /Splash 0 0 0", "t.scn:1: error: expect near PATH X Y Z TOLERANCE"},
        {"expect near /Splash 0 0 0 -1", "t.scn:1: error: expect near PATH X Y Z TOLERANCE"},

        // The splash scene holds /Splash, /SplashCanvas and its /SplashCanvas/Logo; the advert
        // loader and the menus' /MenuMusic are kept across loads.
        {"expect count /* 4\nexpect count /** 5\nexpect count /Splash* 2\nexpect count /**/Logo 1\n"
         "expect count /*/Logo 1\nexpect count /**/*o* 2\nexpect count /Nowhere/** 0", ""},
        {lobby + "expect count /LobbyCanvas/Panels/LevelSelectionPanel/Grids/Grid*/Level* 3",
         "t.scn:2: expected count /LobbyCanvas/Panels/LevelSelectionPanel/Grids/Grid*/Level* 3, got "},
        {"expect count Splash 1", "t.scn:1: error: expect count PATTERN N"},
        {"expect count /* many", "t.scn:1: error: expect count PATTERN N"},

        {lobby + "expect no log \"no such line\"", ""},
        {lobby + "expect no log \"Loaded scene\"", "t.scn:2: expected no log \"Loaded scene\", got \"Loaded scene"},
        {"expect no text \"x\"", "t.scn:1: error: expect no log \"SUBSTRING\""},

        {"expect field /Splash Splash hitPoints 1",
         "t.scn:1: error: Splash has no field \"hitPoints\" to read (it has none)"},
        {"expect field /Splash Splash hitPoints", "t.scn:1: error: expect field PATH COMPONENT FIELD VALUE"},

        {"call @Splash LoadMainMenu 1 2",
         "t.scn:1: error: LoadMainMenu takes no argument, not two (operations by name take at most one)\n"},
        {"call @Splash LoadMainMenu 1 bareword", "t.scn:1: error: argument \"bareword\" is not"},

        {"slide /Splash 0.5", "t.scn:1: error: /Splash has no slider"},
        {"slide /LobbyCanvas/Panels/SettingsPanel/VolumeSlider loud", "t.scn:1: error: slide takes"},

        {"repeat 0\nexpect scene Nowhere\nend\nrepeat 2\nrepeat 3\nframes 1\nend\nend", ""},
        {"frames 1\nrepeat 2\nframes 1", "t.scn:2: error: repeat has no end\n"},
        {"frames 1\nend", "t.scn:2: error: end without a repeat\n"},
        {"repeat 2\nframes 1\nend 2\nend", "t.scn:3: error: end takes nothing\n"},
        {"repeat -1\nend", "t.scn:1: error: repeat takes a whole number of passes\n"},
        // The touch layer would take any name; a scenario may name only what the game reads.
        {"press Fire\nrelease Fire\npress \"Select Weapon 3\"\naxis \"Joystick Move X\" 0.5", ""},
        {"frames 1\npress \"No Such Button\"",
         "t.scn:2: error: press: no virtual button \"No Such Button\" is read by the game; the "
         "names are Forward, Back, "},
        {"release fire", "t.scn:1: error: release: no virtual button \"fire\""},
        {"axis Horizontal 0.5", "t.scn:1: error: axis: no virtual axis \"Horizontal\""},
        {"", "t.scn: error: no commands"},
        {"# comments and blank lines only\n\n   \n", "t.scn: error: no commands"},
        // Found before anything runs: the scene has not changed when the open quote is met.
        {"wait 2\nexpect log \"open", "t.scn:2: error: a quote is not closed\n"},
    };
    for (const Case& c : cases) {
        const Outcome o = RunScenario(c.text);
        if (c.err.empty()) {
            EXPECT_TRUE(o.passed) << c.text << "\n" << o.err;
        } else {
            EXPECT_FALSE(o.passed) << c.text;
            EXPECT_EQ(o.err.rfind(c.err, 0), 0u) << c.text << "\n -> " << o.err;
        }
    }
}

// A failure inside repeats names its line and the pass of the innermost repeat; the lines
// before it ran as many times as the passes say.
TEST(ScenarioRunner, RepeatRunsItsLinesAndAFailureNamesThePass) {
    Outcome o = RunScenario(R"(repeat 2
  repeat 3
    wait 0.25
  end
end
expect scene Splash
wait 0.5
expect scene LobbyScene
)");
    EXPECT_TRUE(o.passed) << o.err;
    EXPECT_NE(o.out.find("PASS t.scn (8 commands)"), std::string::npos) << o.out;

    o = RunScenario(R"(repeat 2
  frames 1
  repeat 4
    expect scene Splash
    wait 0.5
  end
end
)");
    EXPECT_FALSE(o.passed);
    EXPECT_EQ(o.err, "t.scn:4: expected scene \"Splash\", got \"LobbyScene\" (pass 1 of 4 of the "
                     "repeat at line 3)\n");
}

// A click is no call between frames: the frame after it presses the button at its UiEvents
// stage, after the frame's input, and the next line sees what the press did. Watched through
// the notice's real button by a hook at every stage, added after the queue's own.
TEST(ScenarioRunner, AClickIsPressedAtTheNextFramesUiEventsStage) {
    app::SessionOptions options;
    options.manualClock = true;
    app::Session session(options);
    std::ostringstream out, err;
    app::ScenarioRunner runner(session, out, err);
    ASSERT_TRUE(runner.RunText("wait 2\nframes 1\nexpect active /LobbyCanvas/Panels/PrivacyPolicyPanel true\n",
                               "lobby.scn"))
        << err.str();
    platform::Engine& engine = session.Engine();
    std::optional<platform::FrameStage> accepted;
    long long frame = 0;
    for (std::size_t i = 0; i < platform::kFrameStageCount; ++i) {
        const auto stage = static_cast<platform::FrameStage>(i);
        engine.AddFrameHook(stage, [&, stage] {
            if (accepted || engine.prefs->GetInt("privacypolicy") != 1) return;
            accepted = stage;
            frame = engine.time.frameCount;
        });
    }
    const long long before = engine.time.frameCount;
    ASSERT_TRUE(runner.RunText("click /LobbyCanvas/Panels/PrivacyPolicyPanel/AcceptButton\n"
                               "expect pref privacypolicy 1\n",
                               "accept.scn"))
        << err.str();
    EXPECT_EQ(accepted, platform::FrameStage::UiEvents);
    EXPECT_EQ(frame, before + 1);
    EXPECT_EQ(engine.time.frameCount, before + 1) << "one frame delivered the click, no more";
}

// The volume slider of the lobby's settings is moved as a touch moves it: not while its panel
// is closed, and once it is open, through its own change binding into the save.
TEST(ScenarioRunner, SlideMovesTheSettingsVolumeOnlyWhenItsPanelIsOpen) {
    const Outcome o = RunScenario(R"(wait 2
frames 1
slide /LobbyCanvas/Panels/SettingsPanel/VolumeSlider 0.3
expect pref Sound absent
call @MainMenuScript EnableMenu /LobbyCanvas/Panels/SettingsPanel
expect interactable /LobbyCanvas/Panels/SettingsPanel/VolumeSlider true
slide /LobbyCanvas/Panels/SettingsPanel/VolumeSlider 0.3
expect pref Sound 0.3
)");
    EXPECT_TRUE(o.passed) << o.err;
    EXPECT_NE(o.out.find("slide /LobbyCanvas/Panels/SettingsPanel/VolumeSlider: the slider is not "
                         "movable now"),
              std::string::npos)
        << o.out;
}

// The fields a check reads by name, in a shipped level: the soldier's hit points, the pistol's
// magazine before and after one shot, and the sights while the zoom control is held.
TEST(ScenarioRunner, FieldsReadTheSoldierHisPistolAndHisSights) {
    const std::string pistol = "/CameraPivot/MainCamera/WeaponPivot/Weapons/M1991 WeaponUnit";
    const Outcome o = RunScenario(R"(wait 2
mode career 0
load DesertOutpost
frames 2
expect field /Player FPSPlayer hitPoints 100
expect field /Player FPSPlayer maximumHitPoints 200.0
expect field )" + pistol + R"( bulletsLeft 12
expect field )" + pistol + R"( ammo 60
press Fire
frames 1
release Fire
frames 30
expect field )" + pistol + R"( bulletsLeft 11
expect field /Player SightControl zoomed false
press Zoom
until 1 field /Player SightControl zoomed true
release Zoom
until 1 field /Player SightControl zoomed false
expect field )" + pistol + R"( bulletsLeft 12
)");
    EXPECT_FALSE(o.passed);
    EXPECT_EQ(o.err, "t.scn:19: expected field " + pistol + " bulletsLeft 12, got 11\n");
    // An int field wants a whole number; a value of no type is refused.
    EXPECT_EQ(RunScenario("wait 2\nmode career 0\nload DesertOutpost\nframes 2\nexpect field " + pistol +
                          " ammo 60.5\n")
                  .err,
              "t.scn:5: expected field " + pistol + " ammo 60.5, got 60\n");
    EXPECT_EQ(RunScenario("wait 2\nmode career 0\nload DesertOutpost\nframes 2\nexpect field /Player "
                          "FPSPlayer armour 1\n")
                  .err,
              "t.scn:5: error: FPSPlayer has no field \"armour\" to read (it has hitPoints, "
              "maximumHitPoints)\n");
}

TEST(ScenarioRunner, TokenizerKeepsQuotedWordsAndDropsComments) {
    using Words = std::vector<std::string>;
    EXPECT_EQ(*app::ScenarioRunner::Tokenize(R"(expect log "a \"b\" # c"  # note)"),
              (Words{"expect", "log", "a \"b\" # c"}));
    EXPECT_EQ(*app::ScenarioRunner::Tokenize("   # only a comment"), Words{});
    EXPECT_EQ(*app::ScenarioRunner::Tokenize("call @X Op \"\""), (Words{"call", "@X", "Op", ""}));
    EXPECT_EQ(*app::ScenarioRunner::Tokenize(R"(print "a\nb\tc\\n\x")"),
              (Words{"print", "a\nb\tc\\n\\x"}));
    EXPECT_FALSE(app::ScenarioRunner::Tokenize("print \"open"));
}

TEST(ScenarioRunner, PrintShowsTreeAndObjects) {
    const Outcome o = RunScenario("print tree\nprint /Splash\nprint prefs\n");
    ASSERT_TRUE(o.passed) << o.err;
    EXPECT_NE(o.out.find("scene \"Splash\" (build index 0)"), std::string::npos);
    EXPECT_NE(o.out.find("/Splash  active=true  tag=Untagged  layer=0  [Splash]"), std::string::npos);
}

// "ads close" is the player's tap on the advert's close control; refused, it says why: nothing
// on screen, or an interstitial still within the seconds before its close control shows.
TEST(ScenarioRunner, AdsCloseRefusedSaysWhatIsWrong) {
    constexpr const char* kPaused =
        "ads player\nads fill\nload DesertOutpost\nframes 2\nclick /UiCanvas/PauseButton\nframes 2\n";
    const struct {
        std::string script;
        const char* error;
    } cases[] = {
        {"ads close\n", "t.scn:1: error: ads close: no advert is on screen\n"},
        {std::string(kPaused) + "ads close\n",
         "t.scn:7: error: ads close: the advert \"soldier-interstitial-1\" cannot be closed yet: on screen "
         "0.0166667 s of the 2 s before its close control shows\n"},
        {std::string(kPaused) + "wait 2\nads close\n", nullptr},
        {"ads shut\n", "t.scn:1: error: ads takes fill, nofill, watch, skip, player or close\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const Outcome o = RunScenario(c.script);
        EXPECT_EQ(o.passed, c.error == nullptr) << o.err;
        EXPECT_EQ(o.err, c.error ? c.error : "");
    }
}

}  // namespace
