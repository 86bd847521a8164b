#pragma once

#include <optional>
#include <string_view>

#include "platform/date_time.h"
#include "platform/script.h"

/// The career level screen.
class LevelSelection : public platform::Script<LevelSelection> {
public:
    static constexpr std::string_view kTypeName = "LevelSelection";

    /// The live controller of the loaded scene, set when its object is created.
    static inline platform::Handle<LevelSelection> instance;
    /// First set-up moment and last check moment of the chapter calendar.
    static inline std::optional<platform::DateTime> startDate;
    static inline std::optional<platform::DateTime> today;

    /// Back to the values a fresh process starts with.
    static void ResetStatics() {
        startDate.reset();
        today.reset();
        instance.Reset();
    }

    void Awake() override { instance = this; }
};
