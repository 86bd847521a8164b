// A save file as bytes: laid as prefs.db (and, when the first byte is odd, a journal
// prefs.db-wal beside it) in an empty folder and opened by the game as it starts. The start
// must reach the lobby; a file set aside must be kept, with a "prefs:" line saying so; and
// the save the game leaves behind must open cleanly at the next start.
//
// Layout of an input: byte 0 = flags (bit 0: a journal follows), bytes 1-2 = the length of the
// save when a journal follows (little-endian, taken modulo what is left), then the bytes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/session.h"
#include "app/temp_dir.h"
#include "fuzz/fuzz_check.h"
#include "platform/store/prefs_store.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

bool LogSays(const platform::Log& log, std::string_view part) { return log.Contains(part); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 20)) return -1;
    const app::TempDir dir("soldier-fuzz-save");
    FUZZ_CHECK(!dir.Path().empty(), "no temporary folder");
    const fs::path file = dir.Path() / app::kStoreFileName;
    const fs::path wal = dir.Path() / (std::string(app::kStoreFileName) + "-wal");

    const bool withJournal = (data[0] & 1) != 0 && size >= 3;
    std::size_t at = withJournal ? 3 : 1;
    std::size_t saveSize = size - at;
    if (withJournal) {
        const std::size_t left = size - at;
        saveSize = left == 0 ? 0 : (data[1] | (std::size_t(data[2]) << 8)) % (left + 1);
    }
    Write(file, data + at, saveSize);
    if (withJournal) Write(wal, data + at + saveSize, size - at - saveSize);

    bool keptAside = false;
    {
        app::SessionOptions options;
        options.storeFile = file;
        options.manualClock = true;
        options.clock = platform::DateTime::FromParts(2026, 3, 14, 12, 0, 0);
        app::Session session(options);
        platform::Engine& engine = session.Engine();
        platform::PrefsStore& prefs = *engine.prefs;
        if (!prefs.MovedAside().empty()) {
            keptAside = true;
            FUZZ_CHECK(fs::exists(prefs.MovedAside()), "the set-aside file is gone");
            FUZZ_CHECK(LogSays(engine.log, "prefs:"), "a save set aside without a word");
        }
        if (!prefs.JournalMovedAside().empty()) {
            FUZZ_CHECK(fs::exists(prefs.JournalMovedAside()), "the set-aside journal is gone");
            FUZZ_CHECK(LogSays(engine.log, "prefs:"), "a journal set aside without a word");
        }
        // A save opened as it is plays: its values reach the lobby's scripts. A fresh one
        // after a broken file needs only the start.
        engine.Frames(keptAside ? 2 : 150);
        if (!keptAside) {
            FUZZ_CHECK(engine.scenes.ActiveScene().Name() == "LobbyScene",
                       "the start did not reach the lobby: " + engine.scenes.ActiveScene().Name());
        }
        const std::string bad = fuzz::NonFiniteTransform(engine);
        FUZZ_CHECK(bad.empty(), "a non-finite transform at " + bad);
        prefs.SetInt("FuzzProbe", 7);
        FUZZ_CHECK(prefs.GetInt("FuzzProbe") == 7, "a write did not read back");
    }

    // What the game wrote and closed is a save of its own: the next start takes it as it is.
    platform::Log log;
    platform::PrefsStore again(file, log);
    FUZZ_CHECK(again.MovedAside().empty() && again.JournalMovedAside().empty(),
               "the save the game left behind is refused at the next start: " +
                   (log.Lines().empty() ? std::string() : log.Lines().back().text));
    FUZZ_CHECK(again.GetInt("FuzzProbe") == 7, "the game's last write is lost at the next start");
    return 0;
}
