/*
 * Takes the game's requests to the application and filters them: a quit is only noted as a flag,
 * an address has to pass a scheme check before the opener gets it, and a quality level has to
 * index the list of names. Refusals are logged as errors.
 */
#include "platform/core/application.h"

#include <cctype>

#include "platform/base/log.h"

namespace platform {

Application::Application(Log& log) : log_(log) {}

void Application::Quit() {
    if (!quitRequested_) log_.Info("Application quit requested");
    quitRequested_ = true;
}

bool Application::IsOpenableAddress(std::string_view address) {
    const auto colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string scheme;
    for (char c : address.substr(0, colon)) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme == "http" || scheme == "https") {
        return address.substr(colon).starts_with("://") && address.size() > colon + 3;
    }
    return scheme == "market" && address.size() > colon + 1;
}

void Application::OpenURL(std::string_view address) {
    // Recorded before the check, so the list holds refused addresses too.
    opened_.emplace_back(address);
    if (!IsOpenableAddress(address)) {
        log_.Error("Refused to open address \"" + std::string(address) +
                   "\": only http, https and market addresses are opened");
        return;
    }
    log_.Info("Open address: " + std::string(address));
    if (opener_) opener_(std::string(address));
}

void Application::SetQualityLevel(int level) {
    if (level < 0 || level >= static_cast<int>(qualityNames_.size())) {
        log_.Error("Quality level " + std::to_string(level) + " does not exist (0 ... " +
                   std::to_string(qualityNames_.size() - 1) + ")");
        return;
    }
    qualityLevel_ = level;
}

void Analytics::LogEvent(std::string_view name) {
    events_.emplace_back(name);
    log_.Info("Analytics event: " + std::string(name));
}

}  // namespace platform
