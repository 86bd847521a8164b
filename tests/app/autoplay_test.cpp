// soldier autoplay end to end: the tireless player wins career levels entered from the level
// screen and a story mission from the story screen, on a save it leaves as the game wrote it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/autoplay.h"
#include "app/autoplay_view.h"
#include "app/session.h"

namespace {

class SaveDir {
public:
    SaveDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "soldier-autoplay-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~SaveDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct BotRun {
    int exit;
    std::string out;
    std::string err;
};

BotRun Autoplay(app::AutoplayOptions::Goal goal, int count, const std::filesystem::path& dir,
               app::autoplay::Skill skill = app::autoplay::Skill::Expert) {
    app::AutoplayOptions options;
    options.goal = goal;
    options.count = count;
    options.dataDir = dir;
    options.skill = skill;
    std::ostringstream out, err;
    const int exit = app::RunAutoplay(options, out, err);
    return {exit, out.str(), err.str()};
}

/// The coins each success panel showed, as the player's lines report them.
int PanelCoins(const std::string& out) {
    // "autoplay career chapter 1 level 1: won in 15.7 s simulated (0.1 s wall), 2 kills, 179 coins"
    int sum = 0;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(": won in ") == std::string::npos || !line.ends_with(" coins")) continue;
        const std::size_t comma = line.rfind(", ");
        sum += std::stoi(line.substr(comma + 2));
    }
    return sum;
}

// Both skills win the first three career levels and the first story mission; the novice turns
// slowly, reacts late, aims loosely and knows only the soldiers it has seen, as a new player.
// The lines number the levels and missions as the screens do, from 1.
TEST(Autoplay, WinsCareerLevelsFromTheLevelScreenAndAStoryMission) {
    for (const auto skill : {app::autoplay::Skill::Expert, app::autoplay::Skill::Novice}) {
        SCOPED_TRACE(skill == app::autoplay::Skill::Novice ? "novice" : "expert");
        SaveDir save;
        ASSERT_FALSE(save.Path().empty());
        const BotRun career = Autoplay(app::AutoplayOptions::Goal::Career, 3, save.Path(), skill);
        ASSERT_EQ(career.exit, 0) << career.out << career.err;
        for (int level = 1; level <= 3; ++level) {
            EXPECT_NE(career.out.find("career chapter 1 level " + std::to_string(level) + ": won"),
                      std::string::npos)
                << career.out;
        }
        EXPECT_EQ(career.out.find("level 0"), std::string::npos) << career.out;
        const BotRun story = Autoplay(app::AutoplayOptions::Goal::Story, 1, save.Path(), skill);
        ASSERT_EQ(story.exit, 0) << story.out << story.err;
        EXPECT_NE(story.out.find("story mission 1: won"), std::string::npos) << story.out;

        // The save holds what the game itself wrote: the progress, and the coins the panels
        // showed.
        app::SessionOptions options;
        options.storeFile = save.Path() / app::kStoreFileName;
        options.manualClock = true;
        app::Session session(options);
        platform::PrefsStore& prefs = *session.Engine().prefs;
        EXPECT_EQ(prefs.GetInt("LeveliNDEX", -1), 3);
        EXPECT_EQ(prefs.GetInt("AvailMissions1", -1), 1);
        EXPECT_EQ(prefs.GetInt("ObjectiveHandler", -1), 1);
        EXPECT_EQ(prefs.GetInt("TotalEarning", -1), PanelCoins(career.out) + PanelCoins(story.out));
    }
}

// The arena's goal is kills: the bot keeps fighting (ammunition keeps being offered, the waves
// come for it) until it has them, and says so in kills, never in levels won.
TEST(Autoplay, SurvivalReachesItsKillsAndReportsThem) {
    SaveDir save;
    ASSERT_FALSE(save.Path().empty());
    const BotRun run = Autoplay(app::AutoplayOptions::Goal::Survival, 50, save.Path());
    ASSERT_EQ(run.exit, 0) << run.out << run.err;
    // The last line of the output that starts with `start`, or empty.
    const auto lineOf = [&run](const std::string& start) {
        const std::size_t at = run.out.rfind("\n" + start);
        if (at == std::string::npos) return std::string();
        const std::size_t end = run.out.find('\n', at + 1);
        return run.out.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    };
    const std::string summary = lineOf("summary: ");
    EXPECT_NE(summary.find(" kills of the 50 wanted, "), std::string::npos) << run.out;
    EXPECT_GE(std::atoi(summary.c_str() + 9), 50) << run.out;
    const std::string progress = lineOf("autoplay survival ");
    const std::size_t kills = progress.find(" kills ");
    ASSERT_NE(kills, std::string::npos) << run.out;
    EXPECT_GE(std::atoi(progress.c_str() + kills + 7), 50) << run.out;
    EXPECT_NE(progress.find("/50  t ", kills), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find(" won"), std::string::npos) << run.out;
}

TEST(Autoplay, ReadsTheNumbersALabelShows) {
    const struct {
        const char* text;
        std::vector<int> numbers;
    } cases[] = {
        {"0 / 3", {0, 3}},
        {"12 / 48", {12, 48}},
        {"Health: 65", {65}},
        {"-5 left", {-5}},
        {"Mission 14:\t Use Grenade\nTarget :\t 16 Enemies..", {14, 16}},
        {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(app::autoplay::NumbersIn(c.text), c.numbers) << c.text;
}

// A sweep written again over its page keeps the words above the table and only the table
// changes; a page without a table (or a file not there yet) becomes the table alone.
TEST(SweepPage, KeepsThePrefaceAndReplacesTheTable) {
    const std::string table = "| level | result |\n|---|---|\n| career level 0 | won |\n";
    const std::string old = "| level | result |\n|---|---|\n| career level 0 | lost |\n";
    const struct {
        std::string page;
        std::string written;
    } cases[] = {
        {"", table},
        {"# Notes without a table\n", table},
        {old, table},
        {"# A playthrough\n\nThe last run: all won.\n\n" + old,
         "# A playthrough\n\nThe last run: all won.\n\n" + table},
        {"# A playthrough\n" + old + "| story mission 0 | won |\n", "# A playthrough\n" + table},
    };
    for (const auto& c : cases) EXPECT_EQ(app::SweepPage(c.page, table), c.written) << c.page;
}

}  // namespace
