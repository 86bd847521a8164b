#pragma once

#include <string_view>

#include "platform/core/script.h"

/// What the next game scene plays: a numbered career level, a story mission or the arena.
enum class GameMode { Career, Story, Survival };

/// Holder of the process-wide level values. It has no behaviour of its own; only its static
/// fields are used. They live as long as the process and are never saved.
class LevelManegs : public platform::Script<LevelManegs> {
public:
    static constexpr std::string_view kTypeName = "LevelManegs";

    /// The level to be played: career = chapter * TotalLevels + position; story = the mission
    /// index 0 ... 14; survival = 8.
    static inline int Levelindex = 0;
    /// Levels per chapter; never written after start.
    static inline int TotalLevels = 24;
    /// Every analytics event of the game is logged only while this is on. Nothing in the game
    /// switches it on.
    static inline bool analyticsOn = false;

    /// The two mode flags the level and story screens (and the mission controller's testing
    /// switch) set before a game scene loads: StoryMode false = career level; StoryMode and not
    /// SurvivalMode = story mission; both = arena. Read them as one through CurrentGameMode().
    static inline bool StoryMode = false;
    static inline bool SurvivalMode = false;
    /// Set when the player goes on from a won story mission: the next lobby start opens the
    /// story mission list directly and clears it.
    static inline bool OnStoryLevelSelection = false;
    /// Set on the way to the lobby's career level screen (a screen asked for the level screen
    /// by its scene name, or the last career level was won): the next lobby start opens that
    /// screen directly and clears it.
    static inline bool OnLevelSelection = false;

    /// Back to the values a fresh process starts with.
    static void ResetStatics();
};

/// The mode the mode flags give.
GameMode CurrentGameMode();

/// Logs a game analytics event, only while `LevelManegs::analyticsOn` is set.
void LogAnalyticsEvent(std::string_view name);
