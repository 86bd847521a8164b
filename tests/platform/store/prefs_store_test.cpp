#include "platform/store/prefs_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A missing file gives an empty string rather than an error, which the broken-file test relies on
// when a case has no journal.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    // Opening the stream creates the file even when there are no bytes to write, which is how the
    // zero-byte test gets its file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path WithSuffix(fs::path path, const char* suffix) {
    // Appends to the name itself, where operator/ would add a folder level: "prefs.db" and "-wal"
    // give "prefs.db-wal", the name SQLite gives the journal.
    path += suffix;
    return path;
}

// Edits a closed store file from outside, as a tool or an older build would.
void RawExec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only; the calling test is marked as failed but goes
    // on running.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // EXPECT rather than ASSERT, so that the message and the connection are still released when
    // the SQL fails.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// Returns the first column of the first row, or -1 if the open, the prepare or the step fails.
// Callers must expect a value other than -1 to tell a result from a failure.
int QueryInt(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    int value = -1;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int(stmt, 0);
    // The statement has to go before the connection, since sqlite3_close refuses to close while
    // one is outstanding. Both calls accept null, so the failure paths need no branches.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

std::vector<std::string> ErrorLines(const Log& log) {
    std::vector<std::string> lines;
    for (const Log::Line& line : log.Lines()) {
        if (line.level == LogLevel::Error) lines.push_back(line.text);
    }
    return lines;
}

// Gives the float's representation, so that comparisons tell apart values that == treats as equal,
// such as 0.0f and -0.0f. The memcpy avoids reading a float through an integer pointer.
std::uint32_t Bits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

class PrefsStoreFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        // mkdtemp overwrites the six X's in place, so pattern must be a mutable string and holds
        // the real folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "prefs.db";
    }
    void TearDown() override {
        // With an error code remove_all reports failure here instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Every name in the folder but the store itself and its journal: what a broken open left.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::string name = entry.path().filename().string();
            if (name != "prefs.db" && name != "prefs.db-wal" && name != "prefs.db-shm")
                names.push_back(name);
        }
        // Directory iteration has no defined order, so the names are sorted to keep results
        // stable.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    fs::path file;
    Log log;
};

// Each rule is checked on an in-memory store and, on disk, after the store is closed and opened
// again, so the file must carry exactly what memory holds.
class PrefsStoreRulesTest : public PrefsStoreFileTest, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        PrefsStoreFileTest::SetUp();
        Reopen();
    }
    bool OnDisk() const { return GetParam(); }
    // In memory only the first call builds a store and later calls keep it, since its values would
    // be lost with it. On disk each call closes the store and loads it again from the file.
    void Reopen() {
        if (store && !OnDisk()) return;
        // The old store must be gone before the new one is built. Assignment alone would construct
        // the new one first, which would find the file in use and fall back to memory.
        store.reset();
        store =
            OnDisk() ? std::make_unique<PrefsStore>(file, log) : std::make_unique<PrefsStore>(log);
        ASSERT_EQ(log.ErrorCount(), 0u);
    }

    // Destroyed before the base fixture's log, which it was built with, but after TearDown has
    // removed the folder; POSIX allows deleting files that are still open.
    std::unique_ptr<PrefsStore> store;
};

INSTANTIATE_TEST_SUITE_P(Backing, PrefsStoreRulesTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OnDisk" : "InMemory"; });

TEST_P(PrefsStoreRulesTest, ReadsOfAnotherTypeOrAnAbsentKeyGiveTheDefault) {
    store->SetInt("Lives", 3);
    store->SetFloat("Sound", 0.5f);
    store->SetString("Name", "Ace");
    Reopen();

    struct Case {
        const char* key;
        bool has;
        int asInt;
        float asFloat;
        std::string asString;
    };
    // Each row gives the results expected when -7, -7.0f and "dflt" are passed as defaults.
    // "Lives" holds the int 3 yet reads as -7.0f, so numbers are not converted between types, and
    // "lives" shows that keys are case-sensitive.
    const Case cases[] = {
        {"Lives", true, 3, -7.0f, "dflt"},   {"Sound", true, -7, 0.5f, "dflt"},
        {"Name", true, -7, -7.0f, "Ace"},    {"Missing", false, -7, -7.0f, "dflt"},
        {"lives", false, -7, -7.0f, "dflt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->HasKey(c.key), c.has);
        EXPECT_EQ(store->GetInt(c.key, -7), c.asInt);
        EXPECT_EQ(store->GetFloat(c.key, -7.0f), c.asFloat);
        EXPECT_EQ(store->GetString(c.key, "dflt"), c.asString);
    }
    EXPECT_EQ(store->GetInt("Missing"), 0);
    EXPECT_EQ(store->GetString("Missing"), "");
}

TEST_P(PrefsStoreRulesTest, WritingAnotherTypeReplacesTheValue) {
    store->SetFloat("Sound", 0.5f);
    store->SetInt("Sound", 3);
    Reopen();
    EXPECT_EQ(store->GetInt("Sound", -1), 3);
    EXPECT_EQ(store->GetFloat("Sound", -1.0f), -1.0f);

    store->SetString("Sound", "loud");
    Reopen();
    EXPECT_EQ(store->GetString("Sound"), "loud");
    EXPECT_EQ(store->GetInt("Sound", -1), -1);
    // A single entry after three writes of three types shows that the type is not part of the key;
    // on disk this also covers the rows loaded back.
    ASSERT_EQ(store->Entries().size(), 1u);
    EXPECT_EQ(store->Entries()[0].type, PrefsStore::Type::String);
}

TEST_P(PrefsStoreRulesTest, DeleteKeyAndDeleteAll) {
    store->SetInt("a", 1);
    store->SetFloat("b", 2.0f);
    store->SetString("c", "3");
    store->DeleteKey("b");
    // Deleting an absent key must not count as an error: on disk, the Reopen that follows asserts
    // an error count of zero.
    store->DeleteKey("never-written");
    Reopen();
    EXPECT_TRUE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetFloat("b", -1.0f), -1.0f);
    EXPECT_TRUE(store->HasKey("c"));

    store->DeleteAll();
    Reopen();
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_EQ(store->GetInt("a", -1), -1);
    EXPECT_EQ(store->GetString("c", "gone"), "gone");

    // A key deleted and written again must be written, not skipped as unchanged.
    store->SetInt("a", 1);
    Reopen();
    EXPECT_EQ(store->GetInt("a", -1), 1);
}

TEST_P(PrefsStoreRulesTest, ValuesComeBackExactly) {
    // Values that a detour through short decimal text, or a flush of tiny numbers to zero, would
    // change. 16777217 is 2^24 + 1, which a float cannot hold, so the last entry is really
    // 16777216.0f.
    const float floats[] = {0.1f,
                            1.0f / 3.0f,
                            -2.5e-7f,
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            16777217.0f};
    const int ints[] = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // The explicit length 10 counts three letters, the nul and six letters; without it the string
    // would end at the nul. The empty string is read back with default "dflt", so an empty value
    // cannot pass for an absent key.
    const std::string strings[] = {"", "Ünïcödé ✓", std::string("nul\0inside", 10),
                                   std::string(100000, 'x')};
    for (std::size_t i = 0; i < std::size(floats); ++i)
        store->SetFloat(PrefsStore::Key("f", static_cast<int>(i)), floats[i]);
    for (std::size_t i = 0; i < std::size(ints); ++i)
        store->SetInt(PrefsStore::Key("i", static_cast<int>(i)), ints[i]);
    for (std::size_t i = 0; i < std::size(strings); ++i)
        store->SetString(PrefsStore::Key("s", static_cast<int>(i)), strings[i]);
    // -0.0f == 0.0f, yet it is another value and must not be skipped as unchanged.
    store->SetFloat("zero", 0.0f);
    store->SetFloat("zero", -0.0f);
    // NaN is refused and leaves the old value.
    store->SetFloat("volume", 0.75f);
    // The refusal must be logged below Error level, because Reopen on disk asserts that no errors
    // were counted.
    store->SetFloat("volume", std::nanf(""));
    EXPECT_TRUE(log.Contains("NaN"));
    Reopen();

    for (std::size_t i = 0; i < std::size(floats); ++i) {
        EXPECT_EQ(Bits(store->GetFloat(PrefsStore::Key("f", static_cast<int>(i)), -1.0f)),
                  Bits(floats[i]))
            << floats[i];
    }
    // The default 42 is not among the stored ints, so a lost key cannot pass; -1 would not do, as
    // it is one of them.
    for (std::size_t i = 0; i < std::size(ints); ++i)
        EXPECT_EQ(store->GetInt(PrefsStore::Key("i", static_cast<int>(i)), 42), ints[i]);
    for (std::size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(store->GetString(PrefsStore::Key("s", static_cast<int>(i)), "dflt"), strings[i]);
    // Checks the sign bit because an equality test would accept 0.0f too. The default is positive,
    // so a lost key fails as well.
    EXPECT_TRUE(std::signbit(store->GetFloat("zero", 1.0f)));
    EXPECT_EQ(store->GetFloat("volume"), 0.75f);
}

TEST_P(PrefsStoreRulesTest, EntriesAreInKeyOrderWithTheirTypes) {
    // Written in the order b, c, a, so that key order cannot be mistaken for the order of writing.
    store->SetString("b", "two");
    store->SetInt("c", 3);
    store->SetFloat("a", 1.5f);
    Reopen();

    const std::vector<PrefsStore::Entry> entries = store->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "a");
    EXPECT_EQ(entries[0].type, PrefsStore::Type::Float);
    EXPECT_EQ(entries[0].floatValue, 1.5f);
    EXPECT_EQ(entries[1].key, "b");
    EXPECT_EQ(entries[1].type, PrefsStore::Type::String);
    EXPECT_EQ(entries[1].stringValue, "two");
    EXPECT_EQ(entries[2].key, "c");
    EXPECT_EQ(entries[2].type, PrefsStore::Type::Int);
    EXPECT_EQ(entries[2].intValue, 3);

    std::string visited;
    store->ForEach([&](const PrefsStore::Entry& e) { visited += e.key; });
    EXPECT_EQ(visited, "abc");
}

TEST(PrefsStoreKeyTest, JoinsNameAndNumber) {
    EXPECT_EQ(PrefsStore::Key("AvailMissions", 3), "AvailMissions3");
    EXPECT_EQ(PrefsStore::Key("AvailMissions", 12), "AvailMissions12");
    EXPECT_EQ(PrefsStore::Key("Slot", -1), "Slot-1");
    // The smallest int has no positive counterpart in int, so code that negates first and then
    // prints the digits would fail here.
    EXPECT_EQ(PrefsStore::Key("Slot", std::numeric_limits<int>::min()), "Slot-2147483648");
    EXPECT_EQ(PrefsStore::Key("", 0), "0");

    Log log;
    PrefsStore store(log);
    store.SetInt(PrefsStore::Key("AvailMissions", 3), 1);
    EXPECT_TRUE(store.HasKey("AvailMissions3"));
}

// Watches every connection opened while it lives, the store's own among them: counts their
// commits and, while `refuse` is set, turns each commit into a rollback. A save refuses
// triggers, so this stands where counting or refusing triggers would.
class CommitWatch {
  public:
    CommitWatch() {
        commits = 0;
        refuse = false;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Install));
    }
    ~CommitWatch() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Install)); }
    CommitWatch(const CommitWatch&) = delete;
    CommitWatch& operator=(const CommitWatch&) = delete;

    static inline int commits = 0;
    static inline bool refuse = false;

  private:
    static int OnCommit(void*) {
        ++commits;
        return refuse ? 1 : 0;
    }
    static int Install(sqlite3* db, char**, const sqlite3_api_routines*) {
        sqlite3_commit_hook(db, &OnCommit, nullptr);
        return SQLITE_OK;
    }
};

// SQLite itself skips a page whose bytes an update leaves as they were, so the file cannot tell
// a skipped write from a repeated one; every write of the store is a commit of its own.
TEST_F(PrefsStoreFileTest, AWriteOfTheStoredValueIsNotWritten) {
    {
        PrefsStore store(file, log);
        store.SetInt("Lives", 3);
        store.SetFloat("Sound", 0.0f);
        store.SetString("Name", "Ace");
    }
    CommitWatch watch;
    {
        PrefsStore store(file, log);
        CommitWatch::commits = 0;
        store.SetInt("Lives", 3);
        store.SetFloat("Sound", 0.0f);
        store.SetString("Name", "Ace");
        store.SetInt("Lives", 3);
        EXPECT_EQ(CommitWatch::commits, 0);
    }
    {
        // Writes that only look the same must still reach the file.
        PrefsStore store(file, log);
        CommitWatch::commits = 0;
        store.SetFloat("Lives", 3.0f);
        store.SetFloat("Sound", -0.0f);
        store.SetString("Name", "ace");
        EXPECT_EQ(CommitWatch::commits, 3);
    }
    EXPECT_EQ(log.ErrorCount(), 0u);
}

// Refused commits stand in for a full disk or an I/O error mid-game.
TEST_F(PrefsStoreFileTest, AFailedWriteIsLoggedOnceKeptInMemoryAndRetried) {
    PrefsStore(file, log).SetInt("Lives", 3);
    CommitWatch watch;
    {
        PrefsStore store(file, log);
        CommitWatch::refuse = true;
        store.SetInt("Lives", 13);
        store.SetInt("Ammo", 13);
        EXPECT_EQ(log.ErrorCount(), 1u);
        EXPECT_TRUE(log.Contains("'Lives'"));
        EXPECT_EQ(store.GetInt("Lives"), 13);
        EXPECT_EQ(store.GetInt("Ammo"), 13);

        CommitWatch::refuse = false;
        store.SetInt("Score", 1);
        EXPECT_TRUE(log.Contains("work again"));
        // The same value again is not skipped as unchanged: it never reached the file.
        CommitWatch::refuse = true;
        store.SetInt("Lives", 13);
        EXPECT_EQ(log.ErrorCount(), 2u);
        CommitWatch::refuse = false;
    }
    PrefsStore reopened(file, log);
    EXPECT_EQ(reopened.GetInt("Lives"), 3);
    EXPECT_FALSE(reopened.HasKey("Ammo"));
    EXPECT_EQ(reopened.GetInt("Score"), 1);
}

TEST_F(PrefsStoreFileTest, ValuesSurviveReopeningAndSaveLeavesThemInTheMainFile) {
    // Neither "a" nor "b" exists yet, so the store has to create the whole chain of folders.
    const fs::path nested = dir / "a" / "b" / "prefs.db";
    {
        PrefsStore store(nested, log);
        EXPECT_EQ(store.File(), nested);
        store.SetInt("Lives", 3);
        store.SetString("Name", "Ace");
        store.Save();
        // The journal must still exist, as file_size throws for a missing file, but hold nothing:
        // Save has moved its content into the main file.
        EXPECT_EQ(fs::file_size(WithSuffix(nested, "-wal")), 0u);
        // The main file alone, as a backup tool copying only it would see it.
        fs::copy_file(nested, file);
        // Written after the copy was taken, so the original must read 4 and the copy still 3.
        store.SetInt("Lives", 4);
    }
    PrefsStore reopened(nested, log);
    EXPECT_EQ(reopened.GetInt("Lives"), 4);
    EXPECT_EQ(reopened.GetString("Name"), "Ace");
    PrefsStore copy(file, log);
    EXPECT_EQ(copy.GetInt("Lives"), 3);
    EXPECT_EQ(copy.GetString("Name"), "Ace");
    EXPECT_EQ(log.ErrorCount(), 0u);
}

TEST_F(PrefsStoreFileTest, AZeroByteFileBecomesAStore) {
    // SQLite treats an empty file as a new, empty database, so it must be used in place and not
    // moved aside as broken.
    WriteBytes(file, "");
    {
        PrefsStore store(file, log);
        EXPECT_TRUE(store.MovedAside().empty());
        store.SetInt("Lives", 3);
    }
    PrefsStore store(file, log);
    EXPECT_EQ(store.GetInt("Lives"), 3);
    EXPECT_EQ(log.ErrorCount(), 0u);
    EXPECT_TRUE(Leftovers().empty());
}

struct BrokenCase {
    const char* name;
    // Creates the broken file at the given path; it runs before the store under test is opened.
    std::function<void(const fs::path& file)> make;

    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }
};

class PrefsStoreBrokenFileTest : public PrefsStoreFileTest,
                                 public ::testing::WithParamInterface<BrokenCase> {};

// A real store whose table root page is overwritten: the header reads fine, the first query
// fails with SQLITE_CORRUPT.
void MakeCorruptStore(const fs::path& file) {
    {
        // A log of its own keeps this setup out of the fixture's log, where the test expects
        // exactly one error.
        Log log;
        PrefsStore store(file, log);
        for (int i = 0; i < 300; ++i)
            store.SetString(PrefsStore::Key("k", i), std::string(64, 'v'));
    }
    std::string bytes = ReadBytes(file);
    // The SQLite header stores the page size at offset 16 with the high byte first: bytes 0x10 and
    // 0x00 give 16 * 256 + 0 = 4096.
    const std::size_t page =
        static_cast<unsigned char>(bytes.at(16)) * 256u + static_cast<unsigned char>(bytes.at(17));
    ASSERT_GT(bytes.size(), 2 * page);
    // Fills the second page only, bytes 4096 to 8191 for a page of 4096. The first page, which
    // holds the header, stays intact.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(page),
              bytes.begin() + static_cast<std::ptrdiff_t>(2 * page), '\xff');
    WriteBytes(file, bytes);
}

void MakeCutStore(const fs::path& file) {
    {
        Log log;
        PrefsStore store(file, log);
        for (int i = 0; i < 300; ++i)
            store.SetString(PrefsStore::Key("k", i), std::string(64, 'v'));
    }
    std::string bytes = ReadBytes(file);
    const std::size_t page =
        static_cast<unsigned char>(bytes.at(16)) * 256u + static_cast<unsigned char>(bytes.at(17));
    ASSERT_GT(bytes.size(), 4 * page);
    bytes.resize(bytes.size() / 2 + page / 2);
    WriteBytes(file, bytes);
}

// Another program's database whose latest rows are still in its journal only.
void MakeForeignFileWithJournal(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Normally the last connection to close moves the journal into the main file and deletes it.
    // Switching that off leaves the rows in the -wal file, as a killed program would.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    EXPECT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; CREATE TABLE scores(player TEXT, points INT);"
                           "INSERT INTO scores VALUES('a', 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_GT(fs::file_size(WithSuffix(file, "-wal")), 0u);
}

void MakeSocket(const fs::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(fd);
}

// A save of this game with something beside its table: run, each would turn the game's own
// writes against the save.
std::function<void(const fs::path&)> SaveWith(std::string sql) {
    return [sql](const fs::path& f) {
        {
            Log log;
            PrefsStore store(f, log);
            for (int i = 0; i < 19; ++i) store.SetInt(PrefsStore::Key("k", i), i);
        }
        RawExec(f, sql);
    };
}

const BrokenCase kBrokenCases[] = {
    {"TriggerEmptyingTheSave",
     SaveWith("CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END")},
    {"TriggerSwallowingWrites",
     SaveWith("CREATE TRIGGER swallow BEFORE UPDATE ON prefs BEGIN SELECT RAISE(IGNORE); END")},
    {"View", SaveWith("CREATE VIEW everything AS SELECT * FROM prefs")},
    {"OtherTable", SaveWith("CREATE TABLE notes(text TEXT)")},
    {"Index", SaveWith("CREATE INDEX by_value ON prefs(value)")},
    {"Garbage", [](const fs::path& f) { WriteBytes(f, std::string(8192, '#')); }},
    {"GarbageWithJournal",
     [](const fs::path& f) {
         WriteBytes(f, "no store here");
         WriteBytes(WithSuffix(f, "-wal"), "nor a journal");
     }},
    {"BadHeader",
     [](const fs::path& f) {
         WriteBytes(f, std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f'));
     }},
    {"OtherSchema",
     [](const fs::path& f) {
         RawExec(f,
                 "CREATE TABLE scores(player TEXT, points INT); INSERT INTO scores VALUES('a', 1)");
     }},
    {"OtherSchemaWithJournal", MakeForeignFileWithJournal},
    {"PrefsTableOfOtherColumns",
     [](const fs::path& f) { RawExec(f, "CREATE TABLE prefs(name TEXT, v INT)"); }},
    {"PrefsTableWithoutUniqueKey",
     [](const fs::path& f) { RawExec(f, "CREATE TABLE prefs(key TEXT, type INTEGER, value)"); }},
    {"CorruptPage", MakeCorruptStore},
    // A header naming a schema format SQLite does not know: its first read fails with a plain
    // error ("unsupported file format"), not one of damage.
    {"UnknownSchemaFormat",
     [](const fs::path& f) {
         {
             Log log;
             PrefsStore store(f, log);
             store.SetInt("Lives", 3);
         }
         std::string bytes = ReadBytes(f);
         bytes.at(47) = 99;  // the last byte of the big-endian schema format number
         WriteBytes(f, bytes);
     }},
    // A save cut short inside its pages, as a copy broken off or a full disk leaves it: its
    // schema still reads, and so would part of its rows.
    {"CutShort", MakeCutStore},
    {"Folder",
     [](const fs::path& f) {
         fs::create_directory(f);
         WriteBytes(f / "inside.txt", "kept");
     }},
    // Reading any of these would wait or read something that is not a save; each is refused by
    // its type before anything opens it.
    {"NamedPipe", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }},
    {"LinkToANamedPipe",
     [](const fs::path& f) {
         ASSERT_EQ(mkfifo((f.parent_path() / "pipe").c_str(), 0600), 0);
         fs::create_symlink(f.parent_path() / "pipe", f);
     }},
    {"Socket", MakeSocket},
    {"LinkToADevice", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
};

INSTANTIATE_TEST_SUITE_P(Cases, PrefsStoreBrokenFileTest, ::testing::ValuesIn(kBrokenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PrefsStoreBrokenFileTest, IsMovedAsideWithOneErrorAndAFreshStoreIsUsed) {
    // A store that blocks on a pipe fails here instead of hanging the run.
    alarm(60);
    GetParam().make(file);
    ASSERT_FALSE(HasFatalFailure());
    const fs::file_status status = fs::symlink_status(file);
    const bool folder = fs::is_directory(status);
    const bool regular = fs::is_regular_file(status);
    const std::string bytes =
        folder ? ReadBytes(file / "inside.txt") : regular ? ReadBytes(file) : std::string();
    const fs::path target = fs::is_symlink(status) ? fs::read_symlink(file) : fs::path();
    const bool hadJournal = fs::exists(WithSuffix(file, "-wal"));
    const std::string journal = ReadBytes(WithSuffix(file, "-wal"));
    // What a restore asks of a file before it replaces the save.
    EXPECT_NE(PrefsStore::NotASave(file), "");

    fs::path aside;
    {
        PrefsStore store(file, log);
        aside = store.MovedAside();
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(aside.parent_path(), dir);
        EXPECT_EQ(aside.filename().string().rfind("prefs.db.broken-", 0), 0u) << aside;
        if (folder || regular) {
            EXPECT_EQ(folder ? ReadBytes(aside / "inside.txt") : ReadBytes(aside), bytes);
        } else {
            // The thing itself moved (a link stays a link to the same target).
            EXPECT_EQ(fs::symlink_status(aside).type(), status.type());
            if (fs::is_symlink(status)) {
                EXPECT_EQ(fs::read_symlink(aside), target);
            }
        }
        // A journal goes along unchanged; SQLite may leave an empty one where there was none.
        if (hadJournal) {
            EXPECT_EQ(ReadBytes(WithSuffix(aside, "-wal")), journal);
        } else if (fs::exists(WithSuffix(aside, "-wal"))) {
            EXPECT_EQ(fs::file_size(WithSuffix(aside, "-wal")), 0u);
        }

        const std::vector<std::string> errors = ErrorLines(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside.string()), std::string::npos) << errors[0];

        EXPECT_EQ(store.File(), file);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_TRUE(store.Entries().empty());
        store.SetInt("Lives", 4);
    }
    log.Clear();
    PrefsStore reopened(file, log);
    EXPECT_TRUE(reopened.MovedAside().empty());
    EXPECT_EQ(reopened.GetInt("Lives"), 4);
    EXPECT_EQ(log.ErrorCount(), 0u);
    alarm(0);
}

TEST_F(PrefsStoreFileTest, TwoBrokenFilesInARowAreMovedToTwoNames) {
    WriteBytes(file, "first");
    fs::path first = PrefsStore(file, log).MovedAside();
    // The first open left a fresh store at this path; it makes way for the second broken file.
    fs::remove(file);
    WriteBytes(file, "second");
    fs::path second = PrefsStore(file, log).MovedAside();

    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // The moves follow each other at once, so the names must differ even then, or the second would
    // overwrite the first.
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadBytes(first), "first");
    EXPECT_EQ(ReadBytes(second), "second");
}

TEST_F(PrefsStoreFileTest, AFolderThatCannotBeMadeGivesAnInMemoryStore) {
    // A regular file in the place of the parent folder makes creating it fail whatever rights the
    // user running the test has.
    WriteBytes(dir / "blocker", "a file where the folder should be");
    const fs::path unreachable = dir / "blocker" / "prefs.db";
    PrefsStore store(unreachable, log);

    // An empty File() is how a store tells that it works in memory only.
    EXPECT_TRUE(store.File().empty());
    EXPECT_TRUE(store.MovedAside().empty());
    const std::vector<std::string> errors = ErrorLines(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(unreachable.string()), std::string::npos) << errors[0];
    store.SetInt("Lives", 3);
    EXPECT_EQ(store.GetInt("Lives"), 3);
    EXPECT_EQ(ReadBytes(dir / "blocker"), "a file where the folder should be");
}

// A store held by another copy of the game is out of reach, not broken: it must stay in place.
TEST_F(PrefsStoreFileTest, AStoreInUseIsLeftAloneAndTheSecondOpenerWorksInMemory) {
    // Separate logs show that the second opener gets the error while the owner notices nothing.
    Log otherLog;
    {
        PrefsStore owner(file, log);
        owner.SetInt("Lives", 3);
        {
            PrefsStore second(file, otherLog);
            EXPECT_TRUE(second.File().empty());
            EXPECT_TRUE(second.MovedAside().empty());
            EXPECT_EQ(otherLog.ErrorCount(), 1u);
            second.SetInt("Lives", 99);
            EXPECT_EQ(second.GetInt("Lives"), 99);
        }
        // The owner must still be able to write after the second opener has come and gone; the
        // file then holds 5 and not 99.
        owner.SetInt("Lives", 5);
        EXPECT_EQ(log.ErrorCount(), 0u);
    }
    PrefsStore reopened(file, log);
    EXPECT_EQ(reopened.GetInt("Lives"), 5);
    EXPECT_EQ(log.ErrorCount(), 0u);
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(PrefsStoreFileTest, RowsTheGameNeverWroteAreSkippedWithAWarning) {
    PrefsStore(file, log).SetInt("Lives", 3);
    RawExec(file,
            "INSERT INTO prefs VALUES('Alien', 9, 'x'), ('Huge', 1, 1099511627776), "
            "('Mixed', 2, 'text'), ('Empty', 3, NULL), ('Vast', 2, 2.0e161)");

    {
        PrefsStore store(file, log);
        EXPECT_TRUE(store.MovedAside().empty());
        EXPECT_EQ(log.ErrorCount(), 0u);
        EXPECT_EQ(store.GetInt("Lives"), 3);
        for (const char* key : {"Alien", "Huge", "Mixed", "Empty", "Vast"}) {
            SCOPED_TRACE(key);
            EXPECT_FALSE(store.HasKey(key));
            EXPECT_EQ(store.GetInt(key, -1), -1);
            EXPECT_TRUE(log.Contains(std::string("'") + key + "'"));
        }
        EXPECT_EQ(log.Lines().size(), 5u);
        // Writing such a key replaces the row like any other.
        store.SetInt("Alien", 1);
    }
    log.Clear();
    {
        PrefsStore store(file, log);
        EXPECT_EQ(store.GetInt("Alien"), 1);
        EXPECT_EQ(log.Lines().size(), 4u);
        store.DeleteAll();
    }
    log.Clear();
    PrefsStore store(file, log);
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_TRUE(log.Lines().empty());
}

// Kills and reaps the child however the parent leaves the round, a failed assertion included.
struct ChildGuard {
    pid_t pid;
    ~ChildGuard() {
        // Zero marks a child already reaped. Its number may by then belong to another process, and
        // kill with 0 would signal the whole process group of the test.
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
};

// The child writes "k<n>" = n and then "last" = n, and reports n through the pipe after both
// writes returned; it is killed at a random moment. Whatever it reported must be in the file.
// Most rounds are killed while writing (after the first write returned, so even a slow machine
// kills mid-writes); every fifth at any moment from the fork, which also lands in the open and
// in the recovery of the journal the last child left.
TEST_F(PrefsStoreFileTest, NoReturnedWriteIsLostWhenTheProcessIsKilled) {
    constexpr int kRounds = 30;
    // Also spaces the numbers of the rounds apart: round 2 starts at 2000000, and the highest
    // possible value, 29999999, fits an int.
    constexpr int kPerRound = 1'000'000;
    // Cannot be mistaken for a reported number, since those start at 0.
    constexpr int kReady = -1;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicros(0, 10000);

    // Carried over all rounds, so each reopening also checks what earlier children wrote.
    std::vector<int> reported;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The child leaves only through _exit or the kill: returning would run the rest of the
        // test in a second process. The codes 2, 3 and 4 tell the parent which step ended it.
        if (pid == 0) {
            close(fds[0]);
            Log childLog;
            PrefsStore store(file, childLog);
            // A store that fell back to memory would make the kill prove nothing, so the child
            // gives up.
            if (store.File().empty() || childLog.ErrorCount() != 0) _exit(2);
            if (write(fds[1], &kReady, sizeof kReady) != sizeof kReady) _exit(3);
            for (int i = 0; i < kPerRound; ++i) {
                const int n = round * kPerRound + i;
                store.SetInt(PrefsStore::Key("k", n), n);
                store.SetInt("last", n);
                if (write(fds[1], &n, sizeof n) != sizeof n) _exit(3);
            }
            _exit(4);
        }
        // The parent must drop its copy of the write end, or the draining loop below would never
        // see the end of the pipe after the child dies.
        close(fds[1]);
        ChildGuard guard{pid};
        int n;
        // Rounds 0, 5, 10 and so on skip the handshake. The others wait for the ready mark and the
        // first reported number before the delay starts.
        const bool whileWriting = round % 5 != 0;
        const std::size_t before = reported.size();
        if (whileWriting) {
            ASSERT_EQ(read(fds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n));
            ASSERT_EQ(n, kReady);
            ASSERT_EQ(read(fds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n));
            reported.push_back(n);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The child is reaped, so the guard is disarmed.
        guard.pid = 0;
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

        // Bytes already in the pipe outlive the child. The loop collects them and ends when read
        // returns 0; in rounds without the handshake the ready mark may be among them.
        while (read(fds[0], &n, sizeof n) == sizeof n) {
            if (n != kReady) reported.push_back(n);
        }
        close(fds[0]);

        Log reopenLog;
        PrefsStore store(file, reopenLog);
        ASSERT_TRUE(store.MovedAside().empty());
        ASSERT_FALSE(store.File().empty());
        ASSERT_EQ(reopenLog.ErrorCount(), 0u);
        for (int value : reported) {
            ASSERT_EQ(store.GetInt(PrefsStore::Key("k", value), -1), value);
        }
        // "last" may be ahead of the report: if the child is killed after storing 42 but before
        // sending it, the last report is 41. The size check also keeps back() off an empty list
        // when the first round reports nothing.
        if (reported.size() > before) {
            EXPECT_GE(store.GetInt("last", -1), reported.back());
        }
    }
}


// Runs `write` on the store in a child process that then dies without closing it, the way a
// phone ends a game: the journal stays beside the file, not yet copied into it.
void WriteAndDie(const fs::path& file, const std::function<void(PrefsStore&)>& write) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Log log;
        PrefsStore store(file, log);
        write(store);
        _exit(store.File().empty() || log.ErrorCount() != 0 ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(fs::file_size(WithSuffix(file, "-wal")), 0u);
}

void WriteKeys(const fs::path& file, int from, int to) {
    Log log;
    PrefsStore store(file, log);
    for (int i = from; i < to; ++i) store.SetInt(PrefsStore::Key("k", i), i);
}

// A save as a build from before the saves' marks left it: the same table, closed, no mark.
void MakeUnmarkedSave(const fs::path& file, int from, int to) {
    std::string sql = "PRAGMA page_size=1024; PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT "
                      "PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;";
    for (int i = from; i < to; ++i)
        sql += "INSERT INTO prefs VALUES('k" + std::to_string(i) + "', 1, " + std::to_string(i) + ");";
    RawExec(file, sql);
}

// Such a build's journal: the rows are written by a process that dies without closing.
void WriteUnmarkedAndDie(const fs::path& file, int from, int to) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) _exit(1);
        std::string sql = "PRAGMA locking_mode=EXCLUSIVE;";
        for (int i = from; i < to; ++i)
            sql += "INSERT INTO prefs VALUES('k" + std::to_string(i) + "', 1, " +
                   std::to_string(i) + ");";
        _exit(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(fs::file_size(WithSuffix(file, "-wal")), 0u);
}

struct JournalCase {
    const char* name;
    // Leaves a save beside a journal; returns how many keys "k<n>" = n the save holds.
    std::function<int(const fs::path& file)> make;

    friend void PrintTo(const JournalCase& c, std::ostream* os) { *os << c.name; }
};

class PrefsStoreForeignJournalTest : public PrefsStoreFileTest,
                                     public ::testing::WithParamInterface<JournalCase> {};

// A save of `keys` keys copied back, as from a backup, beside the journal a fresh save started
// meanwhile (three keys) left when the game was killed; returns `keys`.
int SaveBesideAFreshSavesJournal(const fs::path& file, int keys) {
    WriteKeys(file, 0, keys);
    const fs::path backup = file.parent_path() / "backup";
    fs::copy_file(file, backup);
    fs::remove(file);
    WriteAndDie(file, [](PrefsStore& s) {
        for (const char* key : {"a", "b", "c"}) s.SetInt(key, 1);
    });
    fs::copy_file(backup, file, fs::copy_options::overwrite_existing);
    return keys;
}

const JournalCase kForeignJournals[] = {
    // The player's save copied back from a backup beside the journal of a fresh save started
    // meanwhile: replayed, its three keys would replace the 147.
    {"JournalOfAFreshSave",
     [](const fs::path& file) {
         return SaveBesideAFreshSavesJournal(file, 147);
     }},
    // An older copy of the same save beside the journal of a later session.
    {"JournalOfALaterSession",
     [](const fs::path& file) {
         WriteKeys(file, 0, 100);
         const fs::path backup = file.parent_path() / "backup";
         fs::copy_file(file, backup);
         WriteKeys(file, 100, 200);
         WriteAndDie(file, [](PrefsStore& s) {
             for (int i = 200; i < 260; ++i) s.SetInt(PrefsStore::Key("k", i), i);
         });
         fs::copy_file(backup, file, fs::copy_options::overwrite_existing);
         return 100;
     }},
    // Two small fresh saves have the same two pages, the first never rewritten by a write: only
    // the saves' marks tell one's journal from the other's.
    {"JournalOfAFreshSaveBesideASaveOfItsShape",
     [](const fs::path& file) {
         return SaveBesideAFreshSavesJournal(file, 3);
     }},
    // A backup made while the game ran, copied back by hand beside the journal the game went on
    // writing after a checkpoint: the journal was begun on a later state than the backup's.
    {"JournalOfTheSaveABackupWasMadeFrom",
     [](const fs::path& file) {
         const fs::path backup = file.parent_path() / "backup";
         WriteAndDie(file, [&](PrefsStore& s) {
             for (int i = 0; i < 50; ++i) s.SetInt(PrefsStore::Key("k", i), i);
             if (!s.BackupTo(backup).empty()) _exit(1);
             for (int i = 50; i < 60; ++i) s.SetInt(PrefsStore::Key("k", i), -i);
             s.Save();
             for (int i = 60; i < 70; ++i) s.SetInt(PrefsStore::Key("k", i), -i);
         });
         fs::copy_file(backup, file, fs::copy_options::overwrite_existing);
         return 50;
     }},
    // A journal of a save from before the marks, beside a marked save, and the other way round.
    {"UnmarkedJournalBesideAMarkedSave",
     [](const fs::path& file) {
         const fs::path other = file.parent_path() / "other";
         MakeUnmarkedSave(other, 0, 5);
         WriteUnmarkedAndDie(other, 5, 8);
         WriteKeys(file, 0, 5);
         fs::rename(WithSuffix(other, "-wal"), WithSuffix(file, "-wal"));
         return 5;
     }},
    {"MarkedJournalBesideAnUnmarkedSave",
     [](const fs::path& file) {
         const fs::path other = file.parent_path() / "other";
         WriteAndDie(other, [](PrefsStore& s) { s.SetInt("a", 1); });
         MakeUnmarkedSave(file, 0, 5);
         fs::rename(WithSuffix(other, "-wal"), WithSuffix(file, "-wal"));
         return 5;
     }},
    // SQLite would delete a journal found beside an empty file.
    {"JournalBesideAnEmptyFile",
     [](const fs::path& file) {
         WriteAndDie(file, [](PrefsStore& s) { s.SetInt("a", 1); });
         WriteBytes(file, "");
         return 0;
     }},
    {"NamedPipeAsJournal",
     [](const fs::path& file) {
         WriteKeys(file, 0, 10);
         EXPECT_EQ(mkfifo(WithSuffix(file, "-wal").c_str(), 0600), 0);
         return 10;
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, PrefsStoreForeignJournalTest, ::testing::ValuesIn(kForeignJournals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PrefsStoreForeignJournalTest, IsSetAsideAndTheSaveKeepsItsValues) {
    alarm(60);
    const int keys = GetParam().make(file);
    ASSERT_FALSE(HasFatalFailure());
    const fs::path wal = WithSuffix(file, "-wal");
    const bool pipe = fs::is_fifo(fs::symlink_status(wal));
    const std::string journal = pipe ? std::string() : ReadBytes(wal);
    {
        PrefsStore store(file, log);
        EXPECT_EQ(store.File(), file);
        EXPECT_TRUE(store.MovedAside().empty());
        EXPECT_EQ(store.Entries().size(), static_cast<std::size_t>(keys));
        for (int i = 0; i < keys; ++i) ASSERT_EQ(store.GetInt(PrefsStore::Key("k", i), -1), i);

        fs::path aside;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().filename().string().rfind("prefs.db-wal.foreign-", 0) == 0)
                aside = entry.path();
        }
        ASSERT_FALSE(aside.empty());
        if (pipe) {
            EXPECT_TRUE(fs::is_fifo(fs::symlink_status(aside)));
        } else {
            EXPECT_EQ(ReadBytes(aside), journal);
        }
        const std::vector<std::string> errors = ErrorLines(log);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(wal.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(aside.string()), std::string::npos) << errors[0];
        store.SetInt("Lives", 4);
    }
    log.Clear();
    PrefsStore reopened(file, log);
    EXPECT_EQ(reopened.GetInt("Lives"), 4);
    EXPECT_EQ(reopened.Entries().size(), static_cast<std::size_t>(keys) + 1);
    EXPECT_EQ(log.ErrorCount(), 0u);
    alarm(0);
}

// The other side: a journal the game itself left, with pages that grew the file and a copy of
// the first page, is the player's latest progress and is replayed.
TEST_F(PrefsStoreFileTest, TheJournalOfAKilledGameIsReplayed) {
    WriteKeys(file, 0, 100);
    WriteAndDie(file, [](PrefsStore& s) {
        for (int i = 100; i < 300; ++i) s.SetInt(PrefsStore::Key("k", i), i);
    });
    // A second killed session on top of the first one's journal.
    WriteAndDie(file, [](PrefsStore& s) { s.SetString("Name", "Ace"); });
    // A third that runs through checkpoints, its own and SQLite's, each starting a journal anew.
    WriteAndDie(file, [](PrefsStore& s) {
        for (int i = 300; i < 2000; ++i) {
            s.SetInt(PrefsStore::Key("k", i), i);
            if (i == 700) s.Save();
        }
    });
    PrefsStore store(file, log);
    EXPECT_EQ(store.Entries().size(), 2001u);
    EXPECT_EQ(store.GetInt("k299", -1), 299);
    EXPECT_EQ(store.GetInt("k1999", -1), 1999);
    EXPECT_EQ(store.GetString("Name"), "Ace");
    EXPECT_EQ(log.ErrorCount(), 0u);
    EXPECT_TRUE(Leftovers().empty());
}

// A save from before the marks, with its journal, is trusted as it is (it passes the checks of
// an unmarked file), then marked: from then on only its own journals are taken in.
TEST_F(PrefsStoreFileTest, ASaveWithoutAMarkIsTrustedOnceAndMarked) {
    MakeUnmarkedSave(file, 0, 40);
    WriteUnmarkedAndDie(file, 40, 60);
    EXPECT_EQ(QueryInt(file, "PRAGMA application_id"), 0);
    {
        PrefsStore store(file, log);
        EXPECT_EQ(store.Entries().size(), 60u);
        EXPECT_EQ(log.ErrorCount(), 0u);
        EXPECT_TRUE(Leftovers().empty());
    }
    EXPECT_NE(QueryInt(file, "PRAGMA application_id"), 0);
    WriteAndDie(file, [](PrefsStore& s) { s.SetInt("k60", 60); });
    PrefsStore store(file, log);
    EXPECT_EQ(store.Entries().size(), 61u);
    EXPECT_EQ(log.ErrorCount(), 0u);
    EXPECT_TRUE(Leftovers().empty());
}

// Runs `check` in a child without root's right to write anything (as root, a file's mode does
// not stop a write); returns what the child reported, empty when all held.
std::string AsAnotherUser(const std::function<std::string()>& check) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
        close(fds[0]);
        std::string report;
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) report = "setuid failed";
        if (report.empty()) report = check();
        if (write(fds[1], report.data(), report.size()) < 0) _exit(2);
        _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buffer[512];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0)
        report.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " (the child failed)";
    return report;
}

struct ReadOnlyCase {
    const char* name;
    bool journal;      // a killed game left a journal
    bool fileLocked;   // the file's mode forbids writing it
    bool folderLocked; // the folder's mode forbids making a journal in it

    friend void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.name; }
};

class PrefsStoreReadOnlyTest : public PrefsStoreFileTest,
                               public ::testing::WithParamInterface<ReadOnlyCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, PrefsStoreReadOnlyTest,
                         ::testing::Values(ReadOnlyCase{"File", false, true, false},
                                           ReadOnlyCase{"Folder", false, false, true},
                                           ReadOnlyCase{"FolderWithAJournal", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PrefsStoreReadOnlyTest, IsLoadedAndTheRunGoesOnInMemory) {
    const ReadOnlyCase& c = GetParam();
    WriteKeys(file, 0, 20);
    if (c.journal) {
        WriteAndDie(file, [](PrefsStore& s) { s.SetString("Name", "Ace"); });
    }
    ASSERT_FALSE(HasFatalFailure());
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    for (const auto& entry : fs::directory_iterator(dir))
        fs::permissions(entry.path(), fs::perms::all, fs::perm_options::add);
    if (c.fileLocked) fs::permissions(file, fs::perms::owner_read | fs::perms::group_read |
                                                fs::perms::others_read);
    if (c.folderLocked) fs::permissions(dir, fs::perms::owner_write | fs::perms::group_write |
                                                 fs::perms::others_write,
                                        fs::perm_options::remove);
    const std::string before = ReadBytes(file);
    const std::string journal = ReadBytes(WithSuffix(file, "-wal"));

    const std::string report = AsAnotherUser([&]() -> std::string {
        Log childLog;
        PrefsStore store(file, childLog);
        std::string problems;
        if (!store.File().empty()) problems += "File() names the read-only file; ";
        if (store.Entries().size() != (c.journal ? 21u : 20u))
            problems += std::to_string(store.Entries().size()) + " keys loaded; ";
        if (store.GetInt("k7", -1) != 7) problems += "k7 not loaded; ";
        if (c.journal && store.GetString("Name") != "Ace") problems += "journal not read; ";
        const std::vector<std::string> errors = ErrorLines(childLog);
        if (errors.size() != 1 || errors[0].find("nothing will be saved") == std::string::npos ||
            errors[0].find(file.string()) == std::string::npos)
            problems += "wanted one line saying nothing will be saved, got " +
                        std::to_string(errors.size()) + "; ";
        store.SetInt("k7", 70);
        if (store.GetInt("k7") != 70) problems += "a write is not kept in memory; ";
        if (ErrorLines(childLog).size() != errors.size()) problems += "a write logged again; ";
        return problems;
    });
    EXPECT_EQ(report, "");
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_EQ(ReadBytes(WithSuffix(file, "-wal")), journal);
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(file, fs::perms::owner_write, fs::perm_options::add);
}

}  // namespace
}  // namespace platform
