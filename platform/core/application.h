#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Log;

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer };

/// The application's own services: quitting, opening addresses, platform facts, frame-rate
/// target, screen sleep and graphics quality levels.
class Application {
public:
    explicit Application(Log& log);

    void Quit();
    bool QuitRequested() const { return quitRequested_; }

    /// Records every request; only http, https and market addresses are handed to the system
    /// opener, so a control can never make the device run something else.
    void OpenURL(std::string_view address);
    const std::vector<std::string>& OpenedAddresses() const { return opened_; }
    /// What hands an address to the system (a window build sets it; headless runs only record).
    void SetSystemOpener(std::function<void(const std::string&)> opener) { opener_ = std::move(opener); }
    static bool IsOpenableAddress(std::string_view address);

    RuntimePlatform platform = RuntimePlatform::Android;
    /// The store identifier of the game (a setting).
    std::string identifier = "com.soldier.warshooter";
    int targetFrameRate = -1;
    /// Seconds before the screen sleeps; -1 never.
    int sleepTimeout = -2;

    const std::vector<std::string>& QualityNames() const { return qualityNames_; }
    int QualityLevel() const { return qualityLevel_; }

    /// Whether the game is in the background (its window lost the focus, the phone went to
    /// another app). A main loop runs no frames while it is, so nothing moves on unseen.
    bool Paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }
    /// Out-of-range levels are refused with an error line and change nothing.
    void SetQualityLevel(int level);

private:
    Log& log_;
    bool quitRequested_ = false;
    std::vector<std::string> opened_;
    std::function<void(const std::string&)> opener_;
    std::vector<std::string> qualityNames_{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    int qualityLevel_ = 3;
    bool paused_ = false;
};

/// Records analytics events by name (and writes a log line for each).
class Analytics {
public:
    explicit Analytics(Log& log) : log_(log) {}
    void LogEvent(std::string_view name);
    const std::vector<std::string>& Events() const { return events_; }

private:
    Log& log_;
    std::vector<std::string> events_;
};

}  // namespace platform
