/*
 * Checks a calendar type that counts ticks from 0001-01-01, the signed spans between its values, a
 * parser for short durations and two clocks. Expectations often compare raw ticks, so an error of
 * one tick shows up. Functions that may refuse their input return an optional, which is compared
 * directly with a value or nullopt, while arithmetic clamps at the ends of the range instead of
 * failing. The zone test changes TZ for the process, so its fixture saves the old setting first
 * and restores it afterwards.
 */
#include "platform/base/date_time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Readable failure messages; static so no other test file's printers can clash.
static void PrintTo(const DateTime& d, std::ostream* os) { *os << d.ToText(); }
static void PrintTo(const TimeSpan& s, std::ostream* os) { *os << s.Ticks() << " ticks"; }

namespace {

DateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    // value() throws when the parts name no real moment, so a mistyped date in a test fails it
    // instead of comparing against something wrong.
    return DateTime::FromParts(year, month, day, hour, minute, second).value();
}

TEST(DateTimeTest, KnownMoments) {
    // The Unix epoch in ticks since 0001-01-01 is a widely published constant.
    EXPECT_EQ(At(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
    EXPECT_EQ(At(2000, 1, 1).WeekDay(), DayOfWeek::Saturday);
    EXPECT_EQ(At(2024, 2, 29).WeekDay(), DayOfWeek::Thursday);
    EXPECT_EQ(DateTime::MinValue().WeekDay(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime::MinValue().ToText(), "0001-01-01T00:00:00");
    EXPECT_EQ(DateTime::MaxValue().ToText(), "9999-12-31T23:59:59.9999999");

    // A quarter of a second is 2,500,000 ticks at ten million per second, which is why the text
    // below ends in seven digits, .2500000, while Second() still reads 59.
    const DateTime d = At(2024, 3, 1, 13, 45, 59).AddSeconds(0.25);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 3);
    EXPECT_EQ(d.Day(), 1);
    EXPECT_EQ(d.Hour(), 13);
    EXPECT_EQ(d.Minute(), 45);
    EXPECT_EQ(d.Second(), 59);
    EXPECT_EQ(d.DayOfYear(), 61);
    EXPECT_EQ(d.Date(), At(2024, 3, 1));
    EXPECT_EQ(d.ToText(), "2024-03-01T13:45:59.2500000");
    EXPECT_EQ(At(2024, 12, 31).DayOfYear(), 366);
    EXPECT_EQ(At(2023, 12, 31).DayOfYear(), 365);
}

TEST(DateTimeTest, TextReadsBackEveryMoment) {
    // A fixed seed draws the same numbers on each run with the same standard library, so a failing
    // moment can be reproduced.
    std::mt19937_64 random(20260314);
    std::uniform_int_distribution<std::int64_t> anyTick(0, DateTime::MaxValue().Ticks());
    std::uniform_int_distribution<std::int64_t> tickOfDay(0, TimeSpan::kTicksPerDay - 1);
    std::vector<DateTime> moments = {DateTime::MinValue(), DateTime::MaxValue(),
                                     DateTime::MinValue().Add(TimeSpan::FromTicks(1))};
    for (int i = 0; i < 20000; ++i) {
        std::int64_t t = anyTick(random);
        if (i % 3 == 0) t -= t % TimeSpan::kTicksPerSecond;      // whole seconds: no fraction
        // The remainder minus one is subtracted: a remainder of 7 takes 6 off and leaves 1, and a
        // remainder of 0 adds 1. This makes the smallest fraction, 0.0000001, whose leading zeros
        // must survive.
        if (i % 3 == 1) t -= t % TimeSpan::kTicksPerSecond - 1;  // one tick past a second
        moments.push_back(DateTime::FromTicks(t).value());
    }
    for (int year = 1; year <= 9999; year += 1 + static_cast<int>(random() % 7)) {
        // Skipping common years is required, because At throws for a February 29 that does not
        // exist.
        if (!DateTime::IsLeapYear(year)) continue;
        moments.push_back(At(year, 2, 29).Add(TimeSpan::FromTicks(tickOfDay(random))));
    }

    for (const DateTime& d : moments) {
        const std::string text = d.ToText();
        // Parse returns an optional, and an empty one is unequal to any DateTime, so a refused
        // text fails here too.
        ASSERT_EQ(DateTime::Parse(text), d) << text;
        const bool subSecond = d.Ticks() % TimeSpan::kTicksPerSecond != 0;
        // 19 characters cover date, separator and time; a fraction adds the point and seven
        // digits, giving 27.
        ASSERT_EQ(text.size(), subSecond ? 27u : 19u) << text;
        std::string spaced = text;
        spaced[10] = ' ';
        ASSERT_EQ(DateTime::Parse(spaced), d) << spaced;
        // The calendar fields and the tick count must describe the same moment.
        const DateTime fromParts =
            At(d.Year(), d.Month(), d.Day(), d.Hour(), d.Minute(), d.Second())
                .Add(TimeSpan::FromTicks(d.Ticks() % TimeSpan::kTicksPerSecond));
        ASSERT_EQ(fromParts, d) << text;
    }
}

TEST(DateTimeTest, ParseAcceptsTheThreeForms) {
    struct Case {
        const char* text;
        DateTime expected;
    };
    const Case cases[] = {
        {"2026-03-14T08:30:00", At(2026, 3, 14, 8, 30)},
        {"2026-03-14 08:30:00", At(2026, 3, 14, 8, 30)},
        {"2026-03-14", At(2026, 3, 14)},
        {"2024-02-29T23:59:59.5", At(2024, 2, 29, 23, 59, 59).AddSeconds(0.5)},
        {"2024-02-29T23:59:59.0000001", At(2024, 2, 29, 23, 59, 59).Add(TimeSpan::FromTicks(1))},
        {"0001-01-01", DateTime::MinValue()},
        {"9999-12-31T23:59:59.9999999", DateTime::MaxValue()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTime::Parse(c.text), c.expected) << c.text;
        EXPECT_EQ(DateTime::ParseError(c.text), "") << c.text;
    }
}

TEST(DateTimeTest, ParseRejectsDamagedTextWithAReason) {
    struct Case {
        // A string_view carries its length, which lets one row hold a zero character inside the
        // text. A plain C string would end there and read as the valid date 2026-01-01.
        std::string_view text;
        const char* reason;  // part of the logged explanation
    };
    const Case cases[] = {
        {"", "empty"},
        {"garbage", "year"},
        {"2026-02-30", "day 30"},
        {"2023-02-29", "day 29"},
        {"1900-02-29", "day 29"},  // centuries are not leap years unless divisible by 400
        {"2026-13-01", "month 13"},
        {"2026-00-10", "month 00"},
        {"2026-01-00", "day 0"},
        {"0000-01-01", "year 0000"},
        {"2026-01-01T25:00:00", "hour 25"},
        {"2026-01-01T24:00:00", "hour 24"},
        {"2026-01-01T12:60:00", "minute 60"},
        {"2026-01-01T12:00:60", "second 60"},
        {"2026-01-01T12:00", "':' after the minute"},
        {"2026-01-01T", "hour"},
        {"2026-01-01T1a:00:00", "hour"},
        {"2026-01-01x", "'T' or ' '"},
        {"2026-01-01t12:00:00", "'T' or ' '"},
        {std::string_view("2026-01-01\0", 11), "'T' or ' '"},
        {"2026-01-01T12:00:00Z", "time zone"},
        {"2026-01-01T12:00:00+02:00", "time zone"},
        {"2026-01-01T12:00:00 ", "unexpected text"},
        {"2026-01-01T12:00:00.5x", "unexpected text"},
        {" 2026-01-01", "year"},
        {"-2026-01-01", "year"},
        {"26-01-01", "year"},
        {"2026-1-1", "month"},
        {"2026/01/01", "'-'"},
        {"2026-01-01T12:00:00.", "fraction"},
        {"2026-01-01T12:00:00.12345678", "7 fraction"},
    };
    for (const Case& c : cases) {
        const std::string shown(c.text);
        EXPECT_EQ(DateTime::Parse(c.text), std::nullopt) << shown;
        const std::string error = DateTime::ParseError(c.text);
        // Looks for a fragment, not the whole message, so wording can change as long as the
        // offending part is still named, such as month 13 for 2026-13-01.
        EXPECT_NE(error.find(c.reason), std::string::npos) << shown << " -> " << error;
    }
}

TEST(DateTimeTest, DayArithmeticCrossesMonthYearAndLeapBoundaries) {
    struct Case {
        DateTime start;
        double days;
        DateTime expected;
    };
    // From 2024-01-31, one day reaches February 1, 28 more reach February 29, and the thirtieth
    // lands on March 1. Going back 365 days from 2025-01-01 stops at January 2, because 2024 has
    // 366 days.
    const Case cases[] = {
        {At(2024, 2, 28), 1, At(2024, 2, 29)},   {At(2023, 2, 28), 1, At(2023, 3, 1)},
        {At(2000, 2, 28), 1, At(2000, 2, 29)},   {At(2100, 2, 28), 1, At(2100, 3, 1)},
        {At(2024, 3, 1), -1, At(2024, 2, 29)},   {At(2024, 12, 31), 1, At(2025, 1, 1)},
        {At(2024, 1, 31), 30, At(2024, 3, 1)},   {At(2024, 1, 1), 366, At(2025, 1, 1)},
        {At(2025, 1, 1), -365, At(2024, 1, 2)},  {At(2024, 6, 1, 18), 0.5, At(2024, 6, 2, 6)},
        {At(9999, 12, 30), 1, At(9999, 12, 31)}, {At(1, 1, 2), -1, DateTime::MinValue()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.start.AddDays(c.days), c.expected) << c.start.ToText() << " + " << c.days;
    }
    EXPECT_EQ(At(2024, 12, 31, 23).AddHours(2), At(2025, 1, 1, 1));
    EXPECT_EQ(At(2024, 3, 1, 0, 30).AddMinutes(-90), At(2024, 2, 29, 23));
    EXPECT_EQ(At(2024, 3, 1).AddSeconds(0.1).Ticks() - At(2024, 3, 1).Ticks(), 1'000'000);
    EXPECT_EQ((At(2025, 1, 1) - At(2024, 1, 1)).TotalDays(), 366.0);
    EXPECT_EQ(At(2026, 5, 5, 12) - At(2026, 5, 6), TimeSpan::FromHours(-12));
    EXPECT_EQ(DateTime::FromParts(2026, 2, 29), std::nullopt);
    // Out-of-range parts are refused, not carried over: -1 seconds does not become the last second
    // of the previous day.
    EXPECT_EQ(DateTime::FromParts(2026, 1, 1, 0, 0, -1), std::nullopt);
}

TEST(DateTimeTest, ArithmeticClampsAtTheEndsOfTheCalendar) {
    const DateTime mid = At(2026, 1, 1);
    EXPECT_EQ(DateTime::MaxValue().AddDays(1), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue().AddSeconds(-1), DateTime::MinValue());
    // 1e300 days is far beyond a 64-bit tick count, and C++ leaves the conversion of such a double
    // to an integer undefined, so the amount must be limited before it is converted.
    EXPECT_EQ(mid.AddDays(1e300), DateTime::MaxValue());
    EXPECT_EQ(mid.AddDays(-std::numeric_limits<double>::infinity()), DateTime::MinValue());
    // NaN has no direction to clamp towards, so it counts as moving by nothing.
    EXPECT_EQ(mid.AddDays(std::nan("")), mid);
    EXPECT_EQ(DateTime::MaxValue() + TimeSpan::MaxValue(), DateTime::MaxValue());
    EXPECT_EQ(DateTime::MinValue() - TimeSpan::MaxValue(), DateTime::MinValue());
    EXPECT_EQ(DateTime::MinValue() - TimeSpan::MinValue(), DateTime::MaxValue());
    EXPECT_EQ((DateTime::MaxValue() - DateTime::MinValue()).Ticks(), DateTime::MaxValue().Ticks());
    EXPECT_EQ(DateTime::FromTicks(-1), std::nullopt);
    EXPECT_EQ(DateTime::FromTicks(DateTime::MaxValue().Ticks() + 1), std::nullopt);

    EXPECT_EQ(TimeSpan::MaxValue() + TimeSpan::FromTicks(1), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::MinValue() - TimeSpan::FromTicks(1), TimeSpan::MinValue());
    EXPECT_EQ(-TimeSpan::MinValue(), TimeSpan::MaxValue());
    EXPECT_EQ(TimeSpan::Zero() - TimeSpan::MinValue(), TimeSpan::MaxValue());
    // -5 + 2^63 does fit: it is the largest value minus 4. Subtracting by adding the negated span
    // would lose one tick, since negating the minimum already clamps, and would give the largest
    // value minus 5.
    EXPECT_EQ(TimeSpan::FromTicks(-5) - TimeSpan::MinValue(),
              TimeSpan::FromTicks(std::numeric_limits<std::int64_t>::max() - 4));
}

TEST(TimeSpanTest, TotalsAndComponents) {
    struct Case {
        TimeSpan span;
        double totalDays;
        int days, hours, minutes, seconds;
    };
    // 93784.5 seconds split into 86400 + 2 * 3600 + 3 * 60 + 4, and the remaining half second
    // counts in the total but not in Seconds(). For -1.5 minutes, -90 seconds becomes -1 minute
    // and -30 seconds. A NaN amount gives a zero span.
    const Case cases[] = {
        {TimeSpan::FromHours(36), 1.5, 1, 12, 0, 0},
        {TimeSpan::FromHours(-36), -1.5, -1, -12, 0, 0},  // components keep the sign
        {TimeSpan::FromSeconds(93784.5), 93784.5 / 86400, 1, 2, 3, 4},
        {TimeSpan::FromMinutes(-1.5), -1.5 / 1440, 0, 0, -1, -30},
        {TimeSpan::FromDays(std::nan("")), 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.span.Ticks());
        EXPECT_DOUBLE_EQ(c.span.TotalDays(), c.totalDays);
        EXPECT_EQ(c.span.Days(), c.days);
        EXPECT_EQ(c.span.Hours(), c.hours);
        EXPECT_EQ(c.span.Minutes(), c.minutes);
        EXPECT_EQ(c.span.Seconds(), c.seconds);
    }
    EXPECT_EQ(TimeSpan::FromMinutes(90).TotalHours(), 1.5);
    EXPECT_EQ(TimeSpan::FromSeconds(0.1).Ticks(), 1'000'000);  // rounded, not truncated
    EXPECT_EQ(TimeSpan::FromDays(1e300), TimeSpan::MaxValue());
    EXPECT_LT(TimeSpan::FromHours(-1), TimeSpan::Zero());
}

TEST(ParseDurationTest, ReadsSignedAmountsWithOneUnit) {
    const std::pair<const char*, TimeSpan> accepted[] = {
        {"+24h", TimeSpan::FromHours(24)},
        {"+90m", TimeSpan::FromMinutes(90)},
        {"-1h", TimeSpan::FromHours(-1)},
        {"+2d", TimeSpan::FromDays(2)},
        {"30s", TimeSpan::FromSeconds(30)},
        {"+1.5h", TimeSpan::FromMinutes(90)},
        {"-0.25d", TimeSpan::FromHours(-6)},
        {"0s", TimeSpan::Zero()},
        {"1.0000001s", TimeSpan::FromTicks(10'000'001)},
        {"0.2597433s", TimeSpan::FromTicks(2'597'433)},  // the double falls just short
        {"10675199d", TimeSpan::FromDays(10675199)},
    };
    for (const auto& [text, expected] : accepted) EXPECT_EQ(ParseDuration(text), expected) << text;

    // 10675199 days is the most that fits in 64-bit ticks at 864 billion per day, so 10675200d is
    // refused; unlike TimeSpan::FromDays, the parser does not clamp. Exponents, inf and nan are
    // refused although common number parsers accept them.
    const char* rejected[] = {"",     "+",    "-",    "h",         "24",
                              "24x",  "+-1h", "1.h",  ".5h",       "1h30m",
                              " 1h",  "1h ",  "1 h",  "1e3s",      "infh",
                              "nanh", "1H",   "1,5h", "10675200d", "99999999999999999999s"};
    for (const char* text : rejected) EXPECT_EQ(ParseDuration(text), std::nullopt) << text;
}

TEST(ClockTest, ManualClockMovesOnlyWhenTold) {
    const DateTime start = At(2026, 3, 14, 9);
    ManualClock clock(start);
    const Clock& device = clock;
    EXPECT_EQ(device.Now(), start);
    clock.Advance(*ParseDuration("+24h"));
    EXPECT_EQ(device.Now(), At(2026, 3, 15, 9));
    clock.Advance(TimeSpan::FromHours(-1));
    EXPECT_EQ(device.Now(), At(2026, 3, 15, 8));
    // The frame loop below is measured from start, so the clock has to be back there first.
    clock.Set(start);
    EXPECT_EQ(device.Now(), start);

    // An hour of 60 fps frames. Rounding each 166666.67-tick frame on its own would drift
    // by 72,000 ticks; carrying the remainder keeps it within one.
    for (int frame = 0; frame < 60 * 3600; ++frame) clock.AdvanceFrame(1.0 / 60.0);
    EXPECT_LE(std::llabs((device.Now() - start.AddHours(1)).Ticks()), 1);
    const DateTime before = device.Now();
    clock.AdvanceFrame(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(device.Now(), before);
}

// Puts the process in a fixed time zone and restores the previous one afterwards.
class ZoneTest : public testing::Test {
protected:
    // The value is copied into a string because a later setenv may overwrite or free the memory
    // that getenv points to.
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) saved_ = tz;
    }
    void TearDown() override {
        // An empty optional means TZ was not set at all, which differs from being set to an empty
        // string, so it is removed and not blanked.
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // The C library keeps its own copy of the zone; tzset makes it read TZ again, so it must
        // follow the change.
        tzset();
    }
    static void UseZone(const char* posixZone) {
        setenv("TZ", posixZone, 1);
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(ZoneTest, SystemClockReadsLocalTime) {
    // POSIX zone strings count hours west of UTC, so "<+03>-3" is three hours ahead.
    const std::pair<const char*, double> zones[] = {{"<+03>-3", 3.0}, {"<-0530>5:30", -5.5}};
    for (const auto& [zone, offsetHours] : zones) {
        UseZone(zone);
        // time() counts seconds from 1970 in UTC, so this is the current moment in UTC, and its
        // distance to the local reading is the zone offset.
        const DateTime utc = At(1970, 1, 1).AddSeconds(static_cast<double>(std::time(nullptr)));
        const TimeSpan offset = SystemClock().Now() - utc;
        // Five seconds, written in hours, allow for time() dropping the fraction and for the delay
        // between the two readings.
        EXPECT_NEAR(offset.TotalHours(), offsetHours, 5.0 / 3600) << zone;
    }
}

}  // namespace
}  // namespace platform
