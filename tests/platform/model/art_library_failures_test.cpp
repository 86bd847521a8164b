// The art library when the machine says no: a decoding thread that will not start, a decode that
// runs out of memory, and a scene whose single loads would take it past its byte budget.
#include "platform/model/art_library.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/model/internal/decode_seams.h"
#include "platform/model/stored_zip.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

template <typename T>
void Put(std::vector<std::uint8_t>& out, const T& value) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

/// A keyframe file of one triangle over `frames` frames.
std::vector<std::uint8_t> Triangle(int frames) {
    constexpr std::int32_t kFrameSize = 40 + 3 * 4;
    std::vector<std::uint8_t> out = {'I', 'D', 'P', '2'};
    const std::int32_t header[16] = {8, 64, 64, kFrameSize, 0, 3, 3, 1, 0, frames, 68, 68, 80, 92, 0,
                                     92 + frames * kFrameSize};
    Put(out, header);
    const std::int16_t st[3][2] = {{0, 0}, {64, 0}, {0, 64}};
    const std::int16_t triangle[6] = {0, 2, 1, 0, 2, 1};
    Put(out, st);
    Put(out, triangle);
    for (int f = 0; f < frames; ++f) {
        const float scaleOffset[6] = {0.01f, 0.01f, 0.01f, 0.0f, 0.0f, static_cast<float>(f)};
        Put(out, scaleOffset);
        const char name[16] = "still";
        Put(out, name);
        const std::uint8_t corners[3][4] = {{0, 0, 0, 0}, {100, 0, 0, 0}, {0, 100, 0, 0}};
        Put(out, corners);
    }
    return out;
}

/// The header of a PNG as large as a picture may be: weighed at the budget's most, never decoded.
std::vector<std::uint8_t> LargestPictureHeader() {
    return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0x10, 0, 0, 0, 0x10,
            0, 8, 6, 0, 0, 0, 0, 0, 0, 0};
}

class ArtLibraryFailures : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "art-failures-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        decode_seams::Restore();
        ArtLibrary::Shared().SetFolder(folder_);
        fs::remove_all(dir_);
    }
    /// The models archive holding `files`, and the shared library pointed at it.
    ArtLibrary& Art(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files) {
        EXPECT_TRUE(test::WriteStoredZip(dir_ / "0models.pk3", files));
        ArtLibrary& art = ArtLibrary::Shared();
        art.SetFolder(dir_.string());
        return art;
    }

    fs::path dir_;
    const std::string folder_ = ArtLibrary::Shared().Folder();
};

TEST_F(ArtLibraryFailures, PrefetchDecodesEverythingWhenThreadsCannotStart) {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    std::vector<std::string> meshes;
    for (int i = 0; i < 9; ++i) {
        meshes.push_back("models/t/m" + std::to_string(i) + ".md2");
        files.push_back({meshes.back(), Triangle(i + 1)});
    }
    // None may start, one may, and every one asked for starts (the real case, through the seam).
    for (const unsigned allowed : {0u, 1u, ArtLibrary::kPrefetchThreads}) {
        SCOPED_TRACE(allowed);
        ArtLibrary& art = Art(files);
        std::atomic<unsigned> tried{0};
        decode_seams::Current().startThread = [&](std::function<void()> work) {
            if (tried++ >= allowed)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            return std::thread(std::move(work));
        };
        art.Prefetch(meshes, {});
        // The first refusal ends the asking: the next start would fail the same way.
        EXPECT_EQ(tried.load(), std::min(allowed + 1, ArtLibrary::kPrefetchThreads - 1));
        EXPECT_EQ(art.Loads(), 9);
        for (int i = 0; i < 9; ++i) {
            std::string error;
            const auto mesh = art.Mesh(meshes[static_cast<std::size_t>(i)], error);
            ASSERT_TRUE(mesh) << error;
            EXPECT_EQ(mesh->FrameCount(), i + 1);
            EXPECT_TRUE(error.empty()) << error;
        }
        EXPECT_EQ(art.Loads(), 9) << "served from what the prefetch decoded";
    }
}

TEST_F(ArtLibraryFailures, ADecodeOutOfMemoryIsOneUnreadableEntry) {
    const std::vector<std::uint8_t> hungry = Triangle(7);
    // Only the seven-frame file runs out: the allocation fails inside the real decoder's work.
    decode_seams::Current().parseMesh = [hungry](const std::vector<std::uint8_t>& bytes, std::string& error) {
        if (bytes == hungry) throw std::bad_alloc();
        return ParseKeyframeMesh(bytes, error);
    };
    for (const bool prefetched : {true, false}) {
        SCOPED_TRACE(prefetched ? "prefetched" : "read singly");
        ArtLibrary& art = Art({{"models/t/hungry.md2", hungry}, {"models/t/fine.md2", Triangle(2)}});
        if (prefetched) art.Prefetch({"models/t/hungry.md2", "models/t/fine.md2"}, {});
        std::string error;
        EXPECT_FALSE(art.Mesh("models/t/hungry.md2", error));
        EXPECT_EQ(error, "models/t/hungry.md2: could not be read (out of memory)");
        error.clear();
        EXPECT_FALSE(art.Mesh("models/t/hungry.md2", error));
        EXPECT_TRUE(error.empty()) << "told once: " << error;
        EXPECT_TRUE(art.Mesh("models/t/fine.md2", error)) << error;
        EXPECT_TRUE(error.empty()) << error;
        EXPECT_EQ(art.Loads(), 2);
    }
}

TEST_F(ArtLibraryFailures, SingleLoadsCountTowardTheScenesBudget) {
    constexpr std::int64_t kLargest = kMaxPicturePixels * 4;
    const int fit = static_cast<int>(ArtLibrary::kMaxSceneBytes / kLargest);
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    std::vector<std::string> skins;
    for (int i = 0; i < fit + 2; ++i) {
        skins.push_back("pics/p" + std::to_string(i) + ".png");
        files.push_back({skins.back(), LargestPictureHeader()});
    }
    ArtLibrary& art = Art(files);
    // The scene's batch takes all but one picture's room; the first drawn frame asks for two more.
    art.Prefetch({}, {skins.begin(), skins.begin() + fit - 1});
    EXPECT_EQ(art.SceneBytes(), kLargest * (fit - 1));
    const auto budgetRefusal = [&](const std::string& path) {
        std::string error;
        EXPECT_FALSE(art.Skin(path, error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        return error.find("scene's art would pass its budget") != std::string::npos;
    };
    EXPECT_FALSE(budgetRefusal(skins[static_cast<std::size_t>(fit - 1)])) << "the last one that fits";
    EXPECT_EQ(art.SceneBytes(), ArtLibrary::kMaxSceneBytes);
    EXPECT_TRUE(budgetRefusal(skins[static_cast<std::size_t>(fit)]));
    EXPECT_EQ(art.SceneBytes(), ArtLibrary::kMaxSceneBytes);
    // The next scene's prefetch starts the count again.
    art.Prefetch({}, {});
    EXPECT_EQ(art.SceneBytes(), 0);
    EXPECT_FALSE(budgetRefusal(skins[static_cast<std::size_t>(fit + 1)]));
    EXPECT_EQ(art.SceneBytes(), kLargest);
}

}  // namespace
}  // namespace platform
