#pragma once

#include <string>
#include <string_view>

#include "state/level_manegs.h"

/// What the mission panel tells the player about the level they are in: a title and what the
/// level asks of them.
struct MissionBriefing {
    std::string title;
    std::string goal;
};

/// The briefing of a level. `careerEnemies` is the career level's enemy count, `timeLimit` the
/// mission clock's limit in seconds (0 or less: the level is not timed).
MissionBriefing BriefingFor(GameMode mode, int levelIndex, int careerEnemies, float timeLimit);

/// The briefing of the level loaded: its mode and index, the career spawner's count and the
/// mission clock's limit when the scene has them, else the rules those follow.
MissionBriefing LoadedLevelBriefing();

/// A story mission's start text as a briefing reads it: without the "Mission N:" label the
/// heads-up display shows (the panel's title says which mission it is), tabs and runs of
/// spaces made single, no space before a colon.
std::string BriefingObjectiveText(std::string_view startText);
