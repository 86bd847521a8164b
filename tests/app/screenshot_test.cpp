// The shipped screens as a player sees them: drawn in an offscreen window and read back, each
// piece of the display looked for where the layout put it. A piece counts as shown when its
// region changes with the piece switched off: that holds whatever colours it is drawn in.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/offscreen_screen.h"
#include "app/scenario.h"
#include "app/session.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/window/window.h"

namespace {

using platform::GameObject;
using platform::UiRect;

class ShippedScreens : public OffscreenScreen {
protected:
    /// The mean colour inside a rectangle.
    std::array<double, 3> Mean(const std::vector<std::uint8_t>& rgba, const UiRect& r) const {
        std::array<double, 3> sum{};
        long pixels = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                if (x < 0 || y < 0 || x >= window_->Width() || y >= window_->Height()) continue;
                const std::size_t i = (static_cast<std::size_t>(y) * window_->Width() + x) * 4;
                for (int c = 0; c < 3; ++c) sum[c] += rgba[i + c];
                ++pixels;
            }
        }
        for (double& channel : sum) channel /= std::max(pixels, 1L);
        return sum;
    }

    /// Whether the object at `path` shows in its own region: drawn, then drawn without it.
    void ExpectShown(const std::string& path, double atLeast = 4.0) {
        GameObject* object = Find(path);
        if (!object) return;
        ASSERT_TRUE(object->ActiveInHierarchy()) << path << " is not on";
        const std::vector<std::uint8_t> with = Capture();
        const UiRect* rect = RectOf(*object);
        ASSERT_NE(rect, nullptr) << path << " has no place on the screen";
        const UiRect region = *rect;
        EXPECT_GT(region.width, 4.0f) << path;
        EXPECT_GT(region.height, 4.0f) << path;
        EXPECT_TRUE(region.x >= 0 && region.y >= 0 && region.x + region.width <= window_->Width() &&
                    region.y + region.height <= window_->Height())
            << path << " lies off the screen";
        object->SetActive(false);
        const std::vector<std::uint8_t> without = Capture();
        object->SetActive(true);
        EXPECT_GT(Difference(with, without, region), atLeast) << path << " draws nothing in its place";
    }

};

TEST_F(ShippedScreens, ACareerLevelShowsItsDisplayAndAnEnemyInView) {
    Play("mode career 0\nload DesertOutpost\nwait 3\n");
    if (HasFatalFailure()) return;
    ExpectShown("/UiCanvas/Gameplay/EnemyCounter");
    ExpectShown("/UiCanvas/Gameplay/TouchControls/FireBtn");
    ExpectShown("/PlayerCanvas/Health");
    ExpectShown("/PlayerCanvas/Ammo");

    // The crosshair sits at the centre of the screen.
    GameObject* crosshair = Find("/PlayerCanvas/Crosshair");
    ASSERT_NE(crosshair, nullptr);
    ExpectShown("/PlayerCanvas/Crosshair");
    Capture();  // the layout of a frame with everything on again
    ASSERT_NE(RectOf(*crosshair), nullptr);
    const platform::Vec2 centre = RectOf(*crosshair)->Center();
    EXPECT_NEAR(centre.x, window_->Width() / 2.0f, 4.0f);
    EXPECT_NEAR(centre.y, window_->Height() / 2.0f, 4.0f);

    // A soldier of the level walks into the player's view, eight paces ahead: the middle of the
    // view changes with the soldier there and without.
    GameObject* enemy = nullptr;
    for (const auto& root : session_->Engine().scenes.ActiveScene().Roots())
        if (root->CompareTag("Enemy") && root->ActiveInHierarchy()) enemy = root.get();
    ASSERT_NE(enemy, nullptr) << "the level sent no soldier";
    GameObject* camera = Find("/CameraPivot/MainCamera");
    ASSERT_NE(camera, nullptr);
    const platform::Transform& eye = camera->GetTransform();
    platform::Vec3 ahead = eye.Position() + eye.Forward() * 8.0f;
    ahead.y = 0.0f;
    enemy->GetTransform().SetPosition(ahead);
    const UiRect middle{window_->Width() * 0.4f, window_->Height() * 0.3f, window_->Width() * 0.2f,
                        window_->Height() * 0.5f};
    const std::vector<std::uint8_t> with = Capture();
    enemy->SetActive(false);
    const std::vector<std::uint8_t> without = Capture();
    enemy->SetActive(true);
    EXPECT_GT(Difference(with, without, middle), 6.0) << "no soldier figure in view";
}

TEST_F(ShippedScreens, TheLobbyShowsItsButtonsAndTheCoinCount) {
    Play("set pref TotalEarning 1234\nwait 2\nframes 1\n"
         "click /LobbyCanvas/Panels/PrivacyPolicyPanel/AcceptButton\n"
         "until 3 active /LobbyCanvas/Panels/MainMenuPanel/ShopButton true\n"
         "expect text /LobbyCanvas/TopBar/EarningText \"1234\"\n");
    // The daily calendar opens over the menu on a first visit; close it as a player would.
    if (GameObject* back = session_->Engine().scenes.ActiveScene().FindPath(
            "/LobbyCanvas/Panels/RewardPanel/BackButton");
        back && back->ActiveInHierarchy())
        Play("click /LobbyCanvas/Panels/RewardPanel/BackButton\nframes 2\n");
    ExpectShown("/LobbyCanvas/Panels/MainMenuPanel/ShopButton");
    ExpectShown("/LobbyCanvas/TopBar/EarningText");
}

TEST_F(ShippedScreens, AVideoShowsOverEverythingAndPaysOnlyWhenThePlayerWatchesItThrough) {
    Play("ads player\nwait 2\nframes 1\n"
         "click /LobbyCanvas/Panels/PrivacyPolicyPanel/AcceptButton\n"
         "until 3 active /LobbyCanvas/Panels/MainMenuPanel/CoinVideoButton true\n"
         "click /LobbyCanvas/Panels/RewardPanel/BackButton\nframes 2\n"
         // The first tap finds no video ready and loads one.
         "click /LobbyCanvas/Panels/MainMenuPanel/CoinVideoButton\nframes 30\n"
         "click /LobbyCanvas/Panels/MainMenuPanel/CoinVideoButton\nframes 3\n");
    if (HasFatalFailure()) return;
    platform::Renderer& renderer = *window_->GetRenderer();
    const std::vector<std::uint8_t> frame = Capture();
    ASSERT_TRUE(renderer.AdvertShown()) << "the video did not come on screen";
    // Over everything: the lobby's show pieces and sky are hidden at the side of the screen.
    const UiRect side{0.0f, window_->Height() * 0.45f, window_->Width() * 0.15f, window_->Height() * 0.2f};
    const std::array<double, 3> covered = Mean(frame, side);
    EXPECT_LT(covered[0] + covered[1] + covered[2], 90.0);
    // A video has its close control at once; a tap elsewhere does nothing, the control's tap
    // after the five seconds closes it and pays.
    ASSERT_TRUE(renderer.AdvertClose().has_value());
    window_->Click({window_->Width() * 0.5f, window_->Height() * 0.5f});
    Play("wait 5.1\n");
    Capture();
    ASSERT_TRUE(renderer.AdvertShown());
    ASSERT_TRUE(renderer.AdvertClose().has_value());
    window_->Click(renderer.AdvertClose()->Center());
    Play("frames 3\nexpect pref TotalEarning 250\n");
    Capture();
    EXPECT_FALSE(renderer.AdvertShown());

    // The next one closed after a second is skipped: nothing more is paid.
    Play("frames 30\nclick /LobbyCanvas/Panels/MainMenuPanel/CoinVideoButton\nframes 3\nwait 1\n");
    Capture();
    ASSERT_TRUE(renderer.AdvertShown());
    ASSERT_TRUE(renderer.AdvertClose().has_value());
    window_->Click(renderer.AdvertClose()->Center());
    Play("frames 3\nexpect pref TotalEarning 250\n");
}

TEST_F(ShippedScreens, TheLevelScreenDrawsLockedAndOpenLevelsApart) {
    Play("wait 2\nframes 1\nclick /LobbyCanvas/Panels/PrivacyPolicyPanel/AcceptButton\nframes 2\n"
         "call @MainMenuScript EnableMenu /LobbyCanvas/Panels/LevelSelectionPanel\nframes 2\n"
         "click /LobbyCanvas/Panels/LevelSelectionPanel/Chapters/Chapter0\nframes 2\n");
    GameObject* open = Find("/LobbyCanvas/Panels/LevelSelectionPanel/Grids/Grid0/Level0");
    GameObject* locked = Find("/LobbyCanvas/Panels/LevelSelectionPanel/Grids/Grid0/Level5");
    ASSERT_TRUE(open && locked);
    const std::vector<std::uint8_t> frame = Capture();
    const UiRect* a = RectOf(*open);
    const UiRect* b = RectOf(*locked);
    ASSERT_TRUE(a && b) << "the level buttons have no place on the screen";
    const std::array<double, 3> openColour = Mean(frame, *a);
    const std::array<double, 3> lockedColour = Mean(frame, *b);
    double apart = 0.0;
    for (int c = 0; c < 3; ++c) apart += std::abs(openColour[c] - lockedColour[c]);
    EXPECT_GT(apart, 10.0) << "a locked level looks like an open one";
}

TEST_F(ShippedScreens, TheSuccessPanelShowsItsRows) {
    Play("mode career 0\nload DesertOutpost\nframes 2\ncall @GameManager OnSucess\n"
         "until 10 active /Panels/SuccessPanel true\nwait 6\n");
    for (const char* row : {"KillsTitle", "Kills", "TimeTitle", "Time", "CoinsTitle", "Coins"})
        ExpectShown(std::string("/Panels/SuccessPanel/") + row, 2.0);
    ExpectShown("/Panels/SuccessPanel/NextButton");
}

}  // namespace
