// The texture package as the game uses it: every picture of the surface table found in the
// archive, a career level's ground drawn with its picture against the plain colour, and the
// plain colours, with one line of the log, when the archive is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/offscreen_screen.h"
#include "content/surfaces.h"
#include "platform/archive/archive.h"
#include "platform/model/texture_library.h"
#include "platform/render/renderer.h"
#include "platform/view/surface.h"

namespace {

using platform::TextureLibrary;
using platform::UiRect;

TEST(SurfaceTable, EveryPictureAndNormalMapIsInTheArchive) {
    TextureLibrary& textures = TextureLibrary::Shared();
    if (!textures.Available()) GTEST_SKIP() << textures.Unavailable();
    std::string error;
    const auto archive =
        platform::Archive::Open(textures.Folder() + "/" + std::string(TextureLibrary::kArchiveName), error);
    ASSERT_NE(archive, nullptr) << error;
    for (const content::SurfaceRow& row : content::SurfaceRows()) {
        EXPECT_TRUE(archive->Contains(row.picture)) << row.scene << ": " << row.picture;
        if (!row.normalMap.empty()) {
            EXPECT_TRUE(archive->Contains(row.normalMap)) << row.scene << ": " << row.normalMap;
        }
        EXPECT_GT(row.tileMetres, 0.5f) << row.picture;
    }
}

class TextureScreens : public OffscreenScreen {
protected:
    void TearDown() override { TextureLibrary::Shared().SetFolder(folder_); }

    /// The first career level, the player's eye turned down at the ground before it.
    void GroundAhead() {
        Play("mode career 0\nload DesertOutpost\nwait 2\n");
        session_->Engine().time.SetTimeScale(0.0f);
        platform::GameObject* pivot = Find("/CameraPivot");
        ASSERT_NE(pivot, nullptr);
        // Looking down at the sand between the player and the first crates.
        pivot->GetTransform().SetRotation(platform::Quat::Euler(60.0f, 0.0f, 0.0f));
    }

    /// The band of the ground the tests look at: the upper middle of the screen, clear of the
    /// HUD's buttons and the crosshair.
    UiRect Ground() const {
        return {window_->Width() * 0.3f, window_->Height() * 0.12f, window_->Width() * 0.4f, window_->Height() * 0.2f};
    }

    /// Mean colour step between pixels side by side inside `r`: the grain of what is drawn.
    double Grain(const std::vector<std::uint8_t>& rgba, const UiRect& r) const {
        const int width = window_->Width();
        double sum = 0.0;
        long steps = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x + 1 < static_cast<int>(r.x + r.width); ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
                for (std::size_t c = 0; c < 3; ++c) sum += std::abs(int(rgba[i + c]) - int(rgba[i + 4 + c]));
                ++steps;
            }
        return steps == 0 ? 0.0 : sum / static_cast<double>(steps);
    }

    const std::string folder_ = TextureLibrary::Shared().Folder();
};

TEST_F(TextureScreens, ACareerLevelsGroundWearsItsPictureAndItsBumps) {
    if (!TextureLibrary::Shared().Available()) GTEST_SKIP() << TextureLibrary::Shared().Unavailable();
    GroundAhead();
    const std::vector<std::uint8_t> textured = Capture();
    const platform::RenderStats stats = window_->GetRenderer()->Stats();
    EXPECT_GT(stats.textureBytes, 0);
    EXPECT_EQ(LogLines("textures: "), 0) << "a picture of the desert failed to load";
    // Lit flat: the bumps of the normal map are gone, the picture stays.
    window_->GetRenderer()->SetNormalMaps(false);
    const std::vector<std::uint8_t> flat = Capture();
    window_->GetRenderer()->SetNormalMaps(true);
    session_->Engine().Get<platform::SurfaceTable>().Clear();
    const std::vector<std::uint8_t> plain = Capture();
    const UiRect ground = Ground();
    EXPECT_GT(Difference(textured, plain, ground), 6.0) << "the ground looks like its plain colour";
    EXPECT_GT(Grain(textured, ground), Grain(plain, ground) + 3.0) << "the ground shows no grain";
    EXPECT_GT(Difference(textured, flat, ground), 1.0) << "the normal map changes nothing";
}

TEST_F(TextureScreens, WithoutTheArchiveTheOldColoursAndOneLineSaysWhy) {
    TextureLibrary::Shared().SetFolder("/nonexistent/textures");
    GroundAhead();
    const std::vector<std::uint8_t> missing = Capture();
    Capture();
    EXPECT_EQ(window_->GetRenderer()->Stats().textureBytes, 0);
    EXPECT_EQ(LogLines("textures: "), 1);
    EXPECT_TRUE(session_->Engine().log.Contains("no texture archive in /nonexistent/textures"));
    session_->Engine().Get<platform::SurfaceTable>().Clear();
    const std::vector<std::uint8_t> plain = Capture();
    EXPECT_EQ(Difference(missing, plain, {0.0f, 0.0f, static_cast<float>(window_->Width()),
                                          static_cast<float>(window_->Height())}),
              0.0)
        << "without the archive the world is not its plain colours";
}

}  // namespace
