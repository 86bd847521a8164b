// The game's chain of scenes as the player meets it: splash, lobby, game scenes and back, with
// the loading waits and the time-scale rules around them.
#include <gtest/gtest.h>

#include "app/session.h"
#include "content/scenes.h"
#include "mission/game_manager.h"
#include "platform/core/engine.h"
#include "state/level_manegs.h"
#include "state/scene_flow.h"

namespace {

// The tests count time in frames of 1/60 s, so waits given in seconds are converted with this
// rate.
constexpr int kFramesPerSecond = 60;

app::SessionOptions ScriptedRun() {
    app::SessionOptions options;
    options.manualClock = true;  // in memory, and the clock moves only with the frames
    return options;
}

// The reference engine points into session, so session must stay declared above it: members are
// initialised in declaration order. Each test gets its own fixture and with it a new session.
class SceneFlowTest : public ::testing::Test {
protected:
    app::Session session{ScriptedRun()};
    platform::Engine& engine = session.Engine();

    std::string Scene() const { return engine.scenes.ActiveScene().Name(); }
    // The added 0.5 rounds to the nearest frame, so a product just under a whole number loses
    // none. Split waits then add up exactly: 3.9 s and 0.1 s are 234 and 6 frames, together the
    // 240 of 4 s.
    void Seconds(double s) { engine.Frames(static_cast<int>(s * kFramesPerSecond + 0.5)); }

    /// Loads a game scene at once and runs its first frame.
    void EnterGameScene(int buildIndex) {
        ASSERT_TRUE(engine.scenes.LoadScene(buildIndex));
        // LoadScene leaves a switch pending; applying it here means the following frame already
        // belongs to the new scene.
        engine.scenes.ApplyPendingSwitch();
        engine.Frame();
        ASSERT_TRUE(GameManager::instance);
    }
    // False for a missing object as well as for one that is inactive itself or under an inactive
    // parent.
    bool Active(std::string_view path) const {
        platform::GameObject* o = engine.scenes.ActiveScene().FindPath(path);
        return o && o->ActiveInHierarchy();
    }
};

TEST_F(SceneFlowTest, SplashOpensTheLobbyAfterTwoSecondsOfGameTime) {
    EXPECT_EQ(Scene(), content::kSplash);
    // Frame 119 must still show the splash and frame 120 the lobby, which pins the wait to the
    // exact frame.
    engine.Frames(2 * kFramesPerSecond - 1);
    EXPECT_EQ(Scene(), content::kSplash);
    engine.Frame();
    EXPECT_EQ(Scene(), content::kLobby);
    EXPECT_EQ(engine.scenes.ActiveBuildIndex(), scene_flow::kLobbyIndex);
}

TEST_F(SceneFlowTest, SplashWaitsForScaledTimeNotRealTime) {
    engine.time.SetTimeScale(0.5f);
    // At half speed these 234 frames are only 1.95 s of game time. The next 6 frames bring it to 2
    // s, after 4 s of real time.
    Seconds(3.9);
    EXPECT_EQ(Scene(), content::kSplash);
    Seconds(0.1);
    EXPECT_EQ(Scene(), content::kLobby);
}

TEST_F(SceneFlowTest, MainMenuButtonFreezesAtOnceAndStillLoadsTheLobbySixRealSecondsLater) {
    EnterGameScene(2);
    GameManager::instance->OnMainMenu();
    EXPECT_EQ(engine.time.TimeScale(), 0.0f);
    EXPECT_TRUE(Active("/Panels/LoadingPanel"));
    const double frozenAt = engine.time.time;
    // This is 359 frames, one short of six seconds. With the time scale at 0 a wait on game time
    // would never end, so the switch on frame 360 shows that real time is counted.
    Seconds(6.0 - 1.0 / kFramesPerSecond);
    EXPECT_EQ(Scene(), content::kDesertOutpost);
    EXPECT_EQ(engine.time.time, frozenAt);  // the game stayed frozen under the loading panel
    engine.Frame();
    EXPECT_EQ(Scene(), content::kLobby);
    EXPECT_EQ(engine.time.TimeScale(), 1.0f);
}

TEST_F(SceneFlowTest, RestartReloadsTheSameGameSceneAfterTheRealTimeWait) {
    EnterGameScene(4);
    // The build index is 4 before and after a restart, so it can't prove a reload. The handle can:
    // it turns false once the old controller is destroyed, where a raw pointer would dangle.
    platform::Handle<GameManager> before = GameManager::instance;
    GameManager::instance->OnRestart();
    Seconds(6.0);
    EXPECT_EQ(engine.scenes.ActiveBuildIndex(), 4);
    EXPECT_FALSE(before);  // the old scene's controller is gone; a fresh one runs
    EXPECT_TRUE(GameManager::instance);
    EXPECT_EQ(engine.time.TimeScale(), 1.0f);
}

TEST_F(SceneFlowTest, ResumeWaitsSixRealSecondsThenShowsTheGameAgainWithoutLoading) {
    EnterGameScene(2);
    GameManager::instance->OnPause();
    EXPECT_EQ(engine.time.TimeScale(), 0.0f);
    EXPECT_FALSE(Active("/UiCanvas"));
    GameManager::instance->OnResume();
    EXPECT_FALSE(Active("/Panels/PausedPanel"));
    EXPECT_TRUE(Active("/Panels/LoadingPanel"));
    // 354 frames, still frozen; the 6 frames of the next wait complete the 360.
    Seconds(5.9);
    EXPECT_EQ(engine.time.TimeScale(), 0.0f);
    Seconds(0.1);
    EXPECT_EQ(engine.time.TimeScale(), 1.0f);
    EXPECT_FALSE(Active("/Panels/LoadingPanel"));
    EXPECT_TRUE(Active("/UiCanvas/PauseButton"));
    EXPECT_EQ(engine.scenes.ActiveBuildIndex(), 2);
}

TEST_F(SceneFlowTest, NextAfterACareerLevelLoadsTheChapterSceneOfTheNextLevel) {
    struct Case {
        int wonLevel;
        int expectedIndex;
    };
    // The cases fall on both sides of chapter borders: winning 23 leads to level 24 and scene 3,
    // while winning 0 leads to level 1 and stays in scene 2. Every case starts in scene 5, which
    // none of them expects, so a load that never happened can't pass.
    for (const Case c : {Case{23, 3}, Case{47, 4}, Case{0, 2}, Case{95, 2}, Case{167, 2}}) {
        SCOPED_TRACE(c.wonLevel);
        LevelManegs::StoryMode = false;
        LevelManegs::Levelindex = c.wonLevel;
        EnterGameScene(5);
        GameManager::instance->OnNext();
        Seconds(6.0);
        EXPECT_EQ(LevelManegs::Levelindex, c.wonLevel + 1);
        // The loading routine is asynchronous: the scene changes a few frames later.
        engine.Frames(platform::SceneManager::kAsyncLoadFrames);
        EXPECT_EQ(engine.scenes.ActiveBuildIndex(), c.expectedIndex);
        EXPECT_EQ(engine.time.TimeScale(), 1.0f);
    }
}

TEST_F(SceneFlowTest, NextAfterAStoryMissionOpensTheLobbyOnTheStoryList) {
    LevelManegs::StoryMode = true;
    LevelManegs::Levelindex = 4;
    EnterGameScene(6);
    GameManager::instance->OnNext();
    Seconds(6.0);
    EXPECT_EQ(engine.scenes.ActiveBuildIndex(), scene_flow::kLobbyIndex);
    // Unlike a career win, a story win leaves the level number as it was.
    EXPECT_EQ(LevelManegs::Levelindex, 4);
    EXPECT_TRUE(LevelManegs::OnStoryLevelSelection);
    engine.Frame();  // the lobby's start opens the list and clears the flag
    EXPECT_TRUE(Active("/LobbyCanvas/Panels/StoryPanel"));
    EXPECT_FALSE(LevelManegs::OnStoryLevelSelection);

    // The next lobby start opens no list.
    engine.scenes.LoadScene(content::kLobby);
    engine.scenes.ApplyPendingSwitch();
    engine.Frame();
    EXPECT_FALSE(Active("/LobbyCanvas/Panels/StoryPanel"));
}

TEST_F(SceneFlowTest, ScenesEnteredFromAPausedGameRunAgain) {
    for (int index : {1, 2, 7}) {
        SCOPED_TRACE(index);
        // The time scale belongs to the engine and outlives a scene switch. It is zeroed again on
        // each pass, or the 1 left by the previous scene would satisfy the check.
        engine.time.SetTimeScale(0.0f);
        engine.scenes.LoadScene(index);
        engine.scenes.ApplyPendingSwitch();
        engine.Frame();
        EXPECT_EQ(engine.time.TimeScale(), 1.0f);
    }
}

TEST_F(SceneFlowTest, LoadingRoutineOfAnUnknownSceneKeepsTheCurrentScene) {
    EnterGameScene(3);
    GameManager::instance->StartCoroutine(scene_flow::SceneLoading("NoSuchScene"));
    GameManager::instance->StartCoroutine(scene_flow::SceneLoading(42));
    engine.Frames(10);
    // The index would also stay 3 if neither routine had run, so the two log checks are needed to
    // show that both the load by name and the load by number were tried and refused.
    EXPECT_EQ(engine.scenes.ActiveBuildIndex(), 3);
    EXPECT_TRUE(engine.log.Contains("\"NoSuchScene\" couldn't be loaded"));
    EXPECT_TRUE(engine.log.Contains("build index 42"));
}

// Chapters are 24 levels long, and the cases take the first and last level of most of them: 24 and
// 47 give scene 3, 48 and 71 give scene 4. Levels from 168 up, numbers past the last level and
// negative ones all give scene 2. The argument is the level about to be played, not the one just
// won.
TEST(CareerBuildIndex, FollowsTheChapterTable) {
    struct Case {
        int nextLevel;
        int index;
    };
    const Case cases[] = {{0, 2},   {23, 2},  {24, 3},  {47, 3},  {48, 4},  {71, 4},  {72, 5},
                          {95, 5},  {96, 2},  {119, 2}, {120, 3}, {143, 3}, {144, 4}, {167, 4},
                          {168, 2}, {215, 2}, {216, 2}, {10000, 2}, {-1, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(scene_flow::CareerBuildIndex(c.nextLevel), c.index) << "level " << c.nextLevel;
    }
}

}  // namespace
