// The values of a save, as a damaged file or another program can leave them: rows of the
// game's own keys (and of keys it does not know) with any type code and any value SQLite holds
// (64-bit integers, doubles, text, blobs, nulls). The store reads them, and the game starts
// with them: the lobby, the level screen, then a career level. Nothing may overflow or crash,
// and no transform may hold a NaN or an infinity; values the store cannot take are skipped with
// a warning, never loaded as something else.
//
// Layout of an input: records of a key byte (below 0x80 one of the game's keys, numbered by
// the next byte where the game numbers it; otherwise a key of that many bytes that follow),
// a type-code byte, a value kind (int, double, text, blob, null) and the value.
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <string_view>

#include "app/scenario.h"
#include "app/session.h"
#include "app/temp_dir.h"
#include "fuzz/fuzz_check.h"

namespace {

constexpr std::string_view kKeys[] = {
    "UnlockedMission", "AvailMissions", "StartFirsted", "PlayFirstTime", "DateInitialized",
    "ObjectiveHandler", "enemiesSpawn", "TotalEarning", "Rewards", "GunIndex", "Gun", "Vehicle",
    "freeCash", "FreeCashAdds", "FirstAidKit", "AutoShootingValue", "Game Type", "Value",
    "DogBtnValue", "DogBtnValuetwo", "RewardCollectDay", "DayInitialized", "Quality", "Sound",
    "MusicStatus", "SoundStatus", "slidervalue", "GM_FPS_D", "privacypolicy", "IsfirstTime",
    "ModeIndex", "Mode", "Selected_level", "unlockLevel", "UnlockWeapon", "LeveliNDEX",
    "LeveliNDEXtwo", "LeveliNDEXthree", "Levelindex",
};
// Keys the game numbers (RewardCollectDay0, AvailMissions3, Gun7, ...).
constexpr std::string_view kNumbered[] = {"AvailMissions", "RewardCollectDay", "Gun",
                                          "UnlockWeapon", "Vehicle"};

constexpr std::string_view kPlay = R"(wait 2
frames 1
click /LobbyCanvas/Panels/PrivacyPolicyPanel/AcceptButton
frames 1
call @MainMenuScript EnableMenu /LobbyCanvas/Panels/LevelSelectionPanel
frames 2
mode career 0
load DesertOutpost
frames 60
)";

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool More() const { return at < size; }
    std::uint8_t Byte() { return at < size ? data[at++] : 0; }
    template <typename T>
    T Raw() {
        T value{};
        const std::size_t n = std::min(sizeof value, size - std::min(at, size));
        std::memcpy(&value, data + at, n);
        at += n;
        return value;
    }
    std::string Text(std::size_t n) {
        n = std::min(n, size - std::min(at, size));
        std::string text(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return text;
    }
};

void Check(int rc, sqlite3* db, const char* what) {
    FUZZ_CHECK(rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW,
               std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 2048) return -1;
    const app::TempDir dir("soldier-fuzz-values");
    const auto file = dir.Path() / app::kStoreFileName;

    // The save as the store lays it, its rows written straight in.
    sqlite3* db = nullptr;
    Check(sqlite3_open(file.c_str(), &db), db, "open");
    Check(sqlite3_exec(db,
                       "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT "
                       "NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                       nullptr, nullptr, nullptr),
          db, "create");
    sqlite3_stmt* insert = nullptr;
    Check(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES(?1, ?2, ?3)", -1, &insert,
                             nullptr),
          db, "prepare");
    Reader in{data, size};
    for (int rows = 0; in.More() && rows < 64; ++rows) {
        const std::uint8_t keyByte = in.Byte();
        std::string key;
        if (keyByte < 0x80) {
            const std::string_view name = kKeys[keyByte % std::size(kKeys)];
            key = std::string(name);
            for (std::string_view numbered : kNumbered) {
                if (numbered == name) key += std::to_string(in.Byte() % 20);
            }
        } else {
            key = in.Text(keyByte - 0x80);
        }
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        const std::uint8_t code = in.Byte();
        sqlite3_bind_int(insert, 2, code < 0xf0 ? code % 4 : static_cast<std::int8_t>(code));
        switch (in.Byte() % 5) {
            case 0: sqlite3_bind_int64(insert, 3, in.Raw<std::int64_t>()); break;
            case 1: sqlite3_bind_double(insert, 3, in.Raw<double>()); break;
            case 2: {
                const std::string text = in.Text(in.Byte());
                sqlite3_bind_text(insert, 3, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
                break;
            }
            case 3: {
                const std::string blob = in.Text(in.Byte());
                sqlite3_bind_blob(insert, 3, blob.data(), static_cast<int>(blob.size()),
                                  SQLITE_TRANSIENT);
                break;
            }
            default: sqlite3_bind_null(insert, 3); break;
        }
        Check(sqlite3_step(insert), db, "insert");
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);

    app::SessionOptions options;
    options.storeFile = file;
    options.manualClock = true;
    options.clock = platform::DateTime::FromParts(2026, 3, 14, 12, 0, 0);
    app::Session session(options);
    FUZZ_CHECK(session.Engine().prefs->MovedAside().empty(),
               "a save of the right shape was set aside");
    std::ostringstream out, err;
    app::ScenarioRunner runner(session, out, err);
    FUZZ_CHECK(runner.RunText(kPlay, "values.scn"), "the way into a level failed: " + err.str());
    const std::string bad = fuzz::NonFiniteTransform(session.Engine());
    FUZZ_CHECK(bad.empty(), "a non-finite transform at " + bad);
    return 0;
}
