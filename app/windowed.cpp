#include "app/windowed.h"

#include <chrono>
#include <iostream>

#include "app/scenario.h"
#include "content/scenes.h"
#include "platform/window/window.h"

namespace app {

bool PlayWantsPointer(platform::Engine& engine) {
    const std::string& scene = engine.scenes.ActiveScene().Name();
    return scene != content::kSplash && scene != content::kLobby && engine.time.TimeScale() > 0.0f;
}

int PlayInWindow(const SessionOptions& options, const WindowedOptions& windowOptions) {
    Session game(options);
    platform::Engine& engine = game.Engine();
    platform::WindowOptions settings;
    settings.width = windowOptions.width;
    settings.height = windowOptions.height;
    settings.offscreen = windowOptions.offscreen;
    platform::GameWindow window(engine, settings);
    if (!window.Ready()) {
        std::cerr << "soldier: cannot open the window: " << window.Error()
                  << "\n(soldier play --headless runs without one)\n";
        return 1;
    }
    window.wantsPointer = [&engine] { return PlayWantsPointer(engine); };
    std::cout << "Save: " << engine.prefs->File().string() << "\n";
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    while (window.PumpEvents() && !engine.application.QuitRequested()) {
        const Clock::time_point now = Clock::now();
        // A stall (a dragged window, a debugger) counts as a tenth of a second, no more.
        const double elapsed = std::min(std::chrono::duration<double>(now - last).count(), 0.1);
        last = now;
        if (!engine.application.Paused()) engine.Frame(elapsed);
        window.Present();
    }
    // Every write to the save is committed when made: closing loses nothing.
    return 0;
}

int Shots(const std::vector<std::string>& files, const SessionOptions& options,
          const WindowedOptions& windowOptions, const std::filesystem::path& outDir) {
    std::error_code made;
    std::filesystem::create_directories(outDir, made);
    if (made) {
        std::cerr << "soldier: cannot make " << outDir.string() << ": " << made.message() << "\n";
        return 1;
    }
    bool allPassed = true;
    for (const std::string& file : files) {
        Session game(options);
        platform::WindowOptions settings;
        settings.width = windowOptions.width;
        settings.height = windowOptions.height;
        settings.offscreen = true;
        settings.vsync = false;
        platform::GameWindow window(game.Engine(), settings);
        if (!window.Ready()) {
            std::cerr << "soldier: cannot open an offscreen window: " << window.Error() << "\n";
            return 1;
        }
        ScenarioRunner runner(game, std::cout, std::cerr);
        runner.screenshotTaker = [&](const std::string& name) -> std::string {
            const std::filesystem::path png = outDir / (name + ".png");
            std::string error;
            if (!window.Screenshot(png, error)) return "error: " + error;
            std::cout << "wrote " << png.string() << "\n";
            return {};
        };
        if (!runner.RunFile(file)) {
            allPassed = false;
            std::cerr << "FAIL " << file << "\n";
        }
    }
    return allPassed ? 0 : 1;
}

}  // namespace app
