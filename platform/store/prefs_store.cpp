#include "platform/store/prefs_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cerrno>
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
    // Bit for bit on purpose: 0.0f and -0.0f are different values to keep.
    return held && std::memcmp(held, &value, sizeof value) == 0;  // NOLINT(bugprone-suspicious-memory-comparison)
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
// A journal that does not belong to the file is set aside on its own: the file itself is the
// player's save and stays.
enum class Failure { None, NotAStore, OutOfReach, ForeignJournal };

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

// A save is the prefs table and nothing else, yet a file restored from outside may carry
// triggers or views that would run on the game's own writes (emptying the table, swallowing
// every write). Every connection to a save runs with SQLite's defensive settings and with
// triggers and views off; CheckShape then refuses any such object, so none is ever run.
void Harden(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
}

// Opens `name` and hardens the connection, whatever the open returns.
int OpenHardened(const std::string& name, sqlite3** db, int flags) {
    const int rc = sqlite3_open_v2(name.c_str(), db, flags, nullptr);
    if (*db) Harden(*db);
    return rc;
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


// What stands at `path` when it is not a regular file, in words for the log; empty for a regular
// file or nothing at all. stat() follows a link, so a link to a pipe is a pipe; neither call
// opens anything, which a pipe without a writer would block.
std::string NotARegularFile(const std::filesystem::path& path) {
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0) {
        struct stat link {};
        if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode))
            return "a link to nothing";
        return {};
    }
    std::string what;
    if (S_ISREG(target.st_mode)) return {};
    if (S_ISDIR(target.st_mode)) {
        what = "a folder";
    } else if (S_ISFIFO(target.st_mode)) {
        what = "a named pipe";
    } else if (S_ISSOCK(target.st_mode)) {
        what = "a socket";
    } else if (S_ISCHR(target.st_mode) || S_ISBLK(target.st_mode)) {
        what = "a device";
    } else {
        what = "not a regular file";
    }
    struct stat link {};
    if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) what = "a link to " + what;
    return what;
}

// Reads up to `size` bytes from the start of a regular file. The open never waits (a pipe put in
// its place between the stat and the open is refused by the fstat, not read). Returns false when
// the file cannot be opened or is not a regular file.
bool ReadStart(const std::filesystem::path& path, unsigned char* into, std::size_t size,
               std::size_t& got, std::uint64_t* fileSize = nullptr) {
    got = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    if (fileSize) *fileSize = static_cast<std::uint64_t>(st.st_size);
    while (got < size) {
        const ssize_t n = ::read(fd, into + got, size - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return true;
}

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// The write-ahead journal's running checksum: pairs of 32-bit words, read in the byte order the
// journal's magic number names.
void WalChecksum(bool bigEndian, const unsigned char* data, std::size_t size, std::uint32_t& s0,
                 std::uint32_t& s1) {
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        std::uint32_t x0, x1;
        if (bigEndian) {
            x0 = BigEndian32(data + i);
            x1 = BigEndian32(data + i + 4);
        } else {
            std::memcpy(&x0, data + i, 4);
            std::memcpy(&x1, data + i + 4, 4);
        }
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
}

// Where a save carries its mark in its first page: the header's application id holds a random
// number drawn when the save was made (never 0), the user version the session it is at. Every
// journal this store writes starts with a commit of the first page alone that raises the session
// by one (a stamp), so the journal names both the save and the state of the file it was begun
// on: the file changes only at a checkpoint, and a new journal follows every checkpoint.
constexpr std::size_t kMarkOffset = 68;
constexpr std::size_t kSessionOffset = 60;

// SQLite replays a journal onto whatever file sits beside it: it ties the journal's frames to
// one another (salts and a running checksum), never to the file. So a journal left from another
// file (a backup copied back beside the journal of the save it replaced) would silently rewrite
// the save. This tells such a journal apart before SQLite sees it. It reads the frames SQLite
// would replay (those of the valid chain up to its last commit) and asks whether they can
// follow this file:
// - a checkpoint copies a page whole, so a file whose first page equals one of the journal's
//   copies of it has taken in the journal that far: it belongs;
// - a file with a mark takes only a journal that starts with a stamp of the same mark and the
//   session after the file's: one begun on this very file as it is;
// - a file without a mark (a save from before the marks, trusted once and marked at its next
//   open) takes no journal of a marked save, except one that starts by giving the mark
//   (session 0: the open that marks a save may be killed before the mark reaches the file),
//   and otherwise must look like the state the journal started from. Until a transaction
//   writes the first page, the file's size cannot change (SQLite keeps the size in the first
//   page), so every commit before it must name the file's size; the first copy of the first
//   page carries a change counter one above the file's (or equal, when the same connection
//   already wrote the file's copy); and this store never shrinks its file, so that copy names
//   no smaller size.
// Returns why the journal does not belong, or empty when it does (or holds nothing to replay).
std::string ForeignJournalReason(const std::filesystem::path& file,
                                 const std::filesystem::path& wal) {
    unsigned char walHeader[32];
    std::size_t got = 0;
    std::uint64_t walSize = 0;
    if (!ReadStart(wal, walHeader, sizeof walHeader, got, &walSize) || got < sizeof walHeader)
        return {};
    const std::uint32_t magic = BigEndian32(walHeader);
    if ((magic & ~1u) != 0x377f0682u || BigEndian32(walHeader + 4) != 3007000u) return {};
    const bool bigEndian = (magic & 1u) != 0;
    const std::uint32_t pageSize = BigEndian32(walHeader + 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return {};
    std::uint32_t s0 = 0, s1 = 0;
    WalChecksum(bigEndian, walHeader, 24, s0, s1);
    if (s0 != BigEndian32(walHeader + 24) || s1 != BigEndian32(walHeader + 28)) return {};

    // The frames SQLite would replay: every frame up to the last commit of the valid chain.
    struct Commit {
        std::uint32_t size;
        bool firstPageBefore;  // a copy of the first page came at or before this commit
    };
    std::vector<Commit> commits;
    std::vector<std::vector<unsigned char>> firstPages;  // in the order written
    std::size_t committedFirstPages = 0;
    std::uint32_t firstFramePage = 0;
    {
        const int fd = ::open(wal.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return {};
        std::vector<unsigned char> frame(24 + std::size_t{pageSize});
        off_t offset = 32;
        for (;;) {
            if (::pread(fd, frame.data(), frame.size(), offset) !=
                static_cast<ssize_t>(frame.size()))
                break;
            offset += static_cast<off_t>(frame.size());
            if (std::memcmp(frame.data() + 8, walHeader + 16, 8) != 0) break;  // salts
            WalChecksum(bigEndian, frame.data(), 8, s0, s1);
            WalChecksum(bigEndian, frame.data() + 24, pageSize, s0, s1);
            if (s0 != BigEndian32(frame.data() + 16) || s1 != BigEndian32(frame.data() + 20)) break;
            const std::uint32_t page = BigEndian32(frame.data());
            if (page == 0) break;
            if (offset == static_cast<off_t>(32 + frame.size())) firstFramePage = page;
            if (page == 1) firstPages.emplace_back(frame.begin() + 24, frame.end());
            if (const std::uint32_t size = BigEndian32(frame.data() + 4); size != 0) {
                commits.push_back({size, !firstPages.empty()});
                committedFirstPages = firstPages.size();
            }
        }
        ::close(fd);
    }
    if (commits.empty()) return {};  // nothing in it would be replayed
    firstPages.resize(committedFirstPages);

    std::vector<unsigned char> page1(pageSize);
    std::uint64_t fileSize = 0;
    if (!ReadStart(file, page1.data(), page1.size(), got, &fileSize) || got < 100)
        return "its file holds no pages for it to follow";
    const std::uint32_t filePageSize =
        (std::uint32_t{page1[16]} << 8 | page1[17]) == 1 ? 65536u
                                                         : (std::uint32_t{page1[16]} << 8 | page1[17]);
    if (filePageSize != pageSize) {
        return "its pages are of " + std::to_string(pageSize) + " bytes, the file's of " +
               std::to_string(filePageSize);
    }
    if (got == pageSize) {
        for (const auto& copy : firstPages) {
            if (std::memcmp(copy.data(), page1.data(), pageSize) == 0) return {};
        }
    }
    const std::uint32_t mark = BigEndian32(page1.data() + kMarkOffset);
    const std::uint32_t session = BigEndian32(page1.data() + kSessionOffset);
    const bool stamped = firstFramePage == 1;
    const std::uint32_t journalMark = stamped ? BigEndian32(firstPages[0].data() + kMarkOffset) : 0;
    const std::uint32_t journalSession =
        stamped ? BigEndian32(firstPages[0].data() + kSessionOffset) : 0;
    if (mark != 0) {
        if (!stamped || journalMark == 0) return "it carries no mark, the save does";
        if (journalMark != mark) {
            return "it was written on another save (mark " + std::to_string(journalMark) +
                   ", this save's is " + std::to_string(mark) + ")";
        }
        if (journalSession != session + 1) {
            return "it was begun on session " + std::to_string(journalSession - 1) +
                   " of this save, the file is at session " + std::to_string(session);
        }
        return {};
    }
    const bool giving = stamped && journalMark != 0 && journalSession == 0;
    for (const auto& copy : firstPages) {
        if (BigEndian32(copy.data() + kMarkOffset) != 0 && !giving)
            return "it was written on a save with a mark, this one has none";
    }

    const std::uint32_t counter = BigEndian32(page1.data() + 24);
    // The size in the header counts only while it was written with the counter it sits beside.
    std::uint32_t pages = BigEndian32(page1.data() + 28);
    if (pages == 0 || BigEndian32(page1.data() + 92) != counter)
        pages = static_cast<std::uint32_t>(fileSize / pageSize);
    for (const Commit& commit : commits) {
        if (commit.firstPageBefore) break;
        if (commit.size != pages) {
            return "it was written over a file of " + std::to_string(commit.size) +
                   " pages, this one has " + std::to_string(pages);
        }
    }
    if (!firstPages.empty()) {
        const std::uint32_t next = BigEndian32(firstPages[0].data() + 24);
        if (next != counter && next != counter + 1) {
            return "it follows change " + std::to_string(next - 1) + " of its file, this one is at " +
                   std::to_string(counter);
        }
        if (const std::uint32_t size = BigEndian32(firstPages[0].data() + 28); size < pages) {
            return "it would shrink the file from " + std::to_string(pages) + " pages to " +
                   std::to_string(size);
        }
    }
    return {};
}

}  // namespace

struct PrefsStore::Impl {
    Log& log;
    std::filesystem::path file;
    std::filesystem::path movedAside;
    std::filesystem::path journalAside;
    std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>> values;

    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    sqlite3_stmt* eraseAll = nullptr;
    // Set after a failed write so a full disk gives one error line, not one per write.
    bool writesFailing = false;
    // A journal was found beside the file at this open: SQLite replays it.
    bool hasJournal = false;
    // The file carries its mark and every journal of this session starts with a stamp; false
    // while a save from before the marks could not be given one (it stays as it was).
    bool marked = false;
    // The save's mark, and the session the open store is at (what its last stamp wrote).
    std::uint32_t mark = 0;
    std::uint32_t session = 0;
    // A checkpoint has copied the journal into the file: the next commit begins a new journal,
    // and must be a stamp.
    bool stampDue = false;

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
        marked = stampDue = false;
    }

    // SQLite's own checkpoint after a commit, at its usual size of journal, made here so that
    // the store knows when a new journal begins.
    static constexpr int kCheckpointFrames = 1000;
    static int AfterCommit(void* self, sqlite3* db, const char* name, int frames) {
        auto* impl = static_cast<Impl*>(self);
        if (frames < kCheckpointFrames) return SQLITE_OK;
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (impl->marked) impl->stampDue = true;
        return SQLITE_OK;
    }

    static std::uint32_t RandomMark() {
        std::uint32_t mark = 0;
        while (mark == 0) sqlite3_randomness(sizeof mark, &mark);
        return mark;
    }

    OpenError ReadHeaderField(const char* pragma, std::uint32_t& value) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) value = static_cast<std::uint32_t>(sqlite3_column_int(stmt, 0));
        sqlite3_finalize(stmt);
        return rc == SQLITE_ROW ? OpenError{} : FromSqlite(rc, db, "read the save's mark");
    }

    // Copies the whole journal into the file and empties it; true when the journal is empty.
    bool CheckpointAll() {
        int frames = -1;
        const int rc =
            sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &frames, nullptr);
        return rc == SQLITE_OK && frames == 0;
    }

    // Writes the session after this one, with the mark, as a commit of the first page alone:
    // right after a checkpoint it is the first frame of the new journal.
    bool Stamp(std::uint32_t mark) {
        const std::uint32_t next = session + 1;
        const std::string sql =
            "BEGIN; PRAGMA application_id=" + std::to_string(static_cast<std::int32_t>(mark)) +
            "; PRAGMA user_version=" + std::to_string(static_cast<std::int32_t>(next)) +
            "; COMMIT";
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        session = next;
        stampDue = false;
        return true;
    }
    bool Stamp() { return Stamp(mark); }

    // Once the file is known to be ours: the journal taken in is copied into it, a save without
    // a mark gets one (written alone in a fresh journal and copied into the file at once), and
    // this session's journal starts with its stamp. A save that cannot be marked now plays on
    // without one and is trusted as before.
    void MarkSession() {
        marked = false;
        std::uint32_t mark = 0;
        if (ReadHeaderField("PRAGMA application_id", mark).failure != Failure::None ||
            ReadHeaderField("PRAGMA user_version", session).failure != Failure::None)
            return;
        const bool emptied = CheckpointAll();
        if (mark == 0) {
            if (!emptied) return;
            const std::uint32_t fresh = RandomMark();
            session = std::numeric_limits<std::uint32_t>::max();  // the stamp writes session 0
            if (!Stamp(fresh)) return;
            mark = fresh;
            CheckpointAll();
        }
        this->mark = mark;
        marked = true;
        // A failed stamp is tried again before the next write, which waits for it.
        if (!Stamp()) stampDue = true;
    }

    void OpenOrRecover(const std::filesystem::path& path) {
        std::error_code ec;
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            log.Error("prefs: cannot create the folder of " + Quoted(path) + " (" + ec.message() +
                      "); keeping values in memory for this run, nothing will be saved");
            return;
        }

        // A file that looks like a store gets its journal checked, and a read-only one is read.
        // Anything else goes to the rules below, which move the file and its journal together.
        if (CheckHeader(path).failure == Failure::None && std::filesystem::exists(path, ec)) {
            const bool readOnly = CannotWrite(path);
            const std::string foreign = HeldElsewhere(path) ? std::string() : JournalProblem(path);
            if (readOnly) {
                LoadReadOnly(path, !foreign.empty(), foreign);
                return;
            }
            if (!foreign.empty() && !SetJournalAside(path, foreign)) return;
        }

        OpenError error = Open(path);
        if (error.failure == Failure::ForeignJournal) {
            if (!SetJournalAside(path, error.reason)) return;
            error = Open(path);
        }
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
                  "); moved it to " + Quoted(aside) + " and started a fresh store at " +
                  Quoted(path));
        OpenError fresh = Open(path);
        if (fresh.failure != Failure::None) FallBackToMemory(path, fresh.reason);
    }

    // The file, or its folder (where SQLite must keep the journal), cannot be written.
    static bool CannotWrite(const std::filesystem::path& path) {
        const std::filesystem::path folder =
            path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
        return ::access(path.c_str(), W_OK) != 0 || ::access(folder.c_str(), W_OK | X_OK) != 0;
    }

    // Another process holds SQLite's lock on the file (another copy of the game): its journal is
    // live and changing, so it is not judged (the open then finds the store out of reach).
    static bool HeldElsewhere(const std::filesystem::path& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return false;
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = 0x40000000;  // SQLite's lock bytes: pending, reserved, shared
        probe.l_len = 512;
        const bool held = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
        ::close(fd);
        return held;
    }

    // Why the journal beside the file must not be replayed into it; empty when it may be.
    static std::string JournalProblem(const std::filesystem::path& path) {
        const std::filesystem::path wal = WithSuffix(path, "-wal");
        if (std::string what = NotARegularFile(wal); !what.empty()) return "it is " + what;
        return ForeignJournalReason(path, wal);
    }

    // Moves the journal to "<file>-wal.foreign-<time>[-n]" beside it, so the file opens alone.
    // When it cannot be moved, the file is read without it and the run goes on in memory.
    bool SetJournalAside(const std::filesystem::path& path, const std::string& reason) {
        const std::filesystem::path wal = WithSuffix(path, "-wal");
        const std::string base = wal.string() + ".foreign-" + Timestamp();
        std::filesystem::path aside = base;
        std::error_code ec;
        for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n)
            aside = base + "-" + std::to_string(n);
        std::filesystem::rename(wal, aside, ec);
        if (ec) {
            LoadReadOnly(path, true,
                         reason + ", and it could not be moved aside: " + ec.message());
            return false;
        }
        journalAside = aside;
        log.Error("prefs: the journal " + Quoted(wal) + " does not belong to " + Quoted(path) +
                  " (" + reason + "); moved it to " + Quoted(aside) +
                  " and kept the save as it was");
        return true;
    }

    static std::string ImmutableUri(const std::filesystem::path& path) {
        std::string uri = "file:";
        for (const unsigned char c : path.string()) {
            if (std::isalnum(c) || std::strchr("/-._~", c)) {
                uri += static_cast<char>(c);
            } else {
                static constexpr char kHex[] = "0123456789ABCDEF";
                uri += '%';
                uri += kHex[c >> 4];
                uri += kHex[c & 15];
            }
        }
        return uri + "?immutable=1";
    }

    // Reads the values of a store that cannot be written (or whose journal must not be
    // replayed into it and cannot be moved), so the player keeps the progress; the run goes on
    // in memory. With `withoutJournal` only the main file is read.
    void LoadReadOnly(const std::filesystem::path& path, bool withoutJournal,
                      const std::string& journalReason) {
        Close();
        values.clear();
        std::error_code ec;
        const auto walSize = std::filesystem::file_size(WithSuffix(path, "-wal"), ec);
        const bool readJournal = !withoutJournal && !ec && walSize > 0;
        // SQLite reads a journal only through a connection that may write beside it, so a
        // journal to be read is read from copies in a temporary folder; the main file alone is
        // read in place, as a file nobody changes.
        std::filesystem::path source = path;
        std::filesystem::path tempDir;
        OpenError error;
        if (readJournal) {
            std::string pattern =
                (std::filesystem::temp_directory_path(ec) / "soldier-prefs-XXXXXX").string();
            if (!ec && ::mkdtemp(pattern.data())) {
                tempDir = pattern;
                source = tempDir / "prefs.db";
                std::filesystem::copy_file(path, source, ec);
                if (!ec) std::filesystem::copy_file(WithSuffix(path, "-wal"),
                                                    WithSuffix(source, "-wal"), ec);
            } else if (!ec) {
                ec = std::error_code(errno, std::generic_category());
            }
            if (ec) error = {Failure::OutOfReach, "copy it with its journal: " + ec.message()};
        }
        file = source;
        if (error.failure == Failure::None) {
            const int rc = readJournal
                               ? OpenHardened(source.string(), &db,
                                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX)
                               : OpenHardened(ImmutableUri(source), &db,
                                              SQLITE_OPEN_READONLY | SQLITE_OPEN_URI |
                                                  SQLITE_OPEN_NOMUTEX);
            if (rc != SQLITE_OK) error = FromSqlite(rc, db, "open");
        }
        if (error.failure == Failure::None) error = Exec("PRAGMA locking_mode=EXCLUSIVE", "read");
        bool fresh = false;
        if (error.failure == Failure::None) error = CheckShape(fresh);
        if (error.failure == Failure::None && !fresh) error = Load();
        Close();
        file.clear();
        if (!tempDir.empty()) std::filesystem::remove_all(tempDir, ec);
        const std::string why =
            journalReason.empty()
                ? Quoted(path) + " cannot be written"
                : Quoted(path) + "'s journal " + Quoted(WithSuffix(path, "-wal")) +
                      " does not belong to it (" + journalReason + ")";
        if (error.failure != Failure::None) {
            values.clear();
            log.Error("prefs: " + why + " and cannot be read (" + error.reason +
                      "); keeping values in memory for this run, nothing will be saved");
            return;
        }
        log.Error("prefs: " + why + "; loaded its " + std::to_string(values.size()) +
                  " keys" + (withoutJournal ? " without the journal" : "") +
                  ", and this run plays on in memory: nothing will be saved");
    }

    void FallBackToMemory(const std::filesystem::path& path, const std::string& reason) {
        log.Error("prefs: cannot use " + Quoted(path) + " (" + reason +
                  "); keeping values in memory for this run, nothing will be saved");
    }

    // Renames the file and its journal to "<file>.broken-<time>[-n]" beside it. The journal
    // goes first: one left behind would be replayed into the fresh store. On any failure the
    // renames are undone, so the caller never starts a store next to a stray journal.
    std::string MoveAside(const std::filesystem::path& path, std::filesystem::path& aside,
                          std::string_view why = "broken") {
        std::string base = path.string() + "." + std::string(why) + "-" + Timestamp();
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
        std::error_code ec;
        const auto walSize = std::filesystem::file_size(WithSuffix(path, "-wal"), ec);
        hasJournal = !ec && walSize > 0;
        int rc = OpenHardened(path.string(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
        if (rc != SQLITE_OK) return FromSqlite(rc, db, "open");
        // Until the file is known to be ours, closing must not checkpoint a journal into it
        // (nor then delete the journal): a file moved aside keeps every byte it had.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_wal_hook(db, &Impl::AfterCommit, this);
        if (OpenError e = Prepare(); e.failure != Failure::None) return e;
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        MarkSession();
        return {};
    }

    // A file that does not even start like an SQLite file is never handed to SQLite, which
    // would otherwise act on a journal found beside it. Nor is anything but a regular file:
    // reading a named pipe would wait for a writer forever.
    static OpenError CheckHeader(const std::filesystem::path& path) {
        if (std::string what = NotARegularFile(path); !what.empty()) {
            return {Failure::NotAStore, "it is " + what + ", not a file"};
        }
        static constexpr char kMagic[] = "SQLite format 3";  // with its NUL: 16 bytes
        unsigned char head[sizeof kMagic] = {};
        std::size_t got = 0;
        if (!ReadStart(path, head, sizeof head, got)) {
            if (!std::filesystem::exists(path)) return {};
            // Swapped for something else since the stat, or unreadable: SQLite says which.
            if (!NotARegularFile(path).empty()) return {Failure::NotAStore, "it is not a file"};
            return {};
        }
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

        // A journal that passed the checks of its frames can still be another file's, built on
        // pages the same as ours: the pages it mixes in then do not fit the file's tree.
        // A file cut short or with damaged pages alone can still show its schema and some rows:
        // loaded, it would play with part of its progress and the next write would overwrite
        // what is left. The check reads every page, so such a file is set aside whole instead.
        if (OpenError e = CheckPages(); e.failure != Failure::None) return e;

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

    OpenError CheckPages() {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        std::string result;
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            result = text ? text : "";
        }
        OpenError error;
        if (rc != SQLITE_ROW) {
            error = FromSqlite(rc, db, hasJournal ? "check the file with its journal"
                                                  : "check the file");
            // This is the first read of the file's pages: SQLite's plain error here is about
            // the bytes (a header of a format it does not know, a schema it cannot parse), not
            // about reaching the file. Taken for the latter, the file would be kept and played
            // in memory at every start, never saving again.
            if ((rc & 0xff) == SQLITE_ERROR) error.failure = Failure::NotAStore;
        }
        sqlite3_finalize(stmt);
        if (error.failure == Failure::OutOfReach) return error;
        if (!hasJournal) {
            if (error.failure != Failure::None) return error;
            if (result != "ok") return {Failure::NotAStore, "it fails SQLite's check: " + result};
            return {};
        }
        if (error.failure != Failure::None) return {Failure::ForeignJournal, error.reason};
        if (result != "ok") {
            return {Failure::ForeignJournal, "with it the file fails SQLite's check: " + result};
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

    // An empty file becomes a store; a file with anything but our table in it is someone else's,
    // and so is our table with anything beside it (a trigger, a view, another table or index).
    OpenError CheckShape(bool& fresh) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db,
                                    "SELECT count(*), count(*) FILTER (WHERE type = 'table' AND "
                                    "name = 'prefs'), group_concat(CASE WHEN type <> 'table' OR "
                                    "name <> 'prefs' THEN type || ' ' || quote(name) END, ', ') "
                                    "FROM sqlite_schema",
                                    -1, &stmt, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        if (rc != SQLITE_ROW) {
            OpenError error = FromSqlite(rc, db, "read the schema");
            sqlite3_finalize(stmt);
            return error;
        }
        const std::int64_t objects = sqlite3_column_int64(stmt, 0);
        const bool hasPrefs = sqlite3_column_int64(stmt, 1) == 1;
        const auto* others = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
        const std::string extra = others ? others : "";
        sqlite3_finalize(stmt);
        fresh = objects == 0;
        if (!fresh && !hasPrefs) return {Failure::NotAStore, "it holds tables of another kind"};
        if (hasPrefs && objects > 1) {
            return {Failure::NotAStore,
                    "it holds more than the prefs table (" + extra + "), none of it run"};
        }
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
            // Stored widened from a float, so narrowing gives back the very float written; a
            // finite double past the float range was never one and would read as infinite.
            const double wide = sqlite3_column_double(stmt, 2);
            if (std::isfinite(wide) && std::fabs(wide) > std::numeric_limits<float>::max()) {
                log.Warning("prefs: skipped key '" + key + "': " + std::to_string(wide) +
                            " does not fit a float");
                return;
            }
            value = static_cast<float>(wide);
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
        // No write goes into a new journal before its stamp: one that did would make the
        // journal look like another save's at the next open.
        if (stampDue && !Stamp()) {
            sqlite3_reset(stmt);
            if (!writesFailing) {
                log.Error("prefs: could not begin a new journal for " + Quoted(file) + " (" +
                          sqlite3_errmsg(db) +
                          "); this run goes on with its changes in memory only; further "
                          "failures are not logged until a write works again");
            }
            writesFailing = true;
            return false;
        }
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
        if (marked) stampDue = true;
        if (rc != SQLITE_OK) {
            log.Warning("prefs: could not checkpoint " + Quoted(file) + " (" + sqlite3_errmsg(db) +
                        "); the values are safe in its journal");
        }
    }

    // Why the journal beside `path` keeps it from being read alone; empty when there is none.
    static std::string UnreadJournal(const std::filesystem::path& path) {
        for (const char* suffix : {"-wal", "-journal"}) {
            const std::filesystem::path journal = WithSuffix(path, suffix);
            std::error_code ec;
            const auto status = std::filesystem::symlink_status(journal, ec);
            if (!std::filesystem::exists(status)) continue;
            if (!std::filesystem::is_regular_file(status) ||
                std::filesystem::file_size(journal, ec) != 0 || ec) {
                return "it has a journal beside it, " + Quoted(journal) +
                       ", with writes that are not in the file yet; open it as the game's save "
                       "once to take them in, then copy the file alone";
            }
        }
        return {};
    }

    // Why `path` is not a store of this game, read without changing a byte; empty when it is.
    static std::string NotASave(const std::filesystem::path& path) {
        if (std::string what = NotARegularFile(path); !what.empty()) return "it is " + what;
        std::error_code ec;
        const auto status = std::filesystem::status(path, ec);
        if (ec && ec != std::errc::no_such_file_or_directory)
            return "it cannot be reached: " + ec.message();
        if (!std::filesystem::exists(status)) return "there is no such file";
        if (OpenError e = CheckHeader(path); e.failure != Failure::None) return e.reason;
        const auto size = std::filesystem::file_size(path, ec);
        if (ec) return "it cannot be read: " + ec.message();
        if (size == 0) return "it is empty";
        // The file is read as a file nobody changes, so writes still in a journal beside it
        // would be missed: the save read would be older than the one the game would open.
        if (std::string why = UnreadJournal(path); !why.empty()) return why;
        Log quiet;
        Impl probe(quiet);
        OpenError error;
        int rc = OpenHardened(ImmutableUri(path), &probe.db,
                              SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX);
        if (rc != SQLITE_OK) return FromSqlite(rc, probe.db, "open").reason;
        bool fresh = false;
        if (error = probe.CheckShape(fresh); error.failure != Failure::None) return error.reason;
        if (fresh) return "it holds no tables";
        if (error = probe.CheckPages(); error.failure != Failure::None) return error.reason;
        if (error = probe.PrepareWrites(); error.failure != Failure::None) return error.reason;
        if (error = probe.Load(); error.failure != Failure::None) return error.reason;
        return {};
    }

    // Copies the open store, as of its last commit, to `to` through SQLite's online backup: a
    // file of its own (no journal beside it), written under a temporary name and then renamed,
    // so `to` is never half written.
    std::string CopyTo(sqlite3* from, const std::filesystem::path& to) {
        std::filesystem::path partial = to;
        partial += ".partial-" + std::to_string(::getpid());
        std::error_code ec;
        std::filesystem::remove(partial, ec);
        sqlite3* out = nullptr;
        std::string error;
        if (OpenHardened(partial.string(), &out,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX) != SQLITE_OK) {
            error = std::string("cannot create ") + Quoted(partial) + ": " + sqlite3_errmsg(out);
        } else if (sqlite3_backup* backup = sqlite3_backup_init(out, "main", from, "main");
                   !backup) {
            error = std::string("cannot start the copy: ") + sqlite3_errmsg(out);
        } else {
            const int rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE) {
                error = std::string("the copy failed: ") + sqlite3_errstr(rc);
            } else if (sqlite3_exec(out, "PRAGMA journal_mode=DELETE", nullptr, nullptr,
                                    nullptr) != SQLITE_OK) {
                error = std::string("cannot finish the copy: ") + sqlite3_errmsg(out);
            } else if (const std::string mark =
                           "PRAGMA application_id=" +
                           std::to_string(static_cast<std::int32_t>(RandomMark())) +
                           "; PRAGMA user_version=0";
                       sqlite3_exec(out, mark.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
                // A copy is a save of its own: with the original's mark, a journal of the
                // original left beside it later would pass for its own.
                error = std::string("cannot mark the copy: ") + sqlite3_errmsg(out);
            }
        }
        sqlite3_close(out);
        if (error.empty()) {
            std::filesystem::rename(partial, to, ec);
            if (ec) error = "cannot rename the copy to " + Quoted(to) + ": " + ec.message();
        }
        if (!error.empty()) {
            std::filesystem::remove(partial, ec);
            std::filesystem::remove(WithSuffix(partial, "-journal"), ec);
            std::filesystem::remove(WithSuffix(partial, "-wal"), ec);
        }
        return error;
    }

    static bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
        std::error_code ec;
        return std::filesystem::equivalent(a, b, ec);
    }

    std::string BackupTo(const std::filesystem::path& to) {
        if (!db) return "the save is not open";
        if (SameFile(to, file)) return Quoted(to) + " is the save itself";
        std::error_code ec;
        const auto status = std::filesystem::symlink_status(to, ec);
        if (ec && ec != std::errc::no_such_file_or_directory)
            return "cannot reach " + Quoted(to) + ": " + ec.message();
        if (std::filesystem::exists(status)) {
            if (std::string why = NotASave(to); !why.empty())
                return Quoted(to) + " exists and is not a save of this game (" + why +
                       "); it was left as it is";
        }
        return CopyTo(db, to);
    }

    // The store is closed (which copies its journal into it), the file is copied whole from
    // `from` under a temporary name, the save it replaces is moved aside, the copy takes its
    // name and is opened again. A save without a key is replaced, not kept.
    std::string RestoreFrom(const std::filesystem::path& from, std::filesystem::path& keptAside) {
        keptAside.clear();
        if (!db) return "the save is not open";
        if (SameFile(from, file)) return Quoted(from) + " is the save itself";
        if (std::string why = NotASave(from); !why.empty())
            return Quoted(from) + " is not a save of this game (" + why + "); nothing was changed";

        const std::filesystem::path path = file;
        const bool keep = !values.empty();
        sqlite3* source = nullptr;
        std::filesystem::path copy = path;
        copy += ".restoring";
        std::string error;
        if (OpenHardened(ImmutableUri(from), &source,
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX) != SQLITE_OK) {
            error = std::string("cannot open ") + Quoted(from) + ": " + sqlite3_errmsg(source);
        } else {
            error = CopyTo(source, copy);
        }
        sqlite3_close(source);
        if (!error.empty()) return error + "; nothing was changed";

        Close();
        std::error_code ec;
        if (keep) {
            if (std::string moveError = MoveAside(path, keptAside, "replaced"); !moveError.empty()) {
                std::filesystem::remove(copy, ec);
                keptAside.clear();
                Open(path);
                return "cannot move the save aside (" + moveError + "); nothing was changed";
            }
        }
        std::filesystem::rename(copy, path, ec);
        if (ec) {
            error = "cannot put the copy in place: " + ec.message();
            if (keep) {
                std::filesystem::rename(keptAside, path, ec);
                keptAside.clear();
            }
            Open(path);
            return error + "; nothing was changed";
        }
        if (OpenError e = Open(path); e.failure != Failure::None)
            return "the restored save does not open: " + e.reason;
        return {};
    }

    const Value* Find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second.value;
    }
};

PrefsStore::PrefsStore(const std::filesystem::path& file, Log& log) : impl_(std::make_unique<Impl>(log)) {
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

const std::filesystem::path& PrefsStore::JournalMovedAside() const {
    return impl_->journalAside;
}

std::string PrefsStore::BackupTo(const std::filesystem::path& to) {
    return impl_->BackupTo(to);
}

std::string PrefsStore::RestoreFrom(const std::filesystem::path& from,
                                    std::filesystem::path& keptAside) {
    return impl_->RestoreFrom(from, keptAside);
}

std::string PrefsStore::NotASave(const std::filesystem::path& file) {
    return Impl::NotASave(file);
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
