/*
 * Stores each diagnostic line in the order written, so Contains and ErrorCount can scan them until
 * Clear, and copies lines to stderr when echo is on.
 */
#include "platform/base/log.h"

#include <iostream>

namespace platform {

void Log::Write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
    // The level limits the echo alone; quieter lines are still stored above.
    if (echo_ && level >= echoLevel_) {
        std::cerr << '[' << LevelName(level) << "] " << text << '\n';
    }
}

bool Log::Contains(std::string_view part) const {
    for (const Line& line : lines_) {
        if (line.text.find(part) != std::string::npos) return true;
    }
    return false;
}

std::size_t Log::ErrorCount() const {
    std::size_t n = 0;
    for (const Line& line : lines_) n += line.level == LogLevel::Error ? 1 : 0;
    return n;
}

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

}  // namespace platform
