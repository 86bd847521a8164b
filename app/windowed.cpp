#include "app/windowed.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <thread>

#include "app/scenario.h"
#include "content/scenes.h"
#include "content/sound_table.h"
#include "platform/base/new_file.h"
#include "platform/ads/ads.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui.h"
#include "platform/view/camera.h"
#include "platform/mixer/advert_sound.h"
#include "platform/mixer/library.h"
#include "platform/mixer/mixer.h"
#include "platform/window/speaker.h"
#include "platform/window/window.h"

namespace app {

bool PlayWantsPointer(platform::Engine& engine, const platform::UiLayout& layout) {
    const std::string& scene = engine.scenes.ActiveScene().Name();
    if (scene == content::kSplash || scene == content::kLobby || engine.time.Paused() ||
        engine.PlayHeld())
        return false;
    // Any window shown over play wants the pointer for its buttons, whatever it did to the
    // clock (a failed level runs on at a crawl behind its panel).
    return std::none_of(layout.Elements().begin(), layout.Elements().end(), [](const platform::UiElement& e) {
        const platform::Panel* panel = e.object->GetComponent<platform::Panel>();
        return panel && panel->Enabled();
    });
}

namespace {

std::string IsoTime(const platform::DateTime& time) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", time.Year(), time.Month(),
                  time.Day(), time.Hour(), time.Minute(), time.Second());
    return text;
}

/// The scenario file a recorded session writes as it goes: each input as its line, with the
/// frames run since the one before. A --record name that is a link is refused, not followed.
class Recording {
public:
    bool Open(const std::filesystem::path& file, const std::string& clock, std::uint64_t seed,
              std::string& error) {
        out_ = platform::OpenNewFile(file, error);
        if (!out_) return false;
        std::fprintf(out_.get(),
                     "# A session recorded with soldier play --record, on a fresh save.\n"
                     "# Play it again headless: soldier run %s --clock %s --seed %llu\n"
                     "ads player\n",
                     file.filename().string().c_str(), clock.c_str(), static_cast<unsigned long long>(seed));
        return Flush();
    }
    void Line(const std::string& line) {
        FlushFrames();
        std::fprintf(out_.get(), "%s\n", line.c_str());
        Flush();
    }
    void Frame() { ++frames_; }
    void Close() {
        FlushFrames();
        Flush();
    }
    bool Good() const { return good_; }

private:
    bool Flush() {
        if (std::fflush(out_.get()) != 0 || std::ferror(out_.get())) good_ = false;
        return good_;
    }
    void FlushFrames() {
        if (frames_ > 0) std::fprintf(out_.get(), "frames %lld\n", frames_);
        frames_ = 0;
    }
    platform::FileHandle out_{nullptr, &std::fclose};
    long long frames_ = 0;
    bool good_ = true;
};

}  // namespace

int PlayInWindow(const SessionOptions& given, const WindowedOptions& windowOptions) {
    SessionOptions options = given;
    Recording recording;
    const bool record = !windowOptions.recordFile.empty();
    if (record) {
        // Whole seconds, so the replay's --clock names the very same moment.
        const platform::DateTime now = platform::SystemClock().Now();
        options.clock = platform::DateTime::FromParts(now.Year(), now.Month(), now.Day(), now.Hour(),
                                                      now.Minute(), now.Second());
        options.manualClock = true;
        options.storeFile.clear();
        std::string error;
        if (!recording.Open(windowOptions.recordFile, IsoTime(*options.clock), options.seed, error)) {
            std::cerr << "soldier: " << error << "\n";
            return 1;
        }
    }
    Session game(options);
    platform::Engine& engine = game.Engine();
    platform::WindowOptions settings;
    settings.width = windowOptions.width;
    settings.height = windowOptions.height;
    settings.offscreen = windowOptions.offscreen;
    platform::GameWindow window(engine, settings);
    if (!window.Ready()) {
        std::cerr << "soldier: cannot open the window: " << window.Error()
                  << "; --headless or --offscreen run without one\n";
        return 1;
    }
    window.wantsPointer = [&engine, &window] { return PlayWantsPointer(engine, window.GetRenderer()->Layout()); };
    // The player watches the adverts and closes them, as on a phone.
    engine.Get<platform::AdNetwork>().Settings().playerCloses = true;
    if (record) {
        window.Input().recorder = [&recording](const std::string& line) { recording.Line(line); };
        std::cout << "Recording to " << windowOptions.recordFile.string() << " (a fresh save, kept in memory)\n";
    } else {
        std::cout << "Save: " << engine.prefs->File().string() << "\n";
    }
    // Sound only for a window someone is at: an offscreen one stays silent (and reads no
    // archive). Recordings are decoded on a thread of their own as the game starts (or when
    // first played, if that comes sooner), and lines spoken as they are first played.
    std::optional<platform::SoundLibrary> library;
    std::optional<platform::Speaker> speaker;
    if (!windowOptions.offscreen) {
        speaker.emplace(engine.log);
        if (speaker->Ready())
        {
            library.emplace(content::GameSounds(), platform::SoundArchivePath(windowOptions.soundArchive), engine.log);
            library->DecodeAhead();
        }
    }
    platform::AudioMixer mixer(engine, library ? &*library : nullptr);
    // Under a full-screen advert the game is silent, as in the background, and the advert plays
    // its own sound.
    platform::AdvertSound advert;
    const auto sound = [&](double seconds) {
        if (!speaker || !speaker->Ready()) return;
        speaker->Queue(engine.PlayHeld() ? advert.Next(seconds) : mixer.Mix(platform::Camera::Main(), seconds));
    };
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    double owed = 0.0;
    constexpr double kStep = 1.0 / 60.0;
    // Each frame draws itself at its Render stage; between frames the window keeps showing the
    // last one, and the loop waits rather than spin on events.
    window.PresentEachFrame();
    const auto rest = [](double seconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    };
    while (window.PumpEvents() && !engine.application.QuitRequested()) {
        const Clock::time_point now = Clock::now();
        // A stall (a dragged window, a debugger) counts as a tenth of a second, no more.
        const double elapsed = std::min(std::chrono::duration<double>(now - last).count(), 0.1);
        last = now;
        if (engine.application.Paused()) {
            owed = 0.0;
            rest(kStep);
        } else if (record) {
            // Fixed steps, as a replay runs them; a slow machine plays slower, never otherwise.
            owed = std::min(owed + elapsed, 4 * kStep);
            if (owed >= kStep) {
                owed -= kStep;
                engine.Frame();
                recording.Frame();
                sound(kStep);
            } else {
                rest(kStep - owed);
            }
        } else {
            engine.Frame(elapsed);
            sound(elapsed);
            // No screen's refresh holds an offscreen window back: unpaced, it would draw as
            // fast as the software renderer goes, on every core, for frames nobody sees.
            if (windowOptions.offscreen) {
                const double spent = std::chrono::duration<double>(Clock::now() - now).count();
                if (spent < kStep) rest(kStep - spent);
            }
        }
    }
    if (record) {
        recording.Close();
        if (!recording.Good()) {
            std::cerr << "soldier: writing " << windowOptions.recordFile.string() << " failed\n";
            return 1;
        }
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
