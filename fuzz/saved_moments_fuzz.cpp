// The saved moments the reward waits count from (the calendar's last offer, DayInitialized; the
// level screen's first set-up, DateInitialized), as whatever text a save holds, read on a
// device clock at any moment of the calendar. The lobby starts and the level screen opens as a
// player gets there; afterwards the calendar's moment is readable and not in the future, and
// the level screen's is either left as it was (unreadable) or readable and not in the future.
//
// Layout of an input: 8 bytes of clock ticks, then DayInitialized's text up to the first
// newline, then DateInitialized's text.
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

#include "app/scenario.h"
#include "app/session.h"
#include "app/temp_dir.h"
#include "fuzz/fuzz_check.h"
#include "platform/store/prefs_store.h"
#include "state/saved_keys.h"
#include "state/saved_moment.h"

using platform::DateTime;

namespace {

constexpr std::string_view kToTheLevelScreen = R"(wait 2
frames 1
click /LobbyCanvas/Panels/PrivacyPolicyPanel/AcceptButton
frames 1
call @MainMenuScript EnableMenu /LobbyCanvas/Panels/LevelSelectionPanel
frames 2
)";

void CheckMoment(const platform::PrefsStore& prefs, std::string_view key, DateTime now) {
    const std::string text = prefs.GetString(key);
    const auto moment = DateTime::Parse(text);
    FUZZ_CHECK(moment.has_value(), std::string(key) + " left unreadable: \"" + text + "\"");
    FUZZ_CHECK(!SavedMomentFromTheFuture(*moment, now),
               std::string(key) + " left in the future: " + text + " at " + now.ToText());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8 || size > 512) return -1;
    std::uint64_t raw = 0;
    std::memcpy(&raw, data, sizeof raw);
    const DateTime now = *DateTime::FromTicks(
        static_cast<std::int64_t>(raw % static_cast<std::uint64_t>(DateTime::MaxValue().Ticks())));
    const std::string_view rest(reinterpret_cast<const char*>(data) + 8, size - 8);
    const std::size_t cut = std::min(rest.find('\n'), rest.size());
    const std::string day(rest.substr(0, cut));
    const std::string date(cut < rest.size() ? rest.substr(cut + 1) : std::string_view());

    const app::TempDir dir("soldier-fuzz-moments");
    const auto file = dir.Path() / app::kStoreFileName;
    {
        platform::Log log;
        platform::PrefsStore prefs(file, log);
        prefs.SetString(keys::DayInitialized, day);
        prefs.SetString(keys::DateInitialized, date);
    }
    const bool dateReadable = DateTime::Parse(date).has_value();

    app::SessionOptions options;
    options.storeFile = file;
    options.manualClock = true;
    options.clock = now;
    app::Session session(options);
    std::ostringstream out, err;
    app::ScenarioRunner runner(session, out, err);
    FUZZ_CHECK(runner.RunText(kToTheLevelScreen, "moments.scn"),
               "the way to the level screen failed: " + err.str());

    platform::Engine& engine = session.Engine();
    const DateTime after = engine.clock->Now();
    CheckMoment(*engine.prefs, keys::DayInitialized, after);
    if (dateReadable) {
        CheckMoment(*engine.prefs, keys::DateInitialized, after);
    } else {
        FUZZ_CHECK(engine.prefs->GetString(keys::DateInitialized) == date,
                   "an unreadable DateInitialized was changed");
    }
    const std::string bad = fuzz::NonFiniteTransform(engine);
    FUZZ_CHECK(bad.empty(), "a non-finite transform at " + bad);
    return 0;
}
