#include "state/level_manegs.h"

#include "platform/core/engine.h"

void LevelManegs::ResetStatics() {
    Levelindex = 0;
    TotalLevels = 24;
    analyticsOn = false;
}

void LogAnalyticsEvent(std::string_view name) {
    if (!LevelManegs::analyticsOn) return;
    platform::Engine::Current().analytics.LogEvent(name);
}
