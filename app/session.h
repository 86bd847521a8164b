#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/base/date_time.h"
#include "platform/core/engine.h"

namespace app {

struct SessionOptions {
    /// The saved store's file; empty keeps it in memory (nothing written anywhere).
    std::filesystem::path storeFile;
    std::uint64_t seed = 1;
    /// The device clock at start; unset uses the machine's clock.
    std::optional<platform::DateTime> clock;
    /// A clock that moves only with the frames (and `clock` commands), for scripted runs.
    bool manualClock = false;
    bool echoLog = false;
};

/// One run of the game as the app starts it: a fresh engine with the shipped build list,
/// process-wide values at their start values and the splash loaded, no frame run yet.
class Session {
public:
    explicit Session(const SessionOptions& options);
    platform::Engine& Engine() { return *engine_; }

private:
    std::unique_ptr<platform::Engine> engine_;
};

/// The player's data folder: $XDG_DATA_HOME/soldier, else ~/.local/share/soldier.
std::filesystem::path DefaultDataDir();
inline constexpr const char* kStoreFileName = "prefs.db";

}  // namespace app
