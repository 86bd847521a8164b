#pragma once

#include <compare>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

// Calendar moments for reward calendars and daily offers. Saved moments are compared with
// now, so everything here counts whole 100-ns ticks in int64 (no float drift), arithmetic
// saturates instead of overflowing, and reading text either gives the exact moment or
// nothing: a damaged save must never turn into a wrong date that skips or repeats a reward.

namespace platform {

/// A signed duration in 100-ns ticks. Arithmetic saturates at MinValue / MaxValue.
class TimeSpan {
public:
    static constexpr std::int64_t kTicksPerMillisecond = 10'000;
    static constexpr std::int64_t kTicksPerSecond = 1000 * kTicksPerMillisecond;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr std::int64_t kTicksPerDay = 24 * kTicksPerHour;

    constexpr TimeSpan() = default;
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    // The From* helpers round to the nearest tick, so FromSeconds(0.1) is exactly 1,000,000
    // ticks; values past the range saturate and NaN gives Zero.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);
    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan MinValue() {
        return TimeSpan(std::numeric_limits<std::int64_t>::min());
    }
    static constexpr TimeSpan MaxValue() {
        return TimeSpan(std::numeric_limits<std::int64_t>::max());
    }

    constexpr std::int64_t Ticks() const { return ticks_; }
    double TotalDays() const { return static_cast<double>(ticks_) / kTicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / kTicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / kTicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }
    double TotalMilliseconds() const {
        return static_cast<double>(ticks_) / kTicksPerMillisecond;
    }
    // Components truncate toward zero and carry the sign: -36 h is Days() -1, Hours() -12.
    constexpr int Days() const { return static_cast<int>(ticks_ / kTicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }
    constexpr int Milliseconds() const {
        return static_cast<int>(ticks_ / kTicksPerMillisecond % 1000);
    }

    TimeSpan operator+(TimeSpan o) const;
    TimeSpan operator-(TimeSpan o) const;
    TimeSpan operator-() const;
    TimeSpan& operator+=(TimeSpan o) { return *this = *this + o; }
    TimeSpan& operator-=(TimeSpan o) { return *this = *this - o; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    std::int64_t ticks_ = 0;
};

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

/// A local calendar moment: 100-ns ticks since 0001-01-01 00:00:00 on the proleptic
/// Gregorian calendar, from MinValue (0001-01-01) to MaxValue (9999-12-31 23:59:59.9999999).
/// Arithmetic that would leave that range clamps to its ends, so a reward timer pushed
/// far out waits "forever" rather than wrapping into the past.
class DateTime {
public:
    /// MinValue.
    constexpr DateTime() = default;
    /// Nullopt for a day that does not exist (2026-02-30) or a part out of range.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0,
                                             int minute = 0, int second = 0);
    /// Nullopt outside [MinValue, MaxValue].
    static std::optional<DateTime> FromTicks(std::int64_t ticks);
    static constexpr DateTime MinValue() { return DateTime(0); }
    static constexpr DateTime MaxValue() { return DateTime(kMaxTicks); }

    static bool IsLeapYear(int year);
    /// 0 for a month outside 1..12.
    static int DaysInMonth(int year, int month);

    constexpr std::int64_t Ticks() const { return ticks_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(TicksOfDay() / TimeSpan::kTicksPerHour); }
    int Minute() const {
        return static_cast<int>(TicksOfDay() / TimeSpan::kTicksPerMinute % 60);
    }
    int Second() const {
        return static_cast<int>(TicksOfDay() / TimeSpan::kTicksPerSecond % 60);
    }
    /// 1..366.
    int DayOfYear() const;
    DayOfWeek WeekDay() const;
    /// Midnight at the start of the same day.
    DateTime Date() const { return DateTime(ticks_ - TicksOfDay()); }
    TimeSpan TimeOfDay() const { return TimeSpan::FromTicks(TicksOfDay()); }

    // Add* round to the nearest tick and clamp to [MinValue, MaxValue]; NaN adds nothing.
    DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }
    DateTime AddHours(double hours) const { return Add(TimeSpan::FromHours(hours)); }
    DateTime AddMinutes(double minutes) const { return Add(TimeSpan::FromMinutes(minutes)); }
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    DateTime Add(TimeSpan span) const;

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = Add(-span); }
    /// Always exact: the difference of any two moments fits a TimeSpan.
    TimeSpan operator-(DateTime o) const { return TimeSpan::FromTicks(ticks_ - o.ticks_); }
    constexpr auto operator<=>(const DateTime&) const = default;

    /// "YYYY-MM-DDTHH:MM:SS", plus ".fffffff" (always seven digits) when the moment has
    /// sub-second ticks. Parse reads every such text back to the same tick.
    std::string ToText() const;
    /// Reads "YYYY-MM-DDTHH:MM:SS[.f...]" (one to seven fraction digits), the same with a
    /// space instead of 'T', or a date alone "YYYY-MM-DD" (midnight). Anything else — empty
    /// text, a day that does not exist, hour 24, a zone suffix, surrounding spaces, trailing
    /// text — gives nullopt. Never throws.
    static std::optional<DateTime> Parse(std::string_view text);
    /// Why Parse rejects `text`, as one line for the log; empty when Parse accepts it.
    static std::string ParseError(std::string_view text);

private:
    static constexpr std::int64_t kDaysTo10000 = 3'652'059;
    static constexpr std::int64_t kMaxTicks = kDaysTo10000 * TimeSpan::kTicksPerDay - 1;

    constexpr explicit DateTime(std::int64_t ticks) : ticks_(ticks) {}
    constexpr std::int64_t TicksOfDay() const { return ticks_ % TimeSpan::kTicksPerDay; }

    std::int64_t ticks_ = 0;
};

/// Parses a relative duration for scripted test commands: an optional sign, a number with
/// an optional fraction, and one unit — d, h, m or s ("+24h", "-1h", "+1.5h", "90m", "30s").
/// Nullopt for anything else, including a missing unit, spaces, exponents, or a value too
/// large for a TimeSpan.
std::optional<TimeSpan> ParseDuration(std::string_view text);

/// The device clock. Game code asks this instead of the machine, so tests and scripted runs
/// can put the game on any day.
class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime Now() const = 0;
};

/// The machine's local wall-clock time. It can jump when the player changes the device
/// clock or time zone; callers that grant rewards must cope with now moving backwards.
class SystemClock : public Clock {
public:
    DateTime Now() const override;
};

/// A clock that moves only when told. The engine can call AdvanceFrame with each frame's
/// time so a headless run's clock moves with its frames.
class ManualClock : public Clock {
public:
    explicit ManualClock(DateTime start) : now_(start) {}

    DateTime Now() const override { return now_; }
    void Set(DateTime now) {
        now_ = now;
        carriedTicks_ = 0.0;
    }
    /// Moves by `span`, clamped to [MinValue, MaxValue]; negative spans move back.
    void Advance(TimeSpan span) { now_ += span; }
    /// Moves by one frame of `seconds`. The fraction of a tick left over is carried to the
    /// next frame, so an hour of 1/60 s frames ends one hour later, not drifted by rounding.
    /// Non-finite frame times are ignored.
    void AdvanceFrame(double seconds);

private:
    DateTime now_;
    double carriedTicks_ = 0.0;  // in [0, 1)
};

}  // namespace platform
