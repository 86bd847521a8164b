/*
 * Checks that OpenNewFile gives an empty, writable file for a plain name and refuses a name that
 * is a symbolic link. One table drives a loop in which every case puts its own thing at the same
 * path and tries to open it. The loop then looks at that path, and at a file and a folder beside
 * it that must stay as they were.
 */
#include "platform/base/new_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace platform {
namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(OpenNewFile, WritesFromEmptyAndRefusesANameThatIsALink) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "open_new_file";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "elsewhere");
    const std::filesystem::path outside = dir / "elsewhere" / "precious.txt";
    std::ofstream(outside) << "keep me";

    enum class Name { Absent, Existing, LinkToFile, DanglingLink, LinkToFolder };
    struct Case {
        const char* what;
        Name name;
        bool opens;
    };
    const Case cases[] = {
        {"a new name", Name::Absent, true},
        {"a file already there, written from empty", Name::Existing, true},
        {"a link to a file outside", Name::LinkToFile, false},
        {"a link to nothing yet, which would make its target", Name::DanglingLink, false},
        {"a link to a folder", Name::LinkToFolder, false},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = dir / "shot.png";
        // Takes away a link itself and not what it points to, so the outside file survives from
        // case to case. On the first pass nothing is there and remove just returns false.
        std::filesystem::remove(file);
        switch (c.name) {
            case Name::Absent: break;
            // Longer than the three letters written below, so a file that was not emptied first
            // would read back as more than "new".
            case Name::Existing: std::ofstream(file) << "an older and much longer picture"; break;
            case Name::LinkToFile: std::filesystem::create_symlink(outside, file); break;
            case Name::DanglingLink: std::filesystem::create_symlink(dir / "elsewhere" / "new.txt", file); break;
            case Name::LinkToFolder: std::filesystem::create_directory_symlink(dir / "elsewhere", file); break;
        }
        std::string error;
        {
            // This scope ends before the file is read back, because text given to fputs may sit in
            // the stream's buffer until the stream is closed.
            FileHandle out = OpenNewFile(file, error);
            ASSERT_EQ(static_cast<bool>(out), c.opens) << c.what << ": " << error;
            if (out) std::fputs("new", out.get());
        }
        if (c.opens) {
            EXPECT_EQ(Read(file), "new") << c.what;
        } else {
            EXPECT_NE(error.find("is a link"), std::string::npos) << c.what << ": " << error;
            EXPECT_TRUE(std::filesystem::is_symlink(file)) << c.what;
        }
        EXPECT_EQ(Read(outside), "keep me") << c.what;
        EXPECT_FALSE(std::filesystem::exists(dir / "elsewhere" / "new.txt")) << c.what;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
