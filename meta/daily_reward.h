#pragma once

#include <optional>
#include <string_view>

#include "platform/date_time.h"
#include "platform/script.h"

/// The daily reward calendar.
class DailyReward : public platform::Script<DailyReward> {
public:
    static constexpr std::string_view kTypeName = "DailyReward";

    /// First set-up moment and last check moment of the reward calendar.
    static inline std::optional<platform::DateTime> startDate;
    static inline std::optional<platform::DateTime> today;

    /// Back to the values a fresh process starts with.
    static void ResetStatics() {
        startDate.reset();
        today.reset();
    }
};
