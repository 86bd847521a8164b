// The scenario runner: what it accepts, and that a wrong expectation or an unknown name is
// always a failure with its file and line.
#include <gtest/gtest.h>

#include <sstream>

#include "app/scenario.h"
#include "app/session.h"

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

TEST(ScenarioRunner, TokenizerKeepsQuotedWordsAndDropsComments) {
    using Words = std::vector<std::string>;
    EXPECT_EQ(*app::ScenarioRunner::Tokenize(R"(expect log "a \"b\" # c"  # note)"),
              (Words{"expect", "log", "a \"b\" # c"}));
    EXPECT_EQ(*app::ScenarioRunner::Tokenize("   # only a comment"), Words{});
    EXPECT_EQ(*app::ScenarioRunner::Tokenize("call @X Op \"\""), (Words{"call", "@X", "Op", ""}));
    EXPECT_FALSE(app::ScenarioRunner::Tokenize("print \"open"));
}

TEST(ScenarioRunner, PrintShowsTreeAndObjects) {
    const Outcome o = RunScenario("print tree\nprint /Splash\nprint prefs\n");
    ASSERT_TRUE(o.passed) << o.err;
    EXPECT_NE(o.out.find("scene \"Splash\" (build index 0)"), std::string::npos);
    EXPECT_NE(o.out.find("/Splash  active=true  tag=Untagged  layer=0  [Splash]"), std::string::npos);
}

}  // namespace
