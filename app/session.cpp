#include "app/session.h"

#include <cstdlib>

#include "app/process_state.h"
#include "content/scenes.h"
#include "mission/kit_rules.h"

namespace app {

Session::Session(const SessionOptions& options) {
    ResetProcessState();
    platform::EngineConfig config;
    config.storeFile = options.storeFile;
    config.seed = options.seed;
    config.echoLog = options.echoLog;
    if (options.clock) {
        config.clockStart = options.clock;
    } else if (options.manualClock) {
        config.clockStart = platform::SystemClock().Now();
    }
    engine_ = std::make_unique<platform::Engine>(config);
    // The game's rules for who counts a death, enemy toughness and damage by level, and the
    // control names and layers the kits read.
    kit_rules::Install(*engine_);
    engine_->scenes.SetBuildList(content::BuildList());
    engine_->scenes.LoadScene(0);
    engine_->scenes.ApplyPendingSwitch();
}

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "soldier";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "soldier";
    }
    return std::filesystem::current_path() / "soldier-data";
}

}  // namespace app
