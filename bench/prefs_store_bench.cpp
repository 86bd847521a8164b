// The saved store against raw SQLite prepared statements on the same kind of table, in one run:
// a read must stay far below a frame's budget, a write close to one raw autocommit write.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/base/log.h"
#include "platform/store/prefs_store.h"

namespace {

namespace fs = std::filesystem;

// A store holds a few hundred keys by the end of a campaign; reads must not slow as it fills.
constexpr int kKeys = 300;

class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::perror("mkdtemp");
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

void Fill(platform::PrefsStore& store) {
    for (int i = 0; i < kKeys; ++i) store.SetInt(platform::PrefsStore::Key("AvailMissions", i), i);
}

void BM_StoreGetInt(benchmark::State& state) {
    TempDir dir;
    platform::Log log;
    platform::PrefsStore store(dir.Path() / "prefs.db", log);
    Fill(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("AvailMissions123", -1));
}
BENCHMARK(BM_StoreGetInt);

void BM_StoreSetInt(benchmark::State& state) {
    TempDir dir;
    platform::Log log;
    platform::PrefsStore store(dir.Path() / "prefs.db", log);
    Fill(store);
    int value = 0;
    for (auto _ : state) store.SetInt("AvailMissions123", ++value);
    if (log.ErrorCount() != 0) state.SkipWithError("a write failed");
}
BENCHMARK(BM_StoreSetInt);

// Raw SQLite as a plain key-value table would use it: WAL, synchronous=NORMAL, default locking.
class RawDb {
  public:
    RawDb(const fs::path& file, bool exclusive) {
        sqlite3_open(file.c_str(), &db_);
        if (exclusive) Exec("PRAGMA locking_mode=EXCLUSIVE");
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER, value)");
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, 1, ?2)",
                           -1, &write_, nullptr);
        sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &read_, nullptr);
        for (int i = 0; i < kKeys; ++i) Write(platform::PrefsStore::Key("AvailMissions", i), i);
    }
    ~RawDb() {
        sqlite3_finalize(write_);
        sqlite3_finalize(read_);
        sqlite3_close(db_);
    }

    bool Write(const std::string& key, int value) {
        sqlite3_bind_text(write_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(write_, 2, value);
        const int rc = sqlite3_step(write_);
        sqlite3_reset(write_);
        return rc == SQLITE_DONE;
    }
    int Read(const std::string& key) {
        sqlite3_bind_text(read_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        const int value = sqlite3_step(read_) == SQLITE_ROW ? sqlite3_column_int(read_, 0) : -1;
        sqlite3_reset(read_);
        return value;
    }

  private:
    void Exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* write_ = nullptr;
    sqlite3_stmt* read_ = nullptr;
};

void BM_RawSelectInt(benchmark::State& state) {
    TempDir dir;
    RawDb db(dir.Path() / "raw.db", false);
    const std::string key = "AvailMissions123";
    for (auto _ : state) benchmark::DoNotOptimize(db.Read(key));
}
BENCHMARK(BM_RawSelectInt);

void RawWrite(benchmark::State& state, bool exclusive) {
    TempDir dir;
    RawDb db(dir.Path() / "raw.db", exclusive);
    const std::string key = "AvailMissions123";
    int value = 0;
    for (auto _ : state) {
        if (!db.Write(key, ++value)) {
            state.SkipWithError("a write failed");
            break;
        }
    }
}

// The baseline the store's write is held to.
void BM_RawAutocommitWrite(benchmark::State& state) {
    RawWrite(state, false);
}
BENCHMARK(BM_RawAutocommitWrite);

// Shows how much of a write is file locking, which the store avoids by owning the file.
void BM_RawAutocommitWriteExclusive(benchmark::State& state) {
    RawWrite(state, true);
}
BENCHMARK(BM_RawAutocommitWriteExclusive);

}  // namespace

BENCHMARK_MAIN();
