#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/session.h"
#include "platform/ui/layout.h"

namespace app {

struct WindowedOptions {
    int width = 1280;
    int height = 720;
    /// Draw into a window nobody sees (no display needed).
    bool offscreen = false;
    /// Writes the session's inputs here as a scenario file. A recorded session plays on a fresh
    /// save kept in memory, at fixed steps of 1/60 s on a clock that moves with them, so that
    /// `soldier run FILE` with the clock and seed its first lines give plays it again the same.
    std::filesystem::path recordFile;
    /// The recorded sounds' archive; empty: $SOLDIER_SOUND_ARCHIVE, else where Debian's
    /// ufoai-sound puts it.
    std::string soundArchive;
};

/// Plays the game in a window until it is closed. Returns the process's exit code.
int PlayInWindow(const SessionOptions& session, const WindowedOptions& window);

/// Runs scenario files in an offscreen window and writes NAME.png into `outDir` at each of
/// their `screenshot NAME` commands. Each file runs on a fresh store in a temporary folder.
int Shots(const std::vector<std::string>& files, const SessionOptions& session,
          const WindowedOptions& window, const std::filesystem::path& outDir);

/// Whether play wants the mouse: a level is on (not the splash or the lobby), the game is not
/// paused nor held by a full-screen advert, and `layout` (the interface as last drawn) shows no
/// window over play (a `Panel`).
bool PlayWantsPointer(platform::Engine& engine, const platform::UiLayout& layout);

}  // namespace app
