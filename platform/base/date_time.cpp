/*
 * Turns calendar dates, clock readings and text into counts of 100-ns ticks and back again. Whole
 * days go through std::chrono's calendar, shifted by kDaysTo1970, while the time of day is plain
 * division of the tick count. TimeSpan and DateTime sums run through SaturatingAdd, and
 * DateTime::Add then narrows the result to the calendar's range. Parse and ParseError share
 * ParseText, so a text is refused exactly when there is a reason to report. The clocks at the end
 * build on the same pieces, and ManualClock keeps a fraction of a tick between frames.
 */
#include "platform/base/date_time.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>

namespace platform {

namespace {

constexpr std::int64_t kMaxInt64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinInt64 = std::numeric_limits<std::int64_t>::min();
// Days from 0001-01-01 to 1970-01-01, where std::chrono's calendar counts from.
constexpr std::int64_t kDaysTo1970 = 719'162;

// Room is checked before adding, because signed overflow is undefined behaviour. The checks
// themselves cannot overflow: kMaxInt64 - b is computed for positive b, kMinInt64 - b for negative
// b. With a = kMaxInt64 - 1 and b = 5, a is above kMaxInt64 - 5, so the result is kMaxInt64.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    if (b > 0 && a > kMaxInt64 - b) return kMaxInt64;
    if (b < 0 && a < kMinInt64 - b) return kMinInt64;
    return a + b;
}

// Rounds to the nearest tick; out of range saturates, NaN is no time at all.
TimeSpan SpanFromTicks(double ticks) {
    // NaN must go first: it fails both limit comparisons below and would reach the integer cast,
    // which is undefined for it.
    if (std::isnan(ticks)) return TimeSpan::Zero();
    // 2^63 is exactly representable; every double below it fits in int64 after rounding.
    constexpr double kLimit = 9223372036854775808.0;
    if (ticks >= kLimit) return TimeSpan::MaxValue();
    if (ticks <= -kLimit) return TimeSpan::MinValue();
    return TimeSpan::FromTicks(static_cast<std::int64_t>(std::round(ticks)));
}

// Days since 0001-01-01 for a valid date.
std::int64_t DaysFromCivil(int year, int month, int day) {
    namespace c = std::chrono;
    const c::sys_days days{c::year{year} / c::month{static_cast<unsigned>(month)} /
                           c::day{static_cast<unsigned>(day)}};
    // Dates before 1970 count as negative in chrono; the shift makes 0001-01-01 day 0 and
    // 1970-01-01 day 719,162.
    return days.time_since_epoch().count() + kDaysTo1970;
}

std::chrono::year_month_day CivilFromDays(std::int64_t days) {
    namespace c = std::chrono;
    return c::year_month_day{c::sys_days{c::days{days - kDaysTo1970}}};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Pads with zeros up to `width` but never cuts a longer number: 7 at width 2 gives "07", 123 gives
// "123". The value must not be negative, since its remainders would not map to digits.
void AppendNumber(std::string& out, std::int64_t value, int width) {
    char digits[20];
    int n = 0;
    // Digits come out lowest first and are written back in reverse. The body runs at least once,
    // so 0 still yields one digit; 20 places hold the 19 digits of the largest int64.
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = n; i < width; ++i) out += '0';
    while (n > 0) out += digits[--n];
}

// Reads the fixed-width fields of the text form, keeping the first problem as a reason.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return pos_ == text_.size(); }
    std::size_t Pos() const { return pos_; }
    // The '\0' at the end can also be a real character in the text, so callers that must tell them
    // apart ask AtEnd too.
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    void Fail(std::string reason) {
        if (error_.empty()) error_ = std::move(reason);
    }

    /// Exactly `width` digits, or a failure naming `field`.
    int Digits(int width, std::string_view field) {
        // Once a failure is recorded, Digits, Expect and CheckRange do nothing, which lets
        // ParseText run straight on without testing after each field.
        if (Failed()) return 0;
        int value = 0;
        for (int i = 0; i < width; ++i) {
            if (pos_ >= text_.size() || !IsDigit(text_[pos_])) {
                // pos_ - i is where the field began, not where it broke: "2026-1" reports the
                // month at position 5.
                Fail("expected " + std::to_string(width) + "-digit " + std::string(field) +
                     " at position " + std::to_string(pos_ - i));
                return 0;
            }
            value = value * 10 + (text_[pos_++] - '0');
        }
        return value;
    }

    void Expect(char c, std::string_view after) {
        if (Failed()) return;
        if (Peek() != c || AtEnd()) {
            Fail(std::string("expected '") + c + "' after the " + std::string(after) +
                 " at position " + std::to_string(pos_));
            return;
        }
        ++pos_;
    }

    // Does not look at the end of the text; the caller must know a character is left, or pos_
    // would pass the size and AtEnd would stay false.
    void Skip() { ++pos_; }

    void CheckRange(int value, int min, int max, std::string_view field, int width = 2) {
        if (Failed() || (value >= min && value <= max)) return;
        std::string lo, hi, got;
        AppendNumber(lo, min, width);
        AppendNumber(hi, max, width);
        AppendNumber(got, value, width);
        Fail(std::string(field) + " " + got + " is out of range " + lo + "-" + hi);
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};

std::optional<DateTime> ParseText(std::string_view text, std::string* error) {
    Reader r(text);
    if (text.empty()) r.Fail("empty text");

    const int year = r.Digits(4, "year");
    r.CheckRange(year, 1, 9999, "year", 4);
    r.Expect('-', "year");
    const int month = r.Digits(2, "month");
    r.CheckRange(month, 1, 12, "month");
    r.Expect('-', "month");
    const int day = r.Digits(2, "day");
    // The upper limit depends on year and month, so CheckRange with fixed bounds will not do.
    // 2026-02-30 gives "day 30 does not exist in 2026-02 (it has 28 days)".
    if (!r.Failed() && (day < 1 || day > DateTime::DaysInMonth(year, month))) {
        std::string ym;
        AppendNumber(ym, year, 4);
        ym += '-';
        AppendNumber(ym, month, 2);
        r.Fail("day " + std::to_string(day) + " does not exist in " + ym + " (it has " +
               std::to_string(DateTime::DaysInMonth(year, month)) + " days)");
    }

    int hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    // A text that ends after the date skips this block, and the zeros above make it midnight.
    if (!r.Failed() && !r.AtEnd()) {
        if (r.Peek() != 'T' && r.Peek() != ' ') {
            r.Fail("expected 'T' or ' ' between date and time at position " +
                   std::to_string(r.Pos()));
        }
        // Also runs after the failure just above; that does no harm, since a character is there
        // and the failed reader ignores the reads that follow.
        r.Skip();
        hour = r.Digits(2, "hour");
        r.CheckRange(hour, 0, 23, "hour");
        r.Expect(':', "hour");
        minute = r.Digits(2, "minute");
        r.CheckRange(minute, 0, 59, "minute");
        r.Expect(':', "minute");
        second = r.Digits(2, "second");
        // A leap second (:60) has no tick of its own here; refusing it beats shifting it.
        r.CheckRange(second, 0, 59, "second");
        if (!r.Failed() && r.Peek() == '.' && !r.AtEnd()) {
            r.Skip();
            int digits = 0;
            // Stops at eight digits, one more than allowed: enough to notice a fraction that is
            // too fine, and too few to overflow.
            while (!r.AtEnd() && IsDigit(r.Peek()) && digits < 8) {
                fraction = fraction * 10 + (r.Peek() - '0');
                ++digits;
                r.Skip();
            }
            if (digits == 0) {
                r.Fail("expected fraction digits after '.' at position " +
                       std::to_string(r.Pos()));
            } else if (digits > 7) {
                // An eighth digit is finer than a tick; rounding it would not read back.
                r.Fail("more than 7 fraction digits at position " + std::to_string(r.Pos() - 1));
            }
            // Scales the digits read to ticks: ".25" is 25 after two digits, and five more factors
            // of ten make 2,500,000 ticks, a quarter of a second.
            for (; digits < 7; ++digits) fraction *= 10;
        }
    }
    if (!r.Failed() && !r.AtEnd()) {
        const char c = r.Peek();
        if (c == 'Z' || c == 'z' || c == '+' || c == '-') {
            r.Fail("time zone suffix at position " + std::to_string(r.Pos()) +
                   " (moments are kept in local time)");
        } else {
            r.Fail("unexpected text at position " + std::to_string(r.Pos()));
        }
    }

    if (r.Failed()) {
        if (error != nullptr) *error = r.Error();
        return std::nullopt;
    }
    if (error != nullptr) error->clear();
    // Every field was checked above, so FromParts cannot refuse it.
    return DateTime::FromParts(year, month, day, hour, minute, second)
        ->Add(TimeSpan::FromTicks(fraction));
}

}  // namespace

// ---- TimeSpan ----

TimeSpan TimeSpan::FromDays(double days) { return SpanFromTicks(days * kTicksPerDay); }
TimeSpan TimeSpan::FromHours(double hours) { return SpanFromTicks(hours * kTicksPerHour); }
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return SpanFromTicks(minutes * kTicksPerMinute);
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return SpanFromTicks(seconds * kTicksPerSecond);
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return SpanFromTicks(milliseconds * kTicksPerMillisecond);
}

TimeSpan TimeSpan::operator+(TimeSpan o) const {
    return TimeSpan(SaturatingAdd(ticks_, o.ticks_));
}

TimeSpan TimeSpan::operator-(TimeSpan o) const {
    // -MinValue does not exist in int64; subtracting it means adding past MaxValue.
    if (o.ticks_ == kMinInt64) return ticks_ >= 0 ? MaxValue() : TimeSpan(ticks_ + kMaxInt64 + 1);
    return TimeSpan(SaturatingAdd(ticks_, -o.ticks_));
}

TimeSpan TimeSpan::operator-() const {
    // The range has one more negative value than positive, so MinValue negates to MaxValue, one
    // tick short of its true opposite.
    return ticks_ == kMinInt64 ? MaxValue() : TimeSpan(-ticks_);
}

// ---- DateTime ----

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute,
                                            int second) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        return std::nullopt;
    }
    return DateTime(DaysFromCivil(year, month, day) * TimeSpan::kTicksPerDay +
                    hour * TimeSpan::kTicksPerHour + minute * TimeSpan::kTicksPerMinute +
                    second * TimeSpan::kTicksPerSecond);
}

std::optional<DateTime> DateTime::FromTicks(std::int64_t ticks) {
    // Keeping ticks_ between 0 and kMaxTicks lets the getters divide and take remainders without
    // handling negative values.
    if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
    return DateTime(ticks);
}

bool DateTime::IsLeapYear(int year) { return std::chrono::year{year}.is_leap(); }

int DateTime::DaysInMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    namespace c = std::chrono;
    const c::year_month_day_last last{c::year{year},
                                      c::month_day_last{c::month{static_cast<unsigned>(month)}}};
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

int DateTime::Year() const {
    return static_cast<int>(CivilFromDays(ticks_ / TimeSpan::kTicksPerDay).year());
}

int DateTime::Month() const {
    return static_cast<int>(
        static_cast<unsigned>(CivilFromDays(ticks_ / TimeSpan::kTicksPerDay).month()));
}

int DateTime::Day() const {
    return static_cast<int>(
        static_cast<unsigned>(CivilFromDays(ticks_ / TimeSpan::kTicksPerDay).day()));
}

int DateTime::DayOfYear() const {
    const std::int64_t days = ticks_ / TimeSpan::kTicksPerDay;
    // January 1 is zero days from itself, hence the 1 added; December 31 of a leap year gives 366.
    return static_cast<int>(days - DaysFromCivil(Year(), 1, 1)) + 1;
}

DayOfWeek DateTime::WeekDay() const {
    namespace c = std::chrono;
    const c::sys_days days{c::days{ticks_ / TimeSpan::kTicksPerDay - kDaysTo1970}};
    // c_encoding numbers the days from Sunday as 0, the same order as DayOfWeek; reordering that
    // enum would break this cast.
    return static_cast<DayOfWeek>(c::weekday{days}.c_encoding());
}

DateTime DateTime::Add(TimeSpan span) const {
    // Saturating first keeps a huge span from wrapping, so the range checks below see it on the
    // correct side.
    const std::int64_t t = SaturatingAdd(ticks_, span.Ticks());
    if (t < 0) return MinValue();
    if (t > kMaxTicks) return MaxValue();
    return DateTime(t);
}

std::string DateTime::ToText() const {
    const auto ymd = CivilFromDays(ticks_ / TimeSpan::kTicksPerDay);
    std::string out;
    out.reserve(27);
    AppendNumber(out, static_cast<int>(ymd.year()), 4);
    out += '-';
    AppendNumber(out, static_cast<unsigned>(ymd.month()), 2);
    out += '-';
    AppendNumber(out, static_cast<unsigned>(ymd.day()), 2);
    out += 'T';
    AppendNumber(out, Hour(), 2);
    out += ':';
    AppendNumber(out, Minute(), 2);
    out += ':';
    AppendNumber(out, Second(), 2);
    const std::int64_t fraction = ticks_ % TimeSpan::kTicksPerSecond;
    // Zeros in front are kept because Parse reads the digits as a decimal fraction: one tick must
    // be written ".0000001", not ".1".
    if (fraction != 0) {
        out += '.';
        AppendNumber(out, fraction, 7);
    }
    return out;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) { return ParseText(text, nullptr); }

std::string DateTime::ParseError(std::string_view text) {
    std::string error;
    ParseText(text, &error);
    return error;
}

// ---- ParseDuration ----

std::optional<TimeSpan> ParseDuration(std::string_view text) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Whole part as an integer, so "+36h" is exact however large; only the fraction
    // goes through double, and it is rounded to the nearest tick.
    std::int64_t whole = 0;
    const std::size_t wholeStart = pos;
    while (pos < text.size() && IsDigit(text[pos])) {
        const int d = text[pos] - '0';
        // Tests whether whole * 10 + d would pass kMaxInt64 before computing it.
        if (whole > (kMaxInt64 - d) / 10) return std::nullopt;
        whole = whole * 10 + d;
        ++pos;
    }
    // A digit is required before the point, so ".5h" and a lone sign are refused.
    if (pos == wholeStart) return std::nullopt;
    double fraction = 0.0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        const std::size_t fractionStart = pos;
        double scale = 0.1;
        while (pos < text.size() && IsDigit(text[pos])) {
            fraction += (text[pos] - '0') * scale;
            scale *= 0.1;
            ++pos;
        }
        if (pos == fractionStart) return std::nullopt;
    }
    // Also guarantees that text[pos] below exists.
    if (pos + 1 != text.size()) return std::nullopt;  // exactly one unit letter must follow
    std::int64_t unit = 0;
    switch (text[pos]) {
        case 'd': unit = TimeSpan::kTicksPerDay; break;
        case 'h': unit = TimeSpan::kTicksPerHour; break;
        case 'm': unit = TimeSpan::kTicksPerMinute; break;
        case 's': unit = TimeSpan::kTicksPerSecond; break;
        default: return std::nullopt;
    }
    if (whole > kMaxInt64 / unit) return std::nullopt;
    const std::int64_t wholeTicks = whole * unit;
    // For "1.5h" the whole part is 36,000,000,000 ticks and this adds 18,000,000,000. The sum is
    // checked before it is made.
    const auto fractionTicks = static_cast<std::int64_t>(std::round(fraction * unit));
    if (wholeTicks > kMaxInt64 - fractionTicks) return std::nullopt;
    const std::int64_t ticks = wholeTicks + fractionTicks;
    // The magnitude is at most kMaxInt64, so negating it cannot overflow.
    return TimeSpan::FromTicks(negative ? -ticks : ticks);
}

// ---- Clocks ----

DateTime SystemClock::Now() const {
    namespace c = std::chrono;
    const auto now = c::system_clock::now();
    // Rounding down, not toward zero, keeps subSecond from going negative before 1970: -0.3 s
    // becomes -1 s plus 0.7 s.
    const auto seconds = c::floor<c::seconds>(now);
    const auto subSecond =
        c::duration_cast<c::duration<std::int64_t, std::ratio<1, 10'000'000>>>(now - seconds);
    const std::time_t t = static_cast<std::time_t>(seconds.time_since_epoch().count());

    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        // No zone information: UTC is the best guess left, and better than no clock at all.
        return DateTime::MinValue()
            .AddDays(static_cast<double>(kDaysTo1970))
            .Add(TimeSpan::FromTicks(SaturatingAdd(
                static_cast<std::int64_t>(t) * TimeSpan::kTicksPerSecond, subSecond.count())));
    }
    // tm_sec reaches 60 during a leap second; that second is folded into :59.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    const int year = local.tm_year + 1900;
    const auto moment = DateTime::FromParts(year, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                            local.tm_min, second);
    // With the second folded, the year is what can fall outside the range, so its side picks the
    // end to return.
    if (!moment) return year < 1 ? DateTime::MinValue() : DateTime::MaxValue();
    return moment->Add(TimeSpan::FromTicks(subSecond.count()));
}

void ManualClock::AdvanceFrame(double seconds) {
    // An infinite frame would leave NaN in carriedTicks_ and spoil every later frame until Set.
    if (!std::isfinite(seconds)) return;
    const double total = seconds * TimeSpan::kTicksPerSecond + carriedTicks_;
    // Floor keeps the carry in [0, 1) for negative frames too. A 1/60 s frame is about 166,666.67
    // ticks: the first moves 166,666 and carries 0.67, the second moves 166,667 and carries 0.33.
    const double whole = std::floor(total);
    carriedTicks_ = total - whole;
    now_ += SpanFromTicks(whole);
}

}  // namespace platform
