#pragma once

#include <string_view>

#include "platform/script.h"

/// The story and survival screen. Its two mode flags pick the mode of the next game scene:
/// StoryMode false = career level; StoryMode and not SurvivalMode = story mission; both = arena.
class LevelSelectionScript : public platform::Script<LevelSelectionScript> {
public:
    static constexpr std::string_view kTypeName = "LevelSelectionScript";

    static inline bool StoryMode = false;
    static inline bool SurvivalMode = false;

    /// Back to the values a fresh process starts with.
    static void ResetStatics() {
        StoryMode = false;
        SurvivalMode = false;
    }
};
