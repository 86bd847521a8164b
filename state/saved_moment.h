#pragma once

#include <optional>
#include <string_view>

#include "platform/base/date_time.h"

/// The moments the reward waits count from (the calendar's last offer, the level screen's first
/// set-up) are saved as the device clock read them. A clock once set years ahead would leave
/// such a moment far in the future, and every wait from it would hold for years after the clock
/// is put right. A moment later than now by more than this much is not believed; anything
/// closer is kept as it is, so a clock moved back by an hour or a change of time zone does not
/// restart a wait.
inline constexpr platform::TimeSpan kSavedMomentAheadAllowed =
    platform::TimeSpan::FromTicks(platform::TimeSpan::kTicksPerDay);

/// `saved` unless it lies more than kSavedMomentAheadAllowed after `now`; then `now`, with one
/// warning naming `owner` and `key`. The caller writes the moment it uses back to the save, so
/// a moment from the future is put right once and logged once.
platform::DateTime SavedMomentNotAfter(const platform::DateTime& saved, const platform::DateTime& now,
                                       std::string_view owner, std::string_view key);

/// True when `saved` lies more than kSavedMomentAheadAllowed after `now`.
bool SavedMomentFromTheFuture(const platform::DateTime& saved, const platform::DateTime& now);
