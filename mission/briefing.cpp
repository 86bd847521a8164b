/*
 * Turns the state of a level into the title and goal shown to the player. LoadedLevelBriefing
 * reads the mode, level index, enemy count and time limit from the running scene and hands them as
 * plain values to BriefingFor, which words them by mode. Story and survival wording first passes
 * through BriefingObjectiveText to tidy its label and spacing. Nothing is kept between calls, so a
 * briefing reflects the scene at the moment it is asked for.
 */
#include "mission/briefing.h"

#include <cctype>
#include <cmath>

#include "mission/game_controller_map.h"
#include "mission/game_manager.h"
#include "mission/objectives_handler.h"
#include "mission/time_controller.h"
#include "state/saturating.h"

namespace {

/// "1:40" for 100 seconds.
std::string ClockText(float seconds) {
    // Rounded before the split into minutes and seconds, so 59.6 becomes 60 and reads "1:00", not
    // "0:60".
    const int whole = static_cast<int>(std::lround(seconds));
    const int rest = whole % 60;
    return std::to_string(whole / 60) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

/// "01" ... "15", as the story screen numbers its missions.
std::string TwoDigits(int number) {
    return (number < 10 ? "0" : "") + std::to_string(number);
}

std::string TimeLine(float timeLimit) {
    return timeLimit > 0.0f ? "Time limit: " + ClockText(timeLimit) : "No time limit.";
}

}  // namespace

std::string BriefingObjectiveText(std::string_view startText) {
    std::string_view text = startText;
    constexpr std::string_view kLabel = "Mission ";
    if (text.substr(0, kLabel.size()) == kLabel) {
        std::size_t end = kLabel.size();
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        // The label goes only when at least one digit and then a colon follow it; "Mission
        // control: wait" stays whole. The blank left after the colon is dropped by the loop below.
        if (end > kLabel.size() && end < text.size() && text[end] == ':')
            text.remove_prefix(end + 1);
    }
    std::string out;
    bool space = false;
    for (char c : text) {
        // A blank is only remembered here and written once the next character is known: "Go  to
        // :\n base" becomes "Go to:\nbase".
        if (c == ' ' || c == '\t') {
            space = true;
            continue;
        }
        // A space goes in only between words of a line: none at a line's ends, none before ':'.
        if (space && !out.empty() && out.back() != '\n' && c != '\n' && c != ':') out += ' ';
        space = false;
        out += c;
    }
    return out;
}

MissionBriefing BriefingFor(GameMode mode, int levelIndex, int careerEnemies, float timeLimit) {
    MissionBriefing briefing;
    switch (mode) {
        case GameMode::Career: {
            // Keeps the division and remainder below from dividing by zero. With 10 levels per
            // chapter, index 12 gives "Chapter 2 - Level 3".
            const int perChapter = LevelManegs::TotalLevels > 0 ? LevelManegs::TotalLevels : 1;
            briefing.title = "Chapter " + std::to_string(levelIndex / perChapter + 1) +
                             " - Level " + std::to_string(levelIndex % perChapter + 1);
            briefing.goal = "Defeat every enemy: " + std::to_string(careerEnemies) +
                            (careerEnemies == 1 ? " soldier" : " soldiers") + ".\n" +
                            TimeLine(timeLimit);
            break;
        }
        case GameMode::Story: {
            briefing.title = "Mission " + TwoDigits(saturating::Add(levelIndex, 1));
            std::string_view start =
                ObjectivesHandler::StartText(ObjectivesHandler::MissionRow(levelIndex));
            // A mission whose start says nothing gives its goal with its intro.
            if (start.empty()) start = GameManager::IntroObjective(levelIndex);
            briefing.goal = BriefingObjectiveText(start);
            // With no objective text the time line stands alone, without an empty line above it.
            if (!briefing.goal.empty()) briefing.goal += '\n';
            briefing.goal += TimeLine(timeLimit);
            break;
        }
        case GameMode::Survival:
            briefing.title = "Survival";
            briefing.goal = BriefingObjectiveText(ObjectivesHandler::SurvivalWelcome());
            break;
    }
    return briefing;
}

MissionBriefing LoadedLevelBriefing() {
    const int level = LevelManegs::Levelindex;
    const GameControllerMap* spawner = GameControllerMap::instance.Get();
    const int enemies = spawner && spawner->total_enemies > 0 ? spawner->total_enemies
                                                              : GameControllerMap::Get_totalEnemies();
    // The level's rule is the fallback: an enabled clock replaces it only with a positive
    // TotalTime, while a disabled one forces 0, which TimeLine words as "No time limit."
    float limit = TimeController::LimitFor(level);
    if (const TimeController* clock = TimeController::Instance.Get()) {
        // The survival arena switches its clock off: that level is not timed.
        if (!clock->Enabled()) limit = 0.0f;
        else if (clock->TotalTime > 0.0f) limit = clock->TotalTime;
    }
    return BriefingFor(CurrentGameMode(), level, enemies, limit);
}
