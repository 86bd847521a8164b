#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "app/autoplay_brain.h"
#include "platform/base/date_time.h"

namespace app {

/// What `soldier autoplay` is asked to do.
struct AutoplayOptions {
    enum class Goal { Career, Story, Survival, Sweep };
    Goal goal = Goal::Career;
    /// Career levels or story missions to win, or kills to make in the arena.
    int count = 1;
    /// How well the player plays; the sweep's table is the expert's.
    autoplay::Skill skill = autoplay::Skill::Expert;
    /// How the advert network answers the videos the player accepts: "watch", "skip", "nofill".
    std::string ads = "watch";
    std::uint64_t seed = 1;
    std::optional<platform::DateTime> clock;
    /// The save; unset plays on a fresh temporary one.
    std::optional<std::filesystem::path> dataDir;
    /// Simulated seconds per wall second; 0 runs as fast as it can.
    double speed = 0.0;
    /// Progress rewritten in place on one line (a terminal) rather than printed line by line.
    bool inPlace = false;
    /// The sweep's table goes here too, as Markdown, when set.
    std::optional<std::filesystem::path> tableFile;
    /// Plays in the window, drawing every frame (at real speed unless `speed` says otherwise);
    /// closing the window ends the run. `offscreen` draws into one nobody sees.
    bool window = false;
    bool offscreen = false;
    int width = 1280;
    int height = 720;
    /// When set, the game's sounds are mixed from this archive as it plays and the mix is thrown
    /// away: the recordings decode as a listener's would, and what cannot be played is said in
    /// the log, which is then printed. Empty: silent, as headless play always is.
    std::string soundArchive;
};

/// Plays the shipped game headless through the inputs a person uses, until the goal is
/// reached (0), or it cannot be (1, with the reason on `err`).
int RunAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err);

/// The page a sweep writes to `tableFile`: `table` in place of the table `page` (the file as it
/// was) already holds and all below it, so the words written above it stay; just `table` when
/// it holds none.
std::string SweepPage(const std::string& page, const std::string& table);

}  // namespace app
