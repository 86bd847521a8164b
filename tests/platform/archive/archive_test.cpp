/*
 * Builds small zip files in a temporary folder and reads them back through Archive, so the tests
 * need no files of their own. Each test writes its input, opens it, and checks both the results
 * and the error text. Failures are reported by value: Open returns null, Read returns false with
 * an empty buffer, and the message names the file or entry concerned. Opening does not prove that
 * the contents are sound; damage shows when the entry is read.
 */
#include "platform/archive/archive.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

class ArchiveTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable string that ends
        // in them, and the folder's real name is known only after the call.
        std::string pattern = (fs::temp_directory_path() / "archive-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes a zip holding `files` (name, contents), compressed unless `stored`.
    fs::path WriteZip(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files,
                      bool stored = false) {
        const fs::path path = dir_ / name;
        int code = 0;
        zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        EXPECT_NE(zip, nullptr);
        for (const auto& [entry, contents] : files) {
            // A name ending in a slash becomes a folder entry, and its contents are ignored.
            if (!entry.empty() && entry.back() == '/') {
                zip_dir_add(zip, entry.c_str(), 0);
                continue;
            }
            // The last argument 0 means libzip neither copies nor frees the buffer. The data is
            // read only in zip_close, so `files` must stay alive and unchanged until then.
            zip_source_t* source = zip_source_buffer(zip, contents.data(), contents.size(), 0);
            const zip_int64_t index = zip_file_add(zip, entry.c_str(), source, ZIP_FL_OVERWRITE);
            EXPECT_GE(index, 0);
            if (stored) {
                zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
            }
        }
        EXPECT_EQ(zip_close(zip), 0);
        return path;
    }

    fs::path dir_;
};

// Six entries are written, two of them folders, so EntryCount gives 6 but List gives 4. Names
// match exactly, including case and a folder's final slash.
TEST_F(ArchiveTest, ListsAndReadsEntries) {
    const std::string shot(5000, 'x');
    const fs::path path = WriteZip("sounds.pk3", {{"sound/", ""},
                                                  {"sound/weapons/", ""},
                                                  {"sound/weapons/rifle.ogg", shot},
                                                  {"sound/weapons/pistol.ogg", "bang"},
                                                  {"sound/ui/click.ogg", "tick"},
                                                  {"readme.txt", "hello"}});
    std::string error;
    auto archive = Archive::Open(path.string(), error);
    ASSERT_NE(archive, nullptr) << error;
    EXPECT_EQ(archive->EntryCount(), 6u);
    EXPECT_TRUE(archive->Contains("sound/weapons/rifle.ogg"));
    EXPECT_FALSE(archive->Contains("sound/weapons/Rifle.ogg"));
    EXPECT_FALSE(archive->Contains("sound/weapons"));
    // Files only, sorted; folders are not listed.
    EXPECT_EQ(archive->List("sound/weapons/"),
              (std::vector<std::string>{"sound/weapons/pistol.ogg", "sound/weapons/rifle.ogg"}));
    EXPECT_EQ(archive->List().size(), 4u);
    EXPECT_TRUE(archive->List("music/").empty());
    EXPECT_EQ(archive->SizeOf("sound/weapons/rifle.ogg"), 5000);
    EXPECT_EQ(archive->SizeOf("nothing"), -1);

    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(archive->Read("sound/weapons/rifle.ogg", bytes, error)) << error;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), shot);
    // The same buffer is used again on purpose: Read must replace the earlier 5000 bytes, not add
    // to them.
    ASSERT_TRUE(archive->Read("readme.txt", bytes, error)) << error;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "hello");

    // The buffer still holds "hello" here, so finding it empty shows that a failed read clears old
    // data. A folder entry fails too, although it exists.
    EXPECT_FALSE(archive->Read("sound/weapons/smg.ogg", bytes, error));
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(error.find("sound/weapons/smg.ogg"), std::string::npos) << error;
    EXPECT_FALSE(archive->Read("sound/", bytes, error));
}

TEST_F(ArchiveTest, RefusesWhatIsNotAnArchive) {
    std::string error;
    EXPECT_EQ(Archive::Open((dir_ / "missing.pk3").string(), error), nullptr);
    EXPECT_NE(error.find("missing.pk3"), std::string::npos) << error;

    const fs::path text = dir_ / "text.pk3";
    // The temporary stream closes at the end of this statement, so the text is on disk before Open
    // looks at it.
    std::ofstream(text) << "this is not a zip file at all, only words";
    EXPECT_EQ(Archive::Open(text.string(), error), nullptr);
    EXPECT_NE(error.find("text.pk3"), std::string::npos) << error;

    EXPECT_EQ(Archive::Open(dir_.string(), error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_F(ArchiveTest, ADamagedEntryIsAnErrorNotGarbage) {
    // A stored entry, so its bytes sit in the file as they are and one can be changed.
    const std::string contents = "ABCDEFGHIJKLMNOPQRSTUVWXYZ-0123456789-abcdefghijklmnopqrstuvwxyz";
    const fs::path path = WriteZip("damaged.pk3", {{"a.ogg", contents}, {"b.ogg", "intact"}}, true);
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Changing one byte in place keeps every size and offset valid, so the zip structure stays
    // intact and only the entry's checksum can reveal the damage.
    const std::size_t at = bytes.find("0123456789");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = '!';
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    std::string error;
    auto archive = Archive::Open(path.string(), error);
    ASSERT_NE(archive, nullptr) << error;
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(archive->Read("a.ogg", out, error));
    EXPECT_TRUE(out.empty());
    EXPECT_NE(error.find("damaged entry"), std::string::npos) << error;
    EXPECT_NE(error.find("a.ogg"), std::string::npos) << error;
    // The rest of the archive still reads.
    ASSERT_TRUE(archive->Read("b.ogg", out, error)) << error;
    EXPECT_EQ(std::string(out.begin(), out.end()), "intact");
}

}  // namespace
}  // namespace platform
