// The world's pictures as the texture library reads them: a missing archive said once for all
// the pictures asked, a missing entry once for itself, a picture decoded within its side.

#include <gtest/gtest.h>

#include <string>

#include "platform/model/texture_library.h"

namespace platform {
namespace {

// The library is one shared object, so a folder set by one test would carry over into the next
// without this fixture.
class TextureLibraryTest : public testing::Test {
protected:
    // Runs after a skipped test or a failed ASSERT as well, so the folder is put back on those
    // paths too.
    void TearDown() override { TextureLibrary::Shared().SetFolder(folder_); }
    // Read while the fixture is constructed, before the test body can change the folder.
    const std::string folder_ = TextureLibrary::Shared().Folder();
};

TEST_F(TextureLibraryTest, AMissingArchiveIsToldWithTheFirstPictureOnly) {
    TextureLibrary& textures = TextureLibrary::Shared();
    textures.SetFolder("/nonexistent/textures");
    EXPECT_FALSE(textures.Available());
    std::string first, second, again;
    EXPECT_EQ(textures.Load("textures/a.png", first), nullptr);
    EXPECT_NE(first.find("no texture archive in /nonexistent/textures"), std::string::npos) << first;
    EXPECT_EQ(textures.Load("textures/b.png", second), nullptr);
    // Asks for the first picture again: neither a new name nor a repeated one may bring the
    // archive message back.
    EXPECT_EQ(textures.Load("textures/a.png", again), nullptr);
    EXPECT_EQ(second, "");
    EXPECT_EQ(again, "");
    textures.SetFolder("");
    EXPECT_FALSE(textures.Available());
    EXPECT_NE(textures.Unavailable().find("switched off"), std::string::npos);
}

TEST_F(TextureLibraryTest, APictureIsDecodedOnceAndAMissingOneToldOnce) {
    TextureLibrary& textures = TextureLibrary::Shared();
    textures.SetFolder(folder_);
    if (!textures.Available()) GTEST_SKIP() << textures.Unavailable();
    std::string error;
    const auto sand = textures.Load("textures/tex_nature/desert003.png", error);
    ASSERT_NE(sand, nullptr) << error;
    EXPECT_GT(sand->width, 0);
    EXPECT_LE(sand->width, kMaxPictureSide);
    // Holds only while this is the sole picture counted, so another Load before it would break the
    // equality.
    EXPECT_EQ(textures.Bytes(), static_cast<std::int64_t>(sand->rgba.size()));
    // Compares pointers, not pixels: the second call must hand back the very same picture.
    EXPECT_EQ(textures.Load("textures/tex_nature/desert003.png", error), sand) << "decoded again";
    std::string missing, twice;
    EXPECT_EQ(textures.Load("textures/none_such.png", missing), nullptr);
    EXPECT_NE(missing.find("textures/none_such.png"), std::string::npos) << missing;
    EXPECT_EQ(textures.Load("textures/none_such.png", twice), nullptr);
    EXPECT_EQ(twice, "");
}

}  // namespace
}  // namespace platform
