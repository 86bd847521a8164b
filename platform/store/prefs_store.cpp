#include "platform/store/prefs_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/log.h"

namespace platform {
namespace {

// Type codes as stored in the `type` column. They are part of the file format: never renumber.
constexpr int kIntCode = 1;
constexpr int kFloatCode = 2;
constexpr int kStringCode = 3;

// WITHOUT ROWID: the key index is the table itself, so a write updates one b-tree, not two.
constexpr const char* kCreateSql =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
    " WITHOUT ROWID";
constexpr const char* kLoadSql = "SELECT key, type, value FROM prefs";
// An upsert rather than INSERT OR REPLACE: a replace is a delete plus an insert in SQLite.
constexpr const char* kUpsertSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";

struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};

using Value = std::variant<int, float, std::string>;

struct Slot {
    Value value;
    // False when the last write of this value failed: then writing the same value again must
    // retry instead of being skipped as unchanged.
    bool stored = true;
};

// Same type and same bits: -0.0f over 0.0f is a change worth keeping, though they compare equal.
bool SameValue(const Value& stored, int value) {
    const int* held = std::get_if<int>(&stored);
    return held && *held == value;
}
bool SameValue(const Value& stored, float value) {
    const float* held = std::get_if<float>(&stored);
    return held && std::memcmp(held, &value, sizeof value) == 0;
}
bool SameValue(const Value& stored, std::string_view value) {
    const std::string* held = std::get_if<std::string>(&stored);
    return held && *held == value;
}

// A string_view may be {nullptr, 0}, which SQLite would bind as NULL rather than "".
const char* TextData(std::string_view text) {
    return text.data() ? text.data() : "";
}

std::string Quoted(const std::filesystem::path& path) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "'" + std::string.
    std::string quoted(1, '\'');
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

// How an open went wrong decides what happens to the file: a file that is not a store is moved
// aside, but a store that is only out of reach (held by another process, disk full, I/O error)
// stays where it is, so a bad moment at launch never costs the player the save.
enum class Failure { None, NotAStore, OutOfReach };

struct OpenError {
    Failure failure = Failure::None;
    std::string reason;
};

OpenError FromSqlite(int rc, sqlite3* db, std::string_view doing) {
    std::string reason = std::string(doing) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_CANTOPEN:
            return {Failure::NotAStore, std::move(reason)};
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return {Failure::OutOfReach, reason + ", another copy of the game may hold it"};
        default:
            return {Failure::OutOfReach, std::move(reason)};
    }
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// SQLite keeps a store's journal beside it under these suffixes; a moved file without its
// journal would lose the writes still in it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
    std::filesystem::path result = path;
    result += std::string(suffix);
    return result;
}

bool Taken(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return true;
    for (const char* suffix : kCompanions) {
        if (std::filesystem::exists(std::filesystem::symlink_status(WithSuffix(path, suffix), ec)))
            return true;
    }
    return false;
}

}  // namespace

struct PrefsStore::Impl {
    Log& log;
    std::filesystem::path file;
    std::filesystem::path movedAside;
    std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>> values;

    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    // Set after a failed write so a full disk gives one error line, not one per write.
    bool writesFailing = false;

    explicit Impl(Log& log) : log(log) {}
    ~Impl() { Close(); }

    void Close() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(erase);
        sqlite3_finalize(eraseAll);
        upsert = erase = eraseAll = nullptr;
        // Closing the last connection checkpoints the journal and removes it.
        sqlite3_close(db);
        db = nullptr;
    }

    void OpenOrRecover(const std::filesystem::path& path) {
        std::error_code ec;
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            log.Error("prefs: cannot create the folder of " + Quoted(path) + " (" + ec.message() +
                      "); keeping values in memory for this run, nothing will be saved");
            return;
        }

        OpenError error = Open(path);
        if (error.failure == Failure::None) return;
        if (error.failure == Failure::OutOfReach || !Taken(path)) {
            FallBackToMemory(path, error.reason);
            return;
        }

        std::filesystem::path aside;
        std::string moveError = MoveAside(path, aside);
        if (!moveError.empty()) {
            log.Error("prefs: " + Quoted(path) + " is not a usable store (" + error.reason +
                      ") and could not be moved aside (" + moveError +
                      "); keeping values in memory for this run, nothing will be saved");
            return;
        }
        movedAside = aside;
        log.Error("prefs: " + Quoted(path) + " is not a usable store (" + error.reason +
                  "); moved it to " + Quoted(aside) + " and started a fresh store");
        OpenError fresh = Open(path);
        if (fresh.failure != Failure::None) FallBackToMemory(path, fresh.reason);
    }

    void FallBackToMemory(const std::filesystem::path& path, const std::string& reason) {
        log.Error("prefs: cannot use " + Quoted(path) + " (" + reason +
                  "); keeping values in memory for this run, nothing will be saved");
    }

    // Renames the file and its journal to "<file>.broken-<time>[-n]" beside it. The journal
    // goes first: one left behind would be replayed into the fresh store. On any failure the
    // renames are undone, so the caller never starts a store next to a stray journal.
    std::string MoveAside(const std::filesystem::path& path, std::filesystem::path& aside) {
        std::string base = path.string() + ".broken-" + Timestamp();
        aside = base;
        for (int n = 2; Taken(aside); ++n) aside = base + "-" + std::to_string(n);

        std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moves;
        for (const char* suffix : kCompanions) {
            moves.emplace_back(WithSuffix(path, suffix), WithSuffix(aside, suffix));
        }
        moves.emplace_back(path, aside);
        std::error_code ec;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            const auto& [from, to] = moves[i];
            if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) continue;
            std::filesystem::rename(from, to, ec);
            if (!ec) continue;
            std::string message = from.string() + ": " + ec.message();
            while (i-- > 0) std::filesystem::rename(moves[i].second, moves[i].first, ec);
            return message;
        }
        return {};
    }

    OpenError Open(const std::filesystem::path& path) {
        OpenError error = TryOpen(path);
        if (error.failure != Failure::None) {
            Close();
            values.clear();
            file.clear();
        }
        return error;
    }

    OpenError TryOpen(const std::filesystem::path& path) {
        Close();
        values.clear();
        file = path;
        if (OpenError e = CheckHeader(path); e.failure != Failure::None) return e;
        int rc = sqlite3_open_v2(path.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc != SQLITE_OK) return FromSqlite(rc, db, "open");
        // Until the file is known to be ours, closing must not checkpoint a journal into it
        // (nor then delete the journal): a file moved aside keeps every byte it had.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (OpenError e = Prepare(); e.failure != Failure::None) return e;
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return {};
    }

    // A file that does not even start like an SQLite file is never handed to SQLite, which
    // would otherwise act on a journal found beside it.
    static OpenError CheckHeader(const std::filesystem::path& path) {
        std::error_code ec;
        const auto status = std::filesystem::status(path, ec);
        if (!std::filesystem::exists(status)) return {};
        if (std::filesystem::is_directory(status)) {
            return {Failure::NotAStore, "a folder is in its place"};
        }
        std::FILE* in = std::fopen(path.c_str(), "rb");
        if (!in) return {};  // SQLite reports why it cannot be opened.
        static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
        char head[sizeof kMagic] = {};
        const std::size_t got = std::fread(head, 1, sizeof head, in);
        std::fclose(in);
        if (got == 0) return {};  // an empty file becomes a fresh store
        if (got < sizeof head || std::memcmp(head, kMagic, sizeof head) != 0) {
            return {Failure::NotAStore, "it is not an SQLite file"};
        }
        return {};
    }

    OpenError Exec(const char* sql, std::string_view doing) {
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK ? OpenError{} : FromSqlite(rc, db, doing);
    }

    OpenError Prepare() {
        // One process owns the save, so the store holds the file lock for as long as it is open:
        // a commit then skips the lock and shared-memory traffic that costs most of a write.
        // It also keeps a second copy of the game from writing the same save behind our back.
        // It must be set before the first read so the WAL index lives in heap memory.
        if (OpenError e = Exec("PRAGMA locking_mode=EXCLUSIVE", "set the locking mode");
            e.failure != Failure::None)
            return e;

        // Only reads until the file is known to be ours: a file moved aside keeps its bytes.
        bool fresh = false;
        if (OpenError e = CheckShape(fresh); e.failure != Failure::None) return e;
        if (!fresh) {
            if (OpenError e = Load(); e.failure != Failure::None) return e;
            if (OpenError e = PrepareWrites(); e.failure != Failure::None) return e;
        }

        // A commit writes each changed page whole into the journal, and a write changes one
        // leaf: small pages make it cheaper (half the time of 4 KiB pages here). Only a new
        // file takes it; the values are read from memory, so a deeper tree costs nothing.
        if (fresh) {
            if (OpenError e = Exec("PRAGMA page_size=1024", "set the page size");
                e.failure != Failure::None)
                return e;
        }

        // WAL with synchronous=NORMAL: a commit is appended to the journal without an fsync.
        // That survives the process being killed (the OS keeps the written pages), which is how
        // a phone ends a game; only a power cut can lose the last few writes, and even then the
        // file stays whole. An fsync per write (FULL) would cost milliseconds on a phone.
        sqlite3_stmt* mode = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(mode);
        const bool wal =
            rc == SQLITE_ROW &&
            std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0))) == "wal";
        sqlite3_finalize(mode);
        if (rc != SQLITE_ROW) return FromSqlite(rc, db, "set the journal mode");
        if (!wal) return {Failure::OutOfReach, "the file cannot take a write-ahead journal"};
        if (OpenError e = Exec("PRAGMA synchronous=NORMAL", "set synchronous");
            e.failure != Failure::None)
            return e;

        if (fresh) {
            if (OpenError e = Exec(kCreateSql, "create the table"); e.failure != Failure::None)
                return e;
            if (OpenError e = PrepareWrites(); e.failure != Failure::None) return e;
        } else {
            // Take the write lock now, so a store held by another process shows at open and
            // not at the first write, when there is no good answer left.
            if (OpenError e = Exec("BEGIN IMMEDIATE; COMMIT", "lock the file");
                e.failure != Failure::None)
                return e;
        }
        return {};
    }

    OpenError PrepareWrites() {
        const unsigned persistent = SQLITE_PREPARE_PERSISTENT;
        if (sqlite3_prepare_v3(db, kUpsertSql, -1, persistent, &upsert, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v3(db, kDeleteSql, -1, persistent, &erase, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v3(db, kDeleteAllSql, -1, persistent, &eraseAll, nullptr) !=
                SQLITE_OK) {
            // A prefs table without a unique key cannot take the upsert: someone else's table.
            return {Failure::NotAStore,
                    std::string("its prefs table is of another kind: ") + sqlite3_errmsg(db)};
        }
        return {};
    }

    // An empty file becomes a store; a file with anything but our table in it is someone else's.
    OpenError CheckShape(bool& fresh) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db,
                                    "SELECT count(*), count(*) FILTER (WHERE type = 'table' AND "
                                    "name = 'prefs') FROM sqlite_schema",
                                    -1, &stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW) {
            OpenError error = FromSqlite(rc, db, "read the schema");
            sqlite3_finalize(stmt);
            return error;
        }
        const std::int64_t objects = sqlite3_column_int64(stmt, 0);
        const bool hasPrefs = sqlite3_column_int64(stmt, 1) == 1;
        sqlite3_finalize(stmt);
        fresh = objects == 0;
        if (!fresh && !hasPrefs) return {Failure::NotAStore, "it holds tables of another kind"};
        return {};
    }

    OpenError Load() {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, kLoadSql, -1, &stmt, nullptr) != SQLITE_OK) {
            OpenError error{
                Failure::NotAStore,
                std::string("its prefs table is of another kind: ") + sqlite3_errmsg(db)};
            sqlite3_finalize(stmt);
            return error;
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) LoadRow(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) return FromSqlite(rc, db, "read the values");
        return {};
    }

    // A row the game could not have written is left in the file (a later game may know it) but
    // kept out of the values, so a read of that key gives the default.
    void LoadRow(sqlite3_stmt* stmt) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (!keyText) {
            log.Warning("prefs: skipped a row without a key in " + Quoted(file));
            return;
        }
        std::string key(keyText, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        const std::int64_t code = sqlite3_column_int64(stmt, 1);
        const int storage = sqlite3_column_type(stmt, 2);
        Value value;
        if (code == kIntCode && storage == SQLITE_INTEGER) {
            const std::int64_t wide = sqlite3_column_int64(stmt, 2);
            if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
                log.Warning("prefs: skipped key '" + key + "': " + std::to_string(wide) +
                            " does not fit an int");
                return;
            }
            value = static_cast<int>(wide);
        } else if (code == kFloatCode && storage == SQLITE_FLOAT) {
            // Stored widened from a float, so narrowing gives back the very float written.
            value = static_cast<float>(sqlite3_column_double(stmt, 2));
        } else if (code == kStringCode && storage == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            value = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)));
        } else {
            log.Warning("prefs: skipped key '" + key + "': type code " + std::to_string(code) +
                        " with a value of SQLite type " + std::to_string(storage) +
                        " is not one the game writes");
            return;
        }
        values.emplace(std::move(key), Slot{std::move(value), true});
    }

    // The map is searched once per write; the statement is reused, so a write allocates only
    // when the key is new or the value is a longer string.
    template <typename T>
    void Set(std::string_view key, T value) {
        auto it = values.find(key);
        if (it != values.end() && it->second.stored && SameValue(it->second.value, value)) return;
        const bool stored = Persist(key, value);
        if (it == values.end()) {
            values.emplace(std::string(key),
                           Slot{Value(std::in_place_type<Stored<T>>, value), stored});
        } else {
            it->second.value.template emplace<Stored<T>>(value);
            it->second.stored = stored;
        }
    }

    template <typename T>
    using Stored = std::conditional_t<std::is_same_v<T, std::string_view>, std::string, T>;

    bool Persist(std::string_view key, int value) {
        if (!db) return true;
        sqlite3_bind_int(upsert, 2, kIntCode);
        sqlite3_bind_int(upsert, 3, value);
        return Step(upsert, key);
    }
    bool Persist(std::string_view key, float value) {
        if (!db) return true;
        sqlite3_bind_int(upsert, 2, kFloatCode);
        sqlite3_bind_double(upsert, 3, static_cast<double>(value));
        return Step(upsert, key);
    }
    bool Persist(std::string_view key, std::string_view value) {
        if (!db) return true;
        sqlite3_bind_int(upsert, 2, kStringCode);
        sqlite3_bind_text64(upsert, 3, TextData(value), value.size(), SQLITE_STATIC, SQLITE_UTF8);
        return Step(upsert, key);
    }

    // Binds the key to ?1 and runs one autocommit statement. The bound text is not copied; every
    // parameter is bound afresh before each step, so no stale pointer is ever read.
    bool Step(sqlite3_stmt* stmt, std::string_view key) {
        sqlite3_bind_text64(stmt, 1, TextData(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        return Run(stmt, key);
    }

    bool Run(sqlite3_stmt* stmt, std::string_view key) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) {
            sqlite3_reset(stmt);
            if (writesFailing) log.Info("prefs: writes to " + Quoted(file) + " work again");
            writesFailing = false;
            return true;
        }
        if (!writesFailing) {
            const std::string what = stmt == upsert  ? "write '" + std::string(key) + "'"
                                     : stmt == erase ? "delete '" + std::string(key) + "'"
                                                     : std::string("delete every key");
            log.Error("prefs: could not " + what + " in " + Quoted(file) + " (" +
                      sqlite3_errmsg(db) +
                      "); this run goes on with the change in memory only; further failures "
                      "are not logged until a write works again");
        }
        sqlite3_reset(stmt);
        writesFailing = true;
        return false;
    }

    void Delete(std::string_view key) {
        auto it = values.find(key);
        if (it == values.end()) return;
        if (db) Step(erase, key);
        values.erase(it);
    }

    void DeleteAll() {
        // Run even when no value is loaded: rows skipped at load are erased too.
        if (db) Run(eraseAll, {});
        values.clear();
    }

    void Save() {
        if (!db) return;
        // TRUNCATE leaves an empty journal, so the main file alone holds every value.
        const int rc =
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            log.Warning("prefs: could not checkpoint " + Quoted(file) + " (" + sqlite3_errmsg(db) +
                        "); the values are safe in its journal");
        }
    }

    const Value* Find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second.value;
    }
};

PrefsStore::PrefsStore(std::filesystem::path file, Log& log) : impl_(std::make_unique<Impl>(log)) {
    impl_->OpenOrRecover(file);
}

PrefsStore::PrefsStore(Log& log) : impl_(std::make_unique<Impl>(log)) {}

PrefsStore::~PrefsStore() = default;

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* value = impl_->Find(key);
    const int* held = value ? std::get_if<int>(value) : nullptr;
    return held ? *held : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = impl_->Find(key);
    const float* held = value ? std::get_if<float>(value) : nullptr;
    return held ? *held : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = impl_->Find(key);
    const std::string* held = value ? std::get_if<std::string>(value) : nullptr;
    return held ? *held : std::string(defaultValue);
}

void PrefsStore::SetInt(std::string_view key, int value) {
    impl_->Set(key, value);
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        // SQLite turns a NaN into NULL; a NaN volume or sensitivity is a bug upstream anyway.
        impl_->log.Warning("prefs: refused NaN for '" + std::string(key) + "'");
        return;
    }
    impl_->Set(key, value);
}

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    impl_->Set(key, value);
}

bool PrefsStore::HasKey(std::string_view key) const {
    return impl_->Find(key) != nullptr;
}

void PrefsStore::DeleteKey(std::string_view key) {
    impl_->Delete(key);
}

void PrefsStore::DeleteAll() {
    impl_->DeleteAll();
}

void PrefsStore::Save() {
    impl_->Save();
}

std::string PrefsStore::Key(std::string_view name, int number) {
    std::string key(name);
    key += std::to_string(number);
    return key;
}

const std::filesystem::path& PrefsStore::File() const {
    return impl_->file;
}

const std::filesystem::path& PrefsStore::MovedAside() const {
    return impl_->movedAside;
}

std::vector<PrefsStore::Entry> PrefsStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(impl_->values.size());
    for (const auto& [key, slot] : impl_->values) {
        Entry entry{key, Type::Int, 0, 0.0f, {}};
        if (const int* i = std::get_if<int>(&slot.value)) {
            entry.intValue = *i;
        } else if (const float* f = std::get_if<float>(&slot.value)) {
            entry.type = Type::Float;
            entry.floatValue = *f;
        } else {
            entry.type = Type::String;
            entry.stringValue = std::get<std::string>(slot.value);
        }
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return entries;
}

}  // namespace platform
