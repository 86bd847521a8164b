#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info, Warning, Error };

/// The diagnostic log: lines for developers, never shown to the player.
/// Every line is kept for the run (scenarios assert on it); echoing to stderr is optional.
class Log {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    const std::vector<Line>& Lines() const { return lines_; }
    /// True when any line written so far contains `part`.
    bool Contains(std::string_view part) const;
    std::size_t ErrorCount() const;
    void Clear() { lines_.clear(); }

    /// Echo lines to stderr as they are written (the app turns it on; tests keep it off).
    void SetEcho(bool echo) { echo_ = echo; }
    /// Lowest level echoed.
    void SetEchoLevel(LogLevel level) { echoLevel_ = level; }

    static std::string_view LevelName(LogLevel level);

private:
    std::vector<Line> lines_;
    bool echo_ = false;
    LogLevel echoLevel_ = LogLevel::Info;
};

}  // namespace platform
