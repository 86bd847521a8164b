/*
 * Resets the process-wide level values, folds two flags into one mode and gates analytics.
 */
#include "state/level_manegs.h"

#include "platform/core/engine.h"

void LevelManegs::ResetStatics() {
    Levelindex = 0;
    TotalLevels = 24;
    analyticsOn = false;
    StoryMode = false;
    SurvivalMode = false;
    OnStoryLevelSelection = false;
    OnLevelSelection = false;
}

GameMode CurrentGameMode() {
    // StoryMode is tested first, so SurvivalMode set alone still gives Career.
    if (!LevelManegs::StoryMode) return GameMode::Career;
    return LevelManegs::SurvivalMode ? GameMode::Survival : GameMode::Story;
}

void LogAnalyticsEvent(std::string_view name) {
    if (!LevelManegs::analyticsOn) return;
    platform::Engine::Current().analytics.LogEvent(name);
}
