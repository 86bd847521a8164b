// The story and survival screen as the shipped lobby holds it: which missions it opens, what it
// selects and scrolls to, and which scene each play button loads three seconds later.

#include "frontend/level_selection_script.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/process_state.h"
#include "content/scenes.h"
#include "frontend/main_menu_script.h"
#include "mission/kit_rules.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/prefs_store.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "state/level_manegs.h"
#include "state/saved_keys.h"

using namespace platform;

namespace {

// Missions count from 0, so valid indexes are 0 to 14.
constexpr int kMissions = 15;

// Tests write story progress to the prefs, open the lobby, then show the story panel, in that
// order, because the screen reads its progress when shown. LevelManegs::Levelindex and the game
// mode are process-wide and carry the choice into the mission scene, so tests check them on both
// sides of the switch. Objects are looked up again through the active scene on each call, so no
// pointer outlives a scene change.
class LevelSelectionScriptTest : public ::testing::Test {
protected:
    Engine engine;

    LevelSelectionScriptTest() {
        ResetProcessState();
        kit_rules::Install(engine);
        engine.scenes.SetBuildList(content::BuildList());
    }
    ~LevelSelectionScriptTest() override {
        ResetProcessState();
    }

    /// The lobby after its first frame, story panel not yet shown.
    void OpenLobby() {
        ASSERT_TRUE(engine.scenes.LoadScene(content::kLobby));
        // Completes the scene switch at once, so that the following frame is the lobby's own first
        // frame. An assertion that fails in this helper ends only the helper, not the test.
        engine.scenes.ApplyPendingSwitch();
        engine.Frame();
        ASSERT_TRUE(MainMenuScript::instance);
    }

    /// The story panel shown the way the lobby shows it, then one frame for its start.
    void ShowStoryPanel() {
        MainMenuScript::instance->EnableMenu(Panel());
        engine.Frame();
    }

    // Turns seconds into frames at 60 a second. Adding 0.5 before the cast rounds to the nearest
    // frame, since a product just under a whole number would otherwise lose one: 2.9 gives 174 and
    // 0.5 gives 30.
    void Seconds(double s) { engine.Frames(static_cast<int>(s * 60.0 + 0.5)); }

    // Searches the scene that is active now, so the helpers built on it work only while the lobby
    // is loaded, not after a mission scene has replaced it.
    GameObject* Panel() const {
        return engine.scenes.ActiveScene().FindPath("/LobbyCanvas/Panels/StoryPanel");
    }
    LevelSelectionScript& Screen() const { return *Panel()->GetComponent<LevelSelectionScript>(); }
    GameObject* Find(const std::string& path) const { return Panel()->FindChild(path); }
    GameObject* MissionButton(int i) {
        return Find("MissionScroller/Missions/MissionBtn" + std::to_string(i));
    }
    // False means either that the object is missing or that its button refused the press, as a
    // locked mission's does.
    bool Click(const std::string& path) const {
        GameObject* object = Find(path);
        return object && object->GetComponent<Button>()->Press();
    }
    bool ClickMission(int i) const {
        return Click("MissionScroller/Missions/MissionBtn" + std::to_string(i));
    }

    std::string SceneName() const { return engine.scenes.ActiveScene().Name(); }
};

TEST_F(LevelSelectionScriptTest, StoryProgressOpensScrollsAndSelectsTheNewestMission) {
    // Progress n opens missions 0 to n, that is n + 1 of them, and selects n. So 7 opens eight and
    // selects 7, and a fresh install behaves like 0. The count is capped at 15 and the selection
    // at 14, which is why 14, 15 and 40 give the same screen. With -3 nothing is open, yet the
    // selection is still 0.
    struct Case {
        std::optional<int> stored;  // nothing: a fresh install
        int open;
        float scroll;
        int selected;
    };
    // With every mission won the list stays at its last row and the last mission is selected:
    // no button past the fifteenth is addressed.
    const std::vector<Case> cases = {
        {std::nullopt, 1, 0.0f, 0}, {2, 3, 0.0f, 2},     {3, 4, 0.08f, 3},    {7, 8, 0.4f, 7},
        {14, 15, 0.92f, 14},        {15, 15, 0.92f, 14}, {40, 15, 0.92f, 14}, {-3, 0, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ObjectiveHandler " + (c.stored ? std::to_string(*c.stored) : "absent"));
        engine.prefs->DeleteAll();
        if (c.stored) engine.prefs->SetInt(keys::ObjectiveHandler, *c.stored);
        // The static survives from the previous row, so it is set to a value that no row expects;
        // the check below then proves that the screen wrote it.
        LevelManegs::Levelindex = -1;
        OpenLobby();
        ShowStoryPanel();

        for (int i = 0; i < kMissions; ++i) {
            SCOPED_TRACE("mission " + std::to_string(i));
            GameObject* button = MissionButton(i);
            ASSERT_NE(button, nullptr);
            const bool open = i < c.open;
            EXPECT_EQ(button->GetComponent<Button>()->interactable, open);
            EXPECT_EQ(button->FindChild("lock")->ActiveSelf(), !open);
            // Checked on every button, so exactly one is highlighted, even in the row where all
            // missions are locked.
            EXPECT_EQ(button->FindChild("ImagMissionsHover")->ActiveSelf(), i == c.selected);
        }
        EXPECT_FLOAT_EQ(Screen().MissionScroller->HorizontalNormalizedPosition(), c.scroll);
        EXPECT_EQ(LevelManegs::Levelindex, c.selected);
        // The first visit waits for a tap before it offers to play.
        EXPECT_FALSE(Find("CampaignPlayBtn")->ActiveSelf());
        EXPECT_EQ(engine.log.ErrorCount(), 0u);
    }
}

TEST_F(LevelSelectionScriptTest, TappingAMissionSelectsItAndLockedOnesDoNothing) {
    engine.prefs->SetInt(keys::ObjectiveHandler, 4);
    OpenLobby();
    ShowStoryPanel();

    // Progress 4 opens missions 0 to 4, so 5 is the first locked one. The refused press must leave
    // the selection at 4 and the play button hidden.
    EXPECT_FALSE(ClickMission(5));
    EXPECT_EQ(LevelManegs::Levelindex, 4);
    EXPECT_FALSE(Find("CampaignPlayBtn")->ActiveSelf());

    EXPECT_TRUE(ClickMission(2));
    EXPECT_EQ(LevelManegs::Levelindex, 2);
    EXPECT_TRUE(Find("CampaignPlayBtn")->ActiveSelf());
    // Mission 4 was highlighted when the panel opened, so this also proves that the old highlight
    // is removed.
    for (int i = 0; i < kMissions; ++i) {
        EXPECT_EQ(MissionButton(i)->FindChild("ImagMissionsHover")->ActiveSelf(), i == 2) << i;
    }
}

TEST_F(LevelSelectionScriptTest, TheScreenRestartsTimeWhenCreatedAndEachTimeItIsShown) {
    OpenLobby();
    // Entered from a paused game after the lobby's own start.
    engine.time.SetTimeScale(0.0f);
    // This first showing also runs the screen's start. The second showing below does not, so the
    // two together cover both ways of restarting time.
    ShowStoryPanel();
    EXPECT_FLOAT_EQ(engine.time.TimeScale(), 1.0f);

    // Shown again later: progress is read afresh and the play button is offered at once.
    ASSERT_TRUE(Click("BackBtn"));
    EXPECT_FALSE(Panel()->ActiveSelf());
    // Changed while the panel is hidden, so the scroll position and selection below can only come
    // from reading the save again.
    engine.prefs->SetInt(keys::ObjectiveHandler, 5);
    engine.time.SetTimeScale(0.0f);
    ShowStoryPanel();
    EXPECT_FLOAT_EQ(engine.time.TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Screen().MissionScroller->HorizontalNormalizedPosition(), 0.2f);
    EXPECT_EQ(LevelManegs::Levelindex, 5);
    EXPECT_TRUE(Find("CampaignPlayBtn")->ActiveSelf());
}

TEST_F(LevelSelectionScriptTest, EveryStoryMissionNamesTheSceneItPlaysIn) {
    OpenLobby();
    // The lookup takes the menu as an argument, so the lobby must be loaded before the scene names
    // can be asked for.
    const MainMenuScript& menu = *MainMenuScript::instance;
    const std::vector<std::string_view> expected = {
        content::kHarbour,    content::kForestCamp, content::kCityRuins, content::kHarbour,
        content::kForestCamp, content::kRiverBase,  content::kCityRuins, content::kForestCamp,
        content::kForestCamp, content::kRiverBase,  content::kRiverBase, content::kForestCamp,
        content::kHarbour,    content::kRiverBase,  content::kCityRuins};
    for (int i = 0; i < kMissions; ++i) {
        EXPECT_EQ(LevelSelectionScript::SceneOfMission(menu, i),
                  std::string(expected[static_cast<std::size_t>(i)]))
            << i;
    }
    // An index just below or just past the list gives an empty result, not the scene of the
    // nearest mission.
    EXPECT_FALSE(LevelSelectionScript::SceneOfMission(menu, -1));
    EXPECT_FALSE(LevelSelectionScript::SceneOfMission(menu, kMissions));
}

TEST_F(LevelSelectionScriptTest, PlayingAStoryMissionLoadsItsSceneThreeSecondsLater) {
    struct Case {
        int mission;
        std::string_view scene;
    };
    // The rows cover all four mission scenes, with the harbour reached from both mission 0 and
    // mission 12.
    const std::vector<Case> cases = {{0, content::kHarbour},
                                     {5, content::kRiverBase},
                                     {2, content::kCityRuins},
                                     {1, content::kForestCamp},
                                     {12, content::kHarbour}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission));
        ResetProcessState();
        // Set after the reset, which could otherwise clear it. The story mode seen below must then
        // come from pressing the play button.
        LevelManegs::SurvivalMode = true;  // left over from an arena run
        // Progress 14 opens all fifteen missions, so each row's button accepts a tap.
        engine.prefs->SetInt(keys::ObjectiveHandler, 14);
        OpenLobby();
        ShowStoryPanel();

        ASSERT_TRUE(ClickMission(c.mission));
        ASSERT_TRUE(Click("CampaignPlayBtn"));
        EXPECT_EQ(CurrentGameMode(), GameMode::Story);
        EXPECT_EQ(LevelManegs::Levelindex, c.mission);
        EXPECT_TRUE(Find("Fog")->ActiveSelf());
        EXPECT_TRUE(Find("Loading")->ActiveSelf());

        // The two waits bracket the three-second delay: 174 frames are too few, and 30 more make
        // 3.4 seconds, which leaves time for the switch itself.
        Seconds(2.9);
        EXPECT_EQ(SceneName(), content::kLobby);
        Seconds(0.5);
        EXPECT_EQ(SceneName(), c.scene);
        // Checked again in the new scene, because the mode and the mission index have to survive
        // the switch.
        EXPECT_EQ(CurrentGameMode(), GameMode::Story);
        EXPECT_EQ(LevelManegs::Levelindex, c.mission);
        EXPECT_EQ(engine.log.ErrorCount(), 0u);
    }
}

TEST_F(LevelSelectionScriptTest, AMissionIndexThatIsNoMissionLoadsNothingAndHandsTheScreenBack) {
    OpenLobby();
    ShowStoryPanel();
    // The first index past the end and the first below the start.
    for (int index : {15, -1}) {
        SCOPED_TRACE(index);
        // Called directly, since no button on the screen stands for these indexes. No button may
        // be highlighted afterwards.
        Screen().SelectLevel(index);
        for (int i = 0; i < kMissions; ++i) {
            EXPECT_FALSE(MissionButton(i)->FindChild("ImagMissionsHover")->ActiveSelf());
        }
        ASSERT_TRUE(Click("CampaignPlayBtn"));
        // Longer than the three-second delay, so a load that was only late would be noticed.
        Seconds(4);
        EXPECT_EQ(SceneName(), content::kLobby);
        // The fog and the loading panel must be gone again, which leaves the screen usable for the
        // second index.
        EXPECT_FALSE(Find("Fog")->ActiveSelf());
        EXPECT_FALSE(Find("Loading")->ActiveSelf());
        EXPECT_EQ(LevelManegs::Levelindex, index);
    }
    EXPECT_TRUE(engine.log.Contains("no story mission 15"));
}

TEST_F(LevelSelectionScriptTest, SurvivalPlaysLevelEightInTheCityWhateverMissionIsSelected) {
    engine.prefs->SetInt(keys::ObjectiveHandler, 14);
    OpenLobby();
    ShowStoryPanel();
    // Mission 3 plays in the harbour, so arriving in the city below shows that survival ignores
    // the selected mission.
    ASSERT_TRUE(ClickMission(3));
    ASSERT_TRUE(Click("SurvivalPlayBtn"));
    EXPECT_EQ(CurrentGameMode(), GameMode::Survival);
    EXPECT_TRUE(Find("Fog")->ActiveSelf());
    EXPECT_TRUE(Find("Loading")->ActiveSelf());

    Seconds(2.9);
    EXPECT_EQ(SceneName(), content::kLobby);
    // The selected mission stays in place during the wait. The survival level has replaced it by
    // the time the city is loaded.
    EXPECT_EQ(LevelManegs::Levelindex, 3);
    Seconds(0.5);
    EXPECT_EQ(SceneName(), content::kCityRuins);
    EXPECT_EQ(LevelManegs::Levelindex, LevelSelectionScript::kSurvivalLevel);
    EXPECT_EQ(CurrentGameMode(), GameMode::Survival);
    EXPECT_EQ(engine.log.ErrorCount(), 0u);
}

}  // namespace
