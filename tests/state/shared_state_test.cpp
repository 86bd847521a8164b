// Process-wide values start as a fresh process has them, and the key catalogue agrees with the
// save format.
#include <gtest/gtest.h>

#include "app/process_state.h"
#include "frontend/gun_selection.h"
#include "frontend/gun_selection_script.h"
#include "frontend/gun_selection_script1.h"
#include "frontend/level_selection.h"
#include "meta/daily_reward.h"
#include "mission/time_controller.h"
#include "platform/core/engine.h"
#include "state/level_manegs.h"
#include "state/saved_keys.h"

namespace {

// Each value is first set to something other than its start value, so a reset that skips one fails
// here. A new process-wide value needs a line in both halves to be covered.
TEST(ProcessState, ResetGivesEveryValueItsStartValue) {
    LevelManegs::Levelindex = 77;
    LevelManegs::TotalLevels = 3;
    LevelManegs::analyticsOn = true;
    LevelManegs::StoryMode = true;
    LevelManegs::SurvivalMode = true;
    LevelManegs::OnStoryLevelSelection = true;
    TimeController::isTimeOver = true;
    TimeController::isGamePaused = true;
    // The two totals are separate variables with the same start value, so each is changed and
    // checked by itself.
    GunSelectionScript1::TotalEarningM = 5;
    GunSelectionScript::TotalEarningM = 6;
    GunSelection::activeObjectIdx = 4;
    LevelSelection::startDate = platform::DateTime::Parse("2026-01-01");
    DailyReward::today = platform::DateTime::Parse("2026-01-02");
    DailyReward::afterClaim = [] {};

    ResetProcessState();

    EXPECT_EQ(LevelManegs::Levelindex, 0);
    EXPECT_EQ(LevelManegs::TotalLevels, 24);
    EXPECT_FALSE(LevelManegs::analyticsOn);
    EXPECT_FALSE(LevelManegs::StoryMode);
    EXPECT_FALSE(LevelManegs::SurvivalMode);
    EXPECT_FALSE(LevelManegs::OnStoryLevelSelection);
    EXPECT_FALSE(TimeController::isTimeOver);
    EXPECT_FALSE(TimeController::isGamePaused);
    EXPECT_EQ(GunSelectionScript1::TotalEarningM, 1000);
    EXPECT_EQ(GunSelectionScript::TotalEarningM, 1000);
    EXPECT_EQ(GunSelection::activeObjectIdx, 0);
    EXPECT_FALSE(LevelSelection::startDate);
    EXPECT_FALSE(DailyReward::today);
    EXPECT_FALSE(DailyReward::afterClaim);
}

TEST(ProcessState, AnalyticsEventsAreLoggedOnlyWhileTheSwitchIsOn) {
    platform::Engine engine;
    // Nothing has been switched on yet, so this call relies on the switch being off at entry.
    LogAnalyticsEvent("GPL_Start_0");
    EXPECT_TRUE(engine.analytics.Events().empty());
    LevelManegs::analyticsOn = true;
    LogAnalyticsEvent("GPL_Start_1");
    // The switch outlives this test's engine, so it is put back for whichever test runs next in
    // the process.
    LevelManegs::analyticsOn = false;
    // The exact list also shows that the earlier event was dropped, not kept back until the switch
    // went on.
    EXPECT_EQ(engine.analytics.Events(), std::vector<std::string>{"GPL_Start_1"});
}

TEST(SavedKeys, ChapterRowsCoverLevelsZeroTo215WithTheirDefaults) {
    // Holds the level at which the next row must start, so a gap, an overlap or a row out of order
    // fails. The first row covers 0 to 23 and moves it to 24; ending at 216 means nine rows of 24.
    int next = 0;
    for (const ChapterProgress& row : kChapterProgress) {
        EXPECT_EQ(row.firstLevel, next) << row.key;
        EXPECT_EQ(row.lastLevel, row.firstLevel + 23) << row.key;
        next = row.lastLevel + 1;
    }
    EXPECT_EQ(next, 216);
    EXPECT_EQ(ChapterProgressOf(0)->key, "LeveliNDEX");
    EXPECT_EQ(ChapterProgressOf(1)->successDefault, 24);
    // The last range is read with the previous range's first level.
    EXPECT_EQ(ChapterProgressOf(8)->key, "LeveliNDEXnine");
    // Row 8 itself starts at level 192; 168 is where row 7 starts.
    EXPECT_EQ(ChapterProgressOf(8)->successDefault, 168);
    // Rows run from 0 to 8. An index outside them gives a result that tests false, so callers must
    // check it before dereferencing.
    EXPECT_FALSE(ChapterProgressOf(9));
    EXPECT_FALSE(ChapterProgressOf(-1));
}

TEST(SavedKeys, CompositeKeysAppendTheDecimalNumber) {
    // The number follows the key directly, with no separator or padding.
    EXPECT_EQ(keys::Numbered(keys::AvailMissions, 3), "AvailMissions3");
    EXPECT_EQ(keys::Numbered(keys::RewardCollectDay, 16), "RewardCollectDay16");
    EXPECT_EQ(keys::Numbered(keys::Gun, 10), "Gun10");
    EXPECT_EQ(keys::GameType, "Game Type");
}

}  // namespace
