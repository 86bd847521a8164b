/*
 * Drives the chapter and level screen of the shipped lobby through a whole engine, on a clock that
 * a test can set and that frames move on. A test prepares saved keys, calls Open, then presses
 * buttons or runs frames and reads back the keys, the shown objects and the static level state.
 * Progress is one number across the chapters: chapter c, from 0 to 6, has 24 levels, so its level
 * p has index 24 * c + p. Saved keys outlive a repeated Open within a test, which is how later
 * starts of the game are played.
 */
#include "frontend/level_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/process_state.h"
#include "content/scenes.h"
#include "frontend/main_menu_script.h"
#include "mission/kit_rules.h"
#include "platform/ads/ads.h"
#include "platform/base/date_time.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "state/level_manegs.h"
#include "state/saved_keys.h"

using namespace platform;

namespace {

// A fixed start keeps the dates and countdown texts below the same from run to run. The result is
// dereferenced unchecked, so the parts must form a real date.
const DateTime kFirstMorning = *DateTime::FromParts(2026, 3, 2, 9, 0, 0);

EngineConfig OnAManualClock() {
    EngineConfig config;
    config.clockStart = kFirstMorning;
    return config;
}

/// The level screen of the shipped lobby, on a clock the test moves.
class LevelSelectionTest : public ::testing::Test {
protected:
    // Built before the constructor body and destroyed after the destructor body, so both resets of
    // the process state run while the engine exists.
    Engine engine{OnAManualClock()};

    LevelSelectionTest() {
        // The level index and the mode flags are statics that outlive an engine. Without a reset
        // on both sides, one test's choice would carry over into the next.
        ResetProcessState();
        kit_rules::Install(engine);
        engine.scenes.SetBuildList(content::BuildList());
    }
    ~LevelSelectionTest() override {
        ResetProcessState();
    }

    // The cast to a reference throws std::bad_cast if the engine runs on another kind of clock, so
    // a wrong configuration ends the test at once.
    ManualClock& Clock() { return dynamic_cast<ManualClock&>(*engine.clock); }
    PrefsStore& Store() { return *engine.prefs; }

    /// Loads the lobby afresh and opens its level screen, as the player does from the menu;
    /// returns once the screen has started.
    LevelSelection& Open() {
        // The reference returned below belongs to this load of the lobby; after another Open, use
        // the one that call returns.
        engine.scenes.LoadScene(content::kLobby);
        engine.Frame();
        // The frame above has to finish the scene switch first, because Panel finds the screen
        // through MainMenuScript::instance. With the frame that follows, a test sees the clock two
        // frames, 1/30 s, past the moment it set.
        MainMenuScript::instance->EnableMenu(Panel());
        engine.Frame();
        return *LevelSelection::instance;
    }

    // Looked up on each call, since a repeated Open replaces the lobby and a pointer kept from
    // before would belong to the old one.
    static GameObject* Panel() { return MainMenuScript::instance->UIMenu[2].Get(); }
    static GameObject* At(std::string_view path) {
        GameObject* found = Panel()->FindChild(path);
        // ASSERT_NE cannot stand here, as its bare return does not compile in a function that
        // returns a value. The failure names the path, and the null goes back to the caller.
        EXPECT_NE(found, nullptr) << path;
        return found;
    }
    static GameObject* Chapter(int c) { return At("Chapters/Chapter" + std::to_string(c)); }
    // Both numbers count from 0, while the label on the button counts from 1: level 23 reads "24".
    static GameObject* Level(int c, int p) {
        return At("Grids/Grid" + std::to_string(c) + "/Level" + std::to_string(p));
    }
    static bool ChapterOpen(int c) {
        // The button and the lock have to agree. A chapter with a live button under a visible lock
        // counts as closed.
        return Chapter(c)->GetComponent<Button>()->interactable &&
               !Chapter(c)->FindChild("LLock")->ActiveSelf();
    }
    static bool LevelOpen(int c, int p) {
        // StarImage plays the part of the lock here: a level that shows it is closed.
        return Level(c, p)->GetComponent<Button>()->interactable &&
               !Level(c, p)->FindChild("StarImage")->ActiveSelf();
    }
    static std::vector<int> OpenChapters() {
        std::vector<int> open;
        for (int c = 0; c < LevelSelection::kChapters; ++c) {
            if (ChapterOpen(c)) open.push_back(c);
        }
        return open;
    }
    /// How many levels of the chapter are open, checking they are the first ones.
    static int OpenLevels(int c) {
        // Counting stops at the first closed level, and the loop after it fails on an open one
        // further on, so a result of 6 means levels 0 to 5 and no others. The bound is tested
        // before LevelOpen because level 23 is the last that can be looked up.
        int open = 0;
        while (open < 24 && LevelOpen(c, open)) ++open;
        for (int p = open; p < 24; ++p) EXPECT_FALSE(LevelOpen(c, p)) << c << "/" << p;
        return open;
    }
    static int LitLevel(int c) {
        // Stays -1 when no level is lit, which also lets the check in the loop notice a second
        // highlight.
        int lit = -1;
        for (int p = 0; p < 24; ++p) {
            if (!Level(c, p)->FindChild("hover")->ActiveSelf()) continue;
            EXPECT_EQ(lit, -1) << "two highlights in chapter " << c;
            lit = p;
        }
        return lit;
    }
    static int ShownGrid() {
        // With no grid shown the result is -1, so comparing it with a chapter number fails in that
        // case too.
        int shown = -1;
        for (int c = 0; c < LevelSelection::kChapters; ++c) {
            if (!At("Grids/Grid" + std::to_string(c))->ActiveSelf()) continue;
            EXPECT_EQ(shown, -1) << "two grids shown";
            shown = c;
        }
        return shown;
    }
    static bool Press(GameObject* object) { return object->GetComponent<Button>()->Press(); }
    static std::string TextAt(std::string_view path) {
        return At(path)->GetComponent<Text>()->text;
    }

    /// A player who has been through the first set-up, with the chapter bases stored.
    void SetUpBefore() {
        // The value 1 means the set-up is done and the day-one rule has yet to fire; that rule
        // moves it to 2. No set-up date is written here, so a test that needs one stores it after
        // this call.
        Store().SetInt(keys::StartFirsted, 1);
        // Starts at 1 because the base of chapter 0 is 0 and needs no stored value.
        for (int c = 1; c < 7; ++c) Store().SetInt(kChapterProgress[c].key, 24 * c);
    }
    // A chapter's key opens it by holding the chapter's own number, not just any value above zero.
    void OpenChapterKey(int c) { Store().SetInt(keys::Numbered(keys::AvailMissions, c), c); }

    // Frames run at 60 to the second. Adding 0.5 before the cast rounds to the nearest frame, so a
    // product that lands a hair below a whole number does not lose one: 0.1 s gives 6 frames and
    // 4.9 s gives 294.
    void Seconds(double seconds) { engine.Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
};

TEST_F(LevelSelectionTest, TheFirstStartSetsUpTheCalendarAndOpensOnlyTheFirstLevel) {
    LevelManegs::analyticsOn = true;
    // Both mode flags start raised, so the Career mode expected below has to come from the screen
    // clearing them.
    LevelManegs::StoryMode = true;
    LevelManegs::SurvivalMode = true;
    LevelSelection& screen = Open();

    const auto saved = DateTime::Parse(Store().GetString(keys::DateInitialized));
    ASSERT_TRUE(saved.has_value());
    // Open runs frames before the date is saved, so the saved moment may lie slightly after the
    // clock's start; a second of slack covers that.
    EXPECT_LT(*saved - kFirstMorning, TimeSpan::FromSeconds(1.0));
    EXPECT_EQ(screen.currdateone, saved->AddDays(1));
    EXPECT_EQ(screen.currdatetwo, saved->AddDays(2));
    EXPECT_EQ(Store().GetInt(keys::StartFirsted), 1);
    for (int c = 1; c < 7; ++c) EXPECT_EQ(Store().GetInt(kChapterProgress[c].key), 24 * c);
    EXPECT_FALSE(Store().HasKey("LeveliNDEX"));
    EXPECT_EQ(CurrentGameMode(), GameMode::Career);
    EXPECT_EQ(engine.application.sleepTimeout, -1);

    EXPECT_EQ(OpenChapters(), std::vector<int>{0});
    EXPECT_EQ(ShownGrid(), 0);
    EXPECT_TRUE(Chapter(0)->FindChild("Hover")->ActiveSelf());
    EXPECT_EQ(OpenLevels(0), 1);
    EXPECT_EQ(LitLevel(0), 0);
    EXPECT_FALSE(At("PlayButton")->ActiveSelf());
    // The code numbers the first four chapters' buttons and builds their lists.
    ASSERT_EQ(screen.Mission1levelsHolder.size(), 24u);
    ASSERT_EQ(screen.Mission4levelsHover.size(), 24u);
    EXPECT_EQ(screen.Mission4levelsHolder[23], Level(3, 23)->GetComponent<Button>());
    EXPECT_EQ(TextAt("Grids/Grid2/Level23/LevelKaText"), "24");
    EXPECT_EQ(TextAt("Grids/Grid0/Level0/LevelKaText"), "1");

    // The first set-up is logged once, not on later starts.
    const auto screenEvents = [&] {
        return std::count(engine.analytics.Events().begin(), engine.analytics.Events().end(),
                          "LevelSelection");
    };
    EXPECT_EQ(screenEvents(), 1);
    const std::string firstDate = Store().GetString(keys::DateInitialized);
    // 30 lies inside chapter 1, above its base of 24. A set-up that ran again would write 24 over
    // it, so finding 30 after the next Open shows that it did not.
    Store().SetInt("LeveliNDEXtwo", 30);
    Open();
    EXPECT_EQ(screenEvents(), 1);
    EXPECT_EQ(Store().GetString(keys::DateInitialized), firstDate);
    EXPECT_EQ(Store().GetInt("LeveliNDEXtwo"), 30);
}

TEST_F(LevelSelectionTest, AChapterIsOpenOnlyWhileItsKeyHoldsItsOwnNumber) {
    SetUpBefore();
    OpenChapterKey(1);
    OpenChapterKey(3);
    // Chapters 4 and 5 get numbers that are not their own, 1 and 6. Both stay closed, just like
    // chapters 2 and 6, which have no key at all.
    Store().SetInt(keys::Numbered(keys::AvailMissions, 4), 1);
    Store().SetInt(keys::Numbered(keys::AvailMissions, 5), 6);
    Open();
    EXPECT_EQ(OpenChapters(), (std::vector<int>{0, 1, 3}));

    // A locked chapter's button does nothing; its lock explains why.
    EXPECT_FALSE(Press(Chapter(2)));
    EXPECT_EQ(Store().GetInt(keys::UnlockedMission), 0);
    EXPECT_FALSE(At("Warning")->ActiveSelf());
    // Chapter 1 is open here, so asking for its warning shows nothing.
    LevelSelection::instance->WarningMsg(1);
    EXPECT_FALSE(At("Warning")->ActiveSelf());
    EXPECT_TRUE(Press(Chapter(2)->FindChild("LLock")));
    EXPECT_TRUE(At("Warning")->ActiveSelf());
    EXPECT_EQ(TextAt("Warning/WarningText"), LevelSelection::kLockedWarning);
    // Asked for by name, a locked chapter is refused the same way and nothing is stored.
    At("Warning")->SetActive(false);
    LevelSelection::instance->SelectMission(4);
    EXPECT_TRUE(At("Warning")->ActiveSelf());
    EXPECT_EQ(Store().GetInt(keys::UnlockedMission), 0);
    EXPECT_EQ(ShownGrid(), 0);
}

TEST_F(LevelSelectionTest, DaysSinceTheFirstSetUpOpenChapters) {
    Open();
    // Read back rather than taken from kFirstMorning, so that the steps below count from the
    // moment the screen itself counts from.
    const DateTime setUp = *DateTime::Parse(Store().GetString(keys::DateInitialized));
    struct Step {
        const char* when;
        TimeSpan after;
        std::vector<int> open;
        int startFirsted;
    };
    // The steps share one store and must stay in order of time: chapters opened by one step remain
    // open in the next. One day opens chapters 1 and 2, two days open the rest.
    const std::vector<Step> steps = {
        {"a minute short of a day", TimeSpan::FromMinutes(24 * 60 - 1), {0}, 1},
        {"a day", TimeSpan::FromHours(24), {0, 1, 2}, 2},
        // The day-one rule fires once; a later start the same day opens nothing more.
        {"a day and a half", TimeSpan::FromHours(36), {0, 1, 2}, 2},
        {"just short of two days", TimeSpan::FromHours(47.9), {0, 1, 2}, 2},
        {"two days", TimeSpan::FromHours(48), {0, 1, 2, 3, 4, 5, 6}, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.when);
        Clock().Set(setUp + step.after);
        Open();
        EXPECT_EQ(OpenChapters(), step.open);
        EXPECT_EQ(Store().GetInt(keys::StartFirsted), step.startFirsted);
        // Part days are dropped: 36 hours and 47.9 hours both give 1, and 48 hours gives 2.
        EXPECT_EQ(LevelSelection::GetDaysPassed(), static_cast<int>(step.after.TotalHours()) / 24);
    }
    for (int c = 1; c < 7; ++c)
        EXPECT_EQ(Store().GetInt(keys::Numbered(keys::AvailMissions, c)), c);
}

TEST_F(LevelSelectionTest, AClockSetBeforeTheFirstSetUpOpensNothing) {
    Open();
    const DateTime setUp = *DateTime::Parse(Store().GetString(keys::DateInitialized));
    // The order from near to far matters. A saved date more than a day ahead is written back as
    // now, so after -100 hours a start at -30 would find 70 hours passed and open the chapters.
    // The offsets count from setUp, which keeps the first date.
    for (const double hours : {-1.0, -30.0, -100.0}) {
        SCOPED_TRACE(hours);
        Clock().Set(setUp + TimeSpan::FromHours(hours));
        Open();
        EXPECT_LE(LevelSelection::GetDaysPassed(), 0);
        EXPECT_EQ(OpenChapters(), std::vector<int>{0});
        EXPECT_EQ(Store().GetInt(keys::StartFirsted), 1);
    }
}

TEST_F(LevelSelectionTest, AnUnreadableSavedDateIsLoggedKeptAndOpensNothing) {
    struct Case {
        const char* name;
        void (*store)(PrefsStore&);
    };
    // The first text has the right shape but names 30 February, the second holds nothing, and the
    // third is a number stored where text is expected.
    const std::vector<Case> cases = {
        {"damaged text",
         [](PrefsStore& s) { s.SetString(keys::DateInitialized, "02/30/2026 9:00"); }},
        {"empty text", [](PrefsStore& s) { s.SetString(keys::DateInitialized, ""); }},
        {"not text", [](PrefsStore& s) { s.SetInt(keys::DateInitialized, 20260302); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left behind. It has to come before SetUpBefore, whose keys
        // it would otherwise delete.
        Store().DeleteAll();
        SetUpBefore();
        c.store(Store());
        engine.log.Clear();
        // Five days on, a readable date would have opened the chapters by the two-day rule, so the
        // closed ones show that an unreadable date counts as no days passed.
        Clock().Set(kFirstMorning + TimeSpan::FromDays(5));
        LevelSelection& screen = Open();
        EXPECT_TRUE(
            engine.log.Contains("the saved first set-up moment DateInitialized cannot be read"));
        EXPECT_FALSE(LevelSelection::startDate.has_value());
        EXPECT_EQ(LevelSelection::GetDaysPassed(), 0);
        EXPECT_EQ(OpenChapters(), std::vector<int>{0});
        EXPECT_EQ(OpenLevels(0), 1);
        engine.Frames(3);
        EXPECT_EQ(screen.timertxt->text, "");
        EXPECT_EQ(screen.timertxt2->text, "");
    }
    // Nothing was overwritten: the stored value is still the one that was there.
    EXPECT_EQ(Store().GetInt(keys::DateInitialized), 20260302);
}

TEST_F(LevelSelectionTest, ProgressKeysOpenTheFirstLevelsOfTheShownChapter) {
    struct Case {
        int chapter;
        int stored;
        int keptAs;
        int open;
    };
    // A chapter shows its kept number minus its base, plus one, as open levels, up to 24. For {2,
    // 53, 53, 6} that is 53 - 48 + 1 = 6; for {1, 48, 48, 24} it would be 25 and is held at 24.
    // The highlight falls on the last open level.
    const std::vector<Case> cases = {
        {0, 9, 9, 10},
        {0, 23, 23, 24},
        // Written below the chapter base by another screen: raised to it.
        {1, 19, 24, 1},
        {2, 53, 53, 6},
        {3, 0, 72, 1},
        // The last level of the chapter won: one past its end, every level open.
        {1, 48, 48, 24},
        {6, 168, 168, 24},
        {5, 130, 130, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chapter) + ": " + std::to_string(c.stored));
        Store().DeleteAll();
        SetUpBefore();
        // For chapter 0 this stores 0 and changes nothing, as that chapter is open without a key.
        OpenChapterKey(c.chapter);
        Store().SetInt(keys::UnlockedMission, c.chapter);
        const std::string_view key = kChapterProgress[static_cast<std::size_t>(c.chapter)].key;
        // Has to follow SetUpBefore, which stores the bare base under the same key for chapters 1
        // to 6.
        Store().SetInt(key, c.stored);
        LevelSelection& screen = Open();
        EXPECT_EQ(Store().GetInt(key), c.keptAs);
        EXPECT_EQ(ShownGrid(), c.chapter);
        EXPECT_EQ(OpenLevels(c.chapter), c.open);
        EXPECT_EQ(LitLevel(c.chapter), c.open - 1);
        // May reach 24, one past the last level, when the chapter is finished: 168 - 24 * 6.
        EXPECT_EQ(screen.unlockLevelNum, c.keptAs - 24 * c.chapter);
        EXPECT_TRUE(Chapter(c.chapter)->FindChild("Hover")->ActiveSelf());
    }
    EXPECT_TRUE(engine.log.Contains("UnlockLevel :"));
}

TEST_F(LevelSelectionTest, ChoosingAChapterAndALevelSetsTheLevelIndex) {
    SetUpBefore();
    OpenChapterKey(2);
    // Chapter 2 starts at 48, so 60 is 12 levels in: levels 0 to 12 are open, 13 in number, and
    // level 13 is the first closed one.
    Store().SetInt("LeveliNDEXthree", 60);
    Open();
    LevelSelection& screen = *LevelSelection::instance;

    ASSERT_TRUE(Press(Chapter(2)));
    EXPECT_EQ(Store().GetInt(keys::UnlockedMission), 2);
    EXPECT_EQ(screen.unlockMissionNum, 2);
    EXPECT_EQ(ShownGrid(), 2);
    EXPECT_FALSE(Chapter(0)->FindChild("Hover")->ActiveSelf());
    EXPECT_TRUE(Chapter(2)->FindChild("Hover")->ActiveSelf());
    EXPECT_TRUE(At("ChapterPlayButton")->ActiveSelf());
    EXPECT_TRUE(At("Glows/Glow2")->ActiveSelf());
    EXPECT_FALSE(At("Glows/Glow0")->ActiveSelf());
    EXPECT_EQ(OpenLevels(2), 13);
    EXPECT_TRUE(engine.log.Contains("unlocknum2-12"));

    ASSERT_TRUE(Press(Level(2, 5)));
    // The index counts across chapters: 24 * 2 + 5.
    EXPECT_EQ(LevelManegs::Levelindex, 53);
    EXPECT_EQ(LitLevel(2), 5);
    EXPECT_TRUE(Level(2, 5)->GetComponent<TweenAnimation>()->Enabled());
    EXPECT_TRUE(Level(2, 5)->GetComponent<TweenAnimation>()->IsPlaying());
    EXPECT_FALSE(Level(2, 6)->GetComponent<TweenAnimation>()->Enabled());
    EXPECT_FALSE(At("PlayButton")->ActiveSelf());
    // The play button appears with a delay after the choice: still hidden after 15 frames, shown
    // by 21.
    Seconds(0.25);
    EXPECT_FALSE(At("PlayButton")->ActiveSelf());
    Seconds(0.1);
    EXPECT_TRUE(At("PlayButton")->ActiveSelf());
    // A level past the open ones cannot be pressed.
    EXPECT_FALSE(Press(Level(2, 13)));
    EXPECT_EQ(LevelManegs::Levelindex, 53);

    // Confirming the chapter shows this panel through the menu.
    Press(At("ChapterPlayButton"));
    EXPECT_TRUE(Panel()->ActiveSelf());
    EXPECT_FALSE(MainMenuScript::instance->UIMenu[0]->ActiveSelf());
}

TEST_F(LevelSelectionTest, PlayLoadsTheChaptersSceneTwelveSecondsLaterAndTheFirstPlayTheFirst) {
    struct Case {
        bool playedBefore;
        int chapter;
        std::string_view scene;
    };
    // The first row and the fourth ask for the same chapter. Without an earlier play it leads to
    // the desert scene, whatever the chapter; afterwards chapter 3 has its own. Chapter 5 leads to
    // the desert scene as well.
    const std::vector<Case> cases = {
        {false, 3, content::kDesertOutpost}, {true, 1, content::kMountainVillage},
        {true, 2, content::kRiverBase},      {true, 3, content::kCityRuins},
        {true, 5, content::kDesertOutpost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chapter) + (c.playedBefore ? " again" : " first"));
        Store().DeleteAll();
        SetUpBefore();
        if (c.playedBefore) Store().SetInt(keys::PlayFirstTime, 1);
        OpenChapterKey(c.chapter);
        Store().SetInt(keys::UnlockedMission, c.chapter);
        Open();
        ASSERT_TRUE(Press(Level(c.chapter, 0)));
        EXPECT_EQ(LevelManegs::Levelindex, 24 * c.chapter);
        // Long enough for the delayed play button to appear; pressed sooner, it would still be
        // hidden.
        Seconds(0.5);
        ASSERT_TRUE(Press(At("PlayButton")));
        EXPECT_TRUE(At("Fog")->ActiveSelf());
        EXPECT_TRUE(At("Loading")->ActiveSelf());
        // A second press under the loading screen starts nothing more.
        LevelSelection::instance->Play();
        // Together with the half second further down this brackets the wait of twelve seconds:
        // still in the lobby at 11.9, in the level by 12.4.
        Seconds(11.9);
        EXPECT_EQ(engine.scenes.ActiveScene().Name(), content::kLobby);
        // The first play is recorded with the scene change and not with the press, so the key is
        // still unset while the loading screen is up.
        EXPECT_EQ(Store().GetInt(keys::PlayFirstTime), c.playedBefore ? 1 : 0);
        Seconds(0.5);
        EXPECT_EQ(engine.scenes.ActiveScene().Name(), c.scene);
        EXPECT_EQ(Store().GetInt(keys::PlayFirstTime), 1);
        EXPECT_EQ(CurrentGameMode(), GameMode::Career);
        // Even on a first play, which loads the first scene, the index stays that of the chosen
        // chapter: 72 for chapter 3.
        EXPECT_EQ(LevelManegs::Levelindex, 24 * c.chapter);
        Seconds(1.0);
        EXPECT_EQ(engine.scenes.ActiveScene().Name(), c.scene);
    }
}

TEST_F(LevelSelectionTest, AWatchedChapterVideoOpensAndShowsThatChapter) {
    SetUpBefore();
    Open();
    LevelSelection& screen = *LevelSelection::instance;
    Press(Chapter(4)->FindChild("LLock"));
    ASSERT_TRUE(At("Warning")->ActiveSelf());

    // A video that is not watched to the end grants nothing.
    ASSERT_TRUE(Press(Chapter(4)->FindChild("LLock/VideoUnlock")));
    // The press notes the chapter and registers a handler for the reward, but stores nothing yet.
    EXPECT_EQ(screen.AdVideoMissionIndex, 4);
    EXPECT_EQ(Ads().RewardHandlerCount(), 1u);
    EXPECT_FALSE(Store().HasKey("AvailMissions4"));

    // The reward runs the handler, which stores the key, makes chapter 4 the shown one, refreshes
    // the screen and takes the warning down without another Open.
    Ads().GiveReward();
    EXPECT_EQ(Store().GetInt("AvailMissions4"), 4);
    EXPECT_EQ(Store().GetInt(keys::UnlockedMission), 4);
    EXPECT_EQ(OpenChapters(), (std::vector<int>{0, 4}));
    EXPECT_EQ(ShownGrid(), 4);
    EXPECT_EQ(OpenLevels(4), 1);
    EXPECT_FALSE(At("Warning")->ActiveSelf());
    EXPECT_EQ(Ads().RewardHandlerCount(), 0u);
    // Paid once: a second report of the same video finds no handler.
    Ads().GiveReward();
    EXPECT_EQ(Store().GetInt(keys::UnlockedMission), 4);

    // No chapter outside 1 ... 6 is offered.
    for (const int index : {0, 7, -1}) {
        screen.AdVideoUnlockMission(index);
        EXPECT_EQ(Ads().RewardHandlerCount(), 0u) << index;
    }
}

TEST_F(LevelSelectionTest, CountdownsRunToTheDateOpeningsAndStopAtZero) {
    LevelSelection& screen = Open();
    const DateTime setUp = *DateTime::Parse(Store().GetString(keys::DateInitialized));
    // The frame moves the clock by 1/60 s before the countdowns read it.
    Clock().Set(setUp + TimeSpan::FromHours(1));
    engine.Frame();
    // One day minus one hour minus one frame of 16.7 ms leaves 22:59:59.983. The second target is
    // a day later, so the same rest appears behind "01d-".
    EXPECT_EQ(screen.timeformated, "22h:59m:59s:983ms");
    EXPECT_EQ(screen.timeformated1, "01d-22h:59m:59s:983ms");
    EXPECT_EQ(screen.timertxt->text, screen.timeformated);
    EXPECT_EQ(screen.timertxt1->text, screen.timeformated);
    EXPECT_EQ(screen.timertxt4->text, screen.timeformated);
    EXPECT_EQ(screen.timertxt2->text, screen.timeformated1);
    EXPECT_EQ(screen.timertxt3->text, screen.timeformated1);

    // From chapter 3 on only the second countdown runs, from chapter 5 on neither.
    Store().SetInt(keys::UnlockedMission, 3);
    Clock().Set(setUp + TimeSpan::FromHours(2));
    engine.Frame();
    EXPECT_EQ(screen.timeformated, "22h:59m:59s:983ms");
    EXPECT_EQ(screen.timeformated1, "01d-21h:59m:59s:983ms");
    Store().SetInt(keys::UnlockedMission, 5);
    Clock().Set(setUp + TimeSpan::FromHours(3));
    engine.Frame();
    // Two days minus three hours would read "01d-20h", so the unchanged text shows that the second
    // countdown has stopped too.
    EXPECT_EQ(screen.timeformated1, "01d-21h:59m:59s:983ms");

    // A target that has passed shows zeros rather than a negative count.
    Store().SetInt(keys::UnlockedMission, 0);
    Clock().Set(setUp + TimeSpan::FromHours(30));
    engine.Frame();
    // Thirty hours in, the first target is six hours past and the second is 18 hours away, less
    // one frame.
    EXPECT_EQ(screen.timeformated, "00h:00m:00s:00ms");
    EXPECT_EQ(screen.timeformated1, "00d-17h:59m:59s:983ms");
    Clock().Set(setUp + TimeSpan::FromDays(9));
    engine.Frame();
    EXPECT_EQ(screen.timertxt3->text, "00d-00h:00m:00s:00ms");
}

// A set-up moment saved under a clock that was ahead: within a day it is kept, so its first
// countdown runs over a day and shows its days; further ahead it counts as now, written back so
// the next start finds nothing to put right.
TEST_F(LevelSelectionTest, ASetUpMomentAheadOfTheClockIsKeptForADayAndThenCountsAsNow) {
    const DateTime now = kFirstMorning;
    const struct {
        TimeSpan ahead;
        bool believed;
        const char* first;
    } cases[] = {
        {TimeSpan::FromHours(12), true, "01d-11h:59m:59s:966ms"},
        {TimeSpan::FromHours(24), true, "01d-23h:59m:59s:966ms"},
        {TimeSpan::FromHours(25), false, "23h:59m:59s:983ms"},
        {TimeSpan::FromDays(26000), false, "23h:59m:59s:983ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Open moves the clock on by two frames, so it is put back for each case.
        Clock().Set(now);
        engine.log.Clear();
        Store().SetString(keys::DateInitialized, (now + c.ahead).ToText());
        LevelSelection& screen = Open();
        const DateTime opened = Clock().Now();
        // A kept date counts from the moment it holds, two frames after the clock was set: 12 h
        // ahead plus 24 h, less 33 ms, gives 1 day 11:59:59.966. A replaced date is just one frame
        // old when the countdown reads it, hence 983.
        EXPECT_EQ(screen.timeformated, c.first);
        EXPECT_EQ(engine.log.Contains("the saved moment DateInitialized"), !c.believed);
        const DateTime saved = *DateTime::Parse(Store().GetString(keys::DateInitialized));
        if (c.believed) {
            EXPECT_EQ(saved, now + c.ahead);
        } else {
            EXPECT_LE(saved, opened);
            // Cleared so that a message found after the next Open can only come from that second
            // start.
            engine.log.Clear();
            Open();
            EXPECT_FALSE(engine.log.Contains("the saved moment DateInitialized"));
        }
    }
}

TEST_F(LevelSelectionTest, FreeCoinsAndTheWayBackToTheMenu) {
    Store().SetInt(keys::TotalEarning, 250);
    Open();
    Press(At("FreeCashButton"));
    // The button adds 100 to the stored coins, and the menu's own label follows at once.
    EXPECT_EQ(Store().GetInt(keys::TotalEarning), 350);
    EXPECT_EQ(MainMenuScript::instance->EarningText->text, "350");

    Press(At("BackButton"));
    EXPECT_TRUE(At("Loading")->ActiveSelf());
    // The way back takes five seconds: the panel is still up after 4.9 and gone by 5.1.
    Seconds(4.9);
    EXPECT_TRUE(Panel()->ActiveSelf());
    Seconds(0.2);
    EXPECT_FALSE(Panel()->ActiveSelf());
    EXPECT_FALSE(At("Loading")->ActiveSelf());
    EXPECT_TRUE(MainMenuScript::instance->UIMenu[0]->ActiveSelf());
    EXPECT_EQ(engine.scenes.ActiveScene().Name(), content::kLobby);
}

}  // namespace
