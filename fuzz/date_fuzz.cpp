// The calendar's text forms as a save or a command line holds them: DateTime::Parse and its
// error, ToText, ParseDuration and the arithmetic a saved moment goes through. A moment that
// reads back must be the same tick; a text that does not must say why; nothing may overflow.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "platform/base/date_time.h"

using platform::DateTime;
using platform::TimeSpan;

namespace {

void CheckRoundTrip(DateTime moment, std::string_view from) {
    const std::string text = moment.ToText();
    const auto again = DateTime::Parse(text);
    FUZZ_CHECK(again.has_value(), "ToText of a moment read from \"" + std::string(from) +
                                      "\" does not parse: " + text);
    FUZZ_CHECK(again->Ticks() == moment.Ticks(), "\"" + text + "\" reads back as another tick");
    FUZZ_CHECK(again->ToText() == text, text);
    FUZZ_CHECK(moment.Year() >= 1 && moment.Year() <= 9999, text);
    FUZZ_CHECK(moment.Month() >= 1 && moment.Month() <= 12, text);
    FUZZ_CHECK(moment.Day() >= 1 && moment.Day() <= DateTime::DaysInMonth(moment.Year(),
                                                                         moment.Month()),
               text);
    const auto parts = DateTime::FromParts(moment.Year(), moment.Month(), moment.Day(),
                                           moment.Hour(), moment.Minute(), moment.Second());
    FUZZ_CHECK(parts && parts->Ticks() == moment.Ticks() -
                                              moment.Ticks() % TimeSpan::kTicksPerSecond,
               "FromParts disagrees with the parts of " + text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto parsed = DateTime::Parse(text);
    const std::string why = DateTime::ParseError(text);
    FUZZ_CHECK(parsed.has_value() == why.empty(),
               "Parse and ParseError disagree on \"" + std::string(text) + "\": " + why);
    if (parsed) CheckRoundTrip(*parsed, text);

    // A duration moves a moment and stays in range, whichever end it starts from.
    if (const auto span = platform::ParseDuration(text)) {
        for (DateTime from : {DateTime::MinValue(), DateTime::MaxValue(), parsed.value_or(
                                                                              DateTime())}) {
            const DateTime moved = from + *span;
            FUZZ_CHECK(moved >= DateTime::MinValue() && moved <= DateTime::MaxValue(),
                       std::string(text));
            CheckRoundTrip(moved, text);
        }
    }

    // Raw ticks, as a damaged save or a clock can give them.
    if (size >= 16) {
        std::int64_t ticks = 0, other = 0;
        std::memcpy(&ticks, data, sizeof ticks);
        std::memcpy(&other, data + 8, sizeof other);
        if (const auto moment = DateTime::FromTicks(ticks)) {
            CheckRoundTrip(*moment, "ticks");
            const TimeSpan span = TimeSpan::FromTicks(other);
            CheckRoundTrip(*moment + span, "ticks + span");
            CheckRoundTrip(*moment - span, "ticks - span");
            const TimeSpan gap = *moment - DateTime::MinValue();
            FUZZ_CHECK(gap.Ticks() == ticks, "the gap from MinValue is not the ticks");
            // The parts a countdown shows are sign-consistent and in range.
            FUZZ_CHECK(span.Hours() > -24 && span.Hours() < 24, "hours");
            FUZZ_CHECK(span.Minutes() > -60 && span.Minutes() < 60, "minutes");
        }
        double seconds = 0.0;
        std::memcpy(&seconds, data, sizeof seconds);
        const TimeSpan fromSeconds = TimeSpan::FromSeconds(seconds);
        CheckRoundTrip(DateTime::MaxValue().AddSeconds(seconds), "max + seconds");
        CheckRoundTrip(DateTime::MinValue().AddDays(seconds), "min + days");
        (void)(fromSeconds + TimeSpan::FromTicks(other));
        (void)(fromSeconds - TimeSpan::FromTicks(other));
        (void)-fromSeconds;
        platform::ManualClock clock(DateTime::MinValue());
        clock.AdvanceFrame(seconds);
        CheckRoundTrip(clock.Now(), "a frame of the seconds");
    }
    return 0;
}
