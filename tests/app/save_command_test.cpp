// The save as the player meets it from the command line and at start: backups, restores, and a
// save that is not a file.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/save_command.h"
#include "app/session.h"
#include "content/scenes.h"
#include "platform/base/log.h"
#include "platform/store/prefs_store.h"

namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SaveCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "save-command-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        save = dir / "data" / "prefs.db";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Write(int lives, int keys = 50) {
        platform::Log log;
        platform::PrefsStore store(save, log);
        store.SetInt("Lives", lives);
        for (int i = 0; i < keys; ++i) store.SetInt(platform::PrefsStore::Key("k", i), i);
    }
    int Read(const char* key) {
        platform::Log log;
        return platform::PrefsStore(save, log).GetInt(key, -1);
    }
    int Command(const std::string& verb, const fs::path& file) {
        out.str("");
        err.str("");
        return app::SaveCommand({verb, file.string()}, save, out, err);
    }
    std::vector<fs::path> Named(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(save.parent_path()))
            if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
        return found;
    }

    fs::path dir, save;
    std::ostringstream out, err;
};

TEST_F(SaveCommandTest, ABackupRestoresTheSaveAndKeepsTheReplacedOneAside) {
    Write(3);
    const fs::path backup = dir / "backup.db";
    ASSERT_EQ(Command("backup", backup), 0) << err.str();
    EXPECT_NE(out.str().find("51 keys"), std::string::npos) << out.str();
    // One file that stands alone: no journal beside it is needed to read it.
    EXPECT_FALSE(fs::exists(dir / "backup.db-wal"));
    EXPECT_EQ(platform::PrefsStore::NotASave(backup), "");

    Write(9);
    ASSERT_EQ(Command("restore", backup), 0) << err.str();
    EXPECT_EQ(Read("Lives"), 3);
    EXPECT_EQ(Read("k49"), 49);
    const std::vector<fs::path> kept = Named("prefs.db.replaced-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_NE(out.str().find(kept[0].string()), std::string::npos) << out.str();
    platform::Log log;
    EXPECT_EQ(platform::PrefsStore(kept[0], log).GetInt("Lives"), 9);

    // A backup over an older backup replaces it.
    ASSERT_EQ(Command("backup", backup), 0) << err.str();
}

TEST_F(SaveCommandTest, RestoreRefusesWhatIsNotASaveAndChangesNothing) {
    Write(3);
    const std::string before = ReadBytes(save);
    const fs::path text = dir / "notes.txt";
    std::ofstream(text) << "not a save";
    const fs::path other = dir / "other.db";
    // Starts like an SQLite file, holds nothing of one.
    std::ofstream(other, std::ios::binary) << std::string("SQLite format 3\0", 16)
                                           << std::string(4080, '\x7f');
    const fs::path pipe = dir / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const fs::path& file : {text, other, pipe, dir / "missing.db", dir}) {
        SCOPED_TRACE(file.string());
        EXPECT_EQ(Command("restore", file), 1);
        EXPECT_NE(err.str().find("not a save of this game"), std::string::npos) << err.str();
        EXPECT_TRUE(ReadBytes(save) == before);
        EXPECT_TRUE(Named("prefs.db.replaced-").empty());
    }
    // Nor does a backup overwrite a file that is not a save.
    EXPECT_EQ(Command("backup", text), 1);
    EXPECT_EQ(ReadBytes(text), "not a save");
    EXPECT_EQ(Command("frobnicate", text), 2);
}

// A save copied with its journal, as a file manager copies a running game's folder: the file
// alone is older than the save the game would open from it.
TEST_F(SaveCommandTest, RestoreRefusesAFileWithAJournalBesideIt) {
    Write(3);
    const std::string before = ReadBytes(save);
    const fs::path copy = dir / "copy.db";
    {
        platform::Log log;
        platform::PrefsStore running(dir / "running" / "prefs.db", log);
        for (int i = 0; i < 19; ++i) running.SetInt(platform::PrefsStore::Key("c", i), i);
        fs::copy_file(dir / "running" / "prefs.db", copy);
        fs::copy_file(dir / "running" / "prefs.db-wal", dir / "copy.db-wal");
    }
    ASSERT_GT(fs::file_size(dir / "copy.db-wal"), 0u);
    EXPECT_EQ(Command("restore", copy), 1);
    EXPECT_NE(err.str().find("journal"), std::string::npos) << err.str();
    EXPECT_TRUE(ReadBytes(save) == before);
    EXPECT_TRUE(Named("prefs.db.replaced-").empty());
}

// A FILE that cannot be reached gives a message and exit 1, never an abort, and the save stays
// as it was. A loop of links stops root too, so this runs everywhere.
TEST_F(SaveCommandTest, AFileBehindALoopOfLinksIsAMessageNotAnAbort) {
    Write(3);
    fs::create_symlink(dir / "loop", dir / "loop");
    for (const char* verb : {"backup", "restore"}) {
        SCOPED_TRACE(verb);
        EXPECT_EQ(Command(verb, dir / "loop" / "backup.db"), 1);
        EXPECT_NE(err.str().find((dir / "loop" / "backup.db").string()), std::string::npos)
            << err.str();
        EXPECT_EQ(Read("Lives"), 3);
        EXPECT_TRUE(Named("prefs.db.replaced-").empty());
    }
}

TEST_F(SaveCommandTest, AFileInAFolderThatCannotBeSearchedIsAMessageNotAnAbort) {
    if (geteuid() == 0) GTEST_SKIP() << "root searches a folder without permission";
    Write(3);
    const fs::path locked = dir / "locked";
    {
        platform::Log log;
        platform::PrefsStore inside(locked / "backup.db", log);
        inside.SetInt("Lives", 1);
    }
    fs::permissions(locked, fs::perms::none);
    for (const char* verb : {"backup", "restore"}) {
        SCOPED_TRACE(verb);
        EXPECT_EQ(Command(verb, locked / "backup.db"), 1);
        EXPECT_NE(err.str().find((locked / "backup.db").string()), std::string::npos) << err.str();
        EXPECT_EQ(Read("Lives"), 3);
        EXPECT_TRUE(Named("prefs.db.replaced-").empty());
    }
    fs::permissions(locked, fs::perms::owner_all);
}

TEST_F(SaveCommandTest, ARestoreIntoAReadOnlyFolderSaysSo) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    Write(3);
    const fs::path backup = dir / "backup.db";
    ASSERT_EQ(Command("backup", backup), 0) << err.str();
    const std::string before = ReadBytes(save);
    fs::permissions(save.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(Command("restore", backup), 1);
    fs::permissions(save.parent_path(), fs::perms::owner_all);
    EXPECT_NE(err.str().find("cannot be written"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("is the game running"), std::string::npos) << err.str();
    EXPECT_TRUE(ReadBytes(save) == before);
}

TEST_F(SaveCommandTest, BothAreRefusedWhileTheGameHoldsTheSave) {
    Write(3);
    platform::Log log;
    platform::PrefsStore running(save, log);
    running.SetInt("Lives", 4);
    const fs::path backup = dir / "backup.db";
    EXPECT_EQ(Command("backup", backup), 1);
    EXPECT_NE(err.str().find("is the game running"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(backup));

    {
        platform::Log other;
        platform::PrefsStore copy(dir / "copy" / "prefs.db", other);
        copy.SetInt("Lives", 1);
        ASSERT_EQ(copy.BackupTo(backup), "");
    }
    EXPECT_EQ(Command("restore", backup), 1);
    EXPECT_TRUE(Named("prefs.db.replaced-").empty());
    running.SetInt("Lives", 5);
    EXPECT_EQ(running.GetInt("Lives"), 5);
    EXPECT_EQ(log.ErrorCount(), 0u);
}

// A named pipe where the save should be used to hang the start with no word; now the game
// reaches the lobby on a fresh save and says where the pipe went.
TEST_F(SaveCommandTest, APipeInPlaceOfTheSaveDoesNotStopTheGame) {
    alarm(120);
    fs::create_directories(save.parent_path());
    ASSERT_EQ(mkfifo(save.c_str(), 0600), 0);
    app::SessionOptions options;
    options.storeFile = save;
    options.manualClock = true;
    app::Session game(options);
    platform::Engine& engine = game.Engine();
    for (int frame = 0; frame < 600 && engine.scenes.ActiveScene().Name() != content::kLobby; ++frame)
        engine.Frame();
    EXPECT_EQ(engine.scenes.ActiveScene().Name(), content::kLobby);
    EXPECT_EQ(engine.prefs->File(), save);
    ASSERT_EQ(Named("prefs.db.broken-").size(), 1u);
    EXPECT_TRUE(fs::is_fifo(Named("prefs.db.broken-")[0]));
    EXPECT_TRUE(engine.log.Contains("named pipe"));
    EXPECT_TRUE(engine.log.Contains(Named("prefs.db.broken-")[0].string()));
    alarm(0);
}

}  // namespace
