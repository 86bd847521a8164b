#pragma once

#include <string_view>

#include "platform/core/script.h"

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

    /// Back to the values a fresh process starts with.
    static void ResetStatics();
};

/// Logs a game analytics event, only while `LevelManegs::analyticsOn` is set.
void LogAnalyticsEvent(std::string_view name);
