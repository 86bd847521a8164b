// What the screen shows, read back from an offscreen window: the view of whichever camera the
// game turned to (a story level's flight, the dog's eyes while it attacks), and the windows that
// ask the player something drawn over the player's display and over the fade to black.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/offscreen_screen.h"
#include "mission/time_controller.h"
#include "platform/core/game_object.h"
#include "platform/view/camera.h"
#include "player/fps_player.h"

namespace {

using platform::GameObject;
using platform::UiRect;

class ScreenOrder : public OffscreenScreen {
protected:
    UiRect Screen() const {
        return {0.0f, 0.0f, static_cast<float>(window_->Width()), static_cast<float>(window_->Height())};
    }

    /// How much the whole picture changes with the camera at `path` switched off: nothing when
    /// the screen does not show it.
    double ShareOfCamera(const std::string& path) {
        GameObject* object = Find(path);
        if (!object) return 0.0;
        auto* camera = object->GetComponent<platform::Camera>();
        EXPECT_EQ(platform::Camera::Shown(), camera) << path << " is not the camera shown";
        const std::vector<std::uint8_t> with = Capture();
        camera->SetEnabled(false);
        const std::vector<std::uint8_t> without = Capture();
        camera->SetEnabled(true);
        return Difference(with, without, Screen());
    }

    /// How much a piece of the display changes its own place on the screen.
    double ShareOf(GameObject& piece, const UiRect& place) {
        const std::vector<std::uint8_t> with = Capture();
        piece.SetActive(false);
        const std::vector<std::uint8_t> without = Capture();
        piece.SetActive(true);
        return Difference(with, without, place);
    }

    /// Every piece at `pieces` lies under the window at `panel`: with the window up it shows at
    /// most dimmed, as the window's backdrop lets it through, where alone it shows in full.
    void ExpectUnder(const std::string& panel, const std::vector<std::string>& pieces) {
        GameObject* window = Find(panel);
        ASSERT_TRUE(window && window->ActiveInHierarchy()) << panel << " is not up";
        for (const std::string& path : pieces) {
            GameObject* piece = Find(path);
            ASSERT_TRUE(piece && piece->ActiveInHierarchy()) << path << " is not on";
            Capture();
            ASSERT_NE(RectOf(*piece), nullptr) << path;
            const UiRect place = *RectOf(*piece);
            const double under = ShareOf(*piece, place);
            window->SetActive(false);
            const double alone = ShareOf(*piece, place);
            window->SetActive(true);
            EXPECT_GT(alone, 2.0) << path << " draws nothing in its place";
            EXPECT_LT(under, alone * 0.6) << path << " is drawn over " << panel;
        }
    }

    /// Whether the window's piece at `path` shows in its place.
    void ExpectShown(const std::string& path) {
        GameObject* piece = Find(path);
        ASSERT_TRUE(piece && piece->ActiveInHierarchy()) << path << " is not on";
        Capture();
        ASSERT_NE(RectOf(*piece), nullptr) << path;
        const UiRect place = *RectOf(*piece);
        EXPECT_GT(ShareOf(*piece, place), 4.0) << path << " draws nothing in its place";
    }
};

struct Flight {
    const char* lines;
    /// Seconds from the load to the flight.
    int within;
};

TEST_F(ScreenOrder, TheStoryFlightsAreDrawnAndHandBackToThePlayersView) {
    // Missions 1, 3 and 10: the first flies at once, the third after a glance, the tenth after
    // its intro's eight seconds.
    const std::array<Flight, 3> flights{{{"mode story 0\nload Harbour\n", 2},
                                         {"mode story 2\nload CityRuins\n", 3},
                                         {"mode story 9\nload RiverBase\n", 11}}};
    for (const Flight& flight : flights) {
        SCOPED_TRACE(flight.lines);
        Play(std::string(flight.lines) + "until " + std::to_string(flight.within) +
             " shown-camera /CutSceneCamera\nwait 1\n");
        if (HasFatalFailure()) return;
        EXPECT_GT(ShareOfCamera("/CutSceneCamera"), 2.0) << "the flight shows nothing";
        Play("until 12 shown-camera /CameraPivot/MainCamera\nexpect main-camera /CameraPivot/MainCamera\n");
        if (HasFatalFailure()) return;
    }
}

TEST_F(ScreenOrder, TheDogsViewIsDrawnWhileItGoesForASoldier) {
    Play("mode story 10\nload RiverBase\nframes 2\n"
         "until 60 active /UiCanvas/Gameplay/AgressiveDog true\n"
         "click /UiCanvas/Gameplay/AgressiveDog\nframes 10\n"
         "expect shown-camera /Companions/Dog/DogCamera\n");
    if (HasFatalFailure()) return;
    EXPECT_GT(ShareOfCamera("/Companions/Dog/DogCamera"), 2.0) << "the screen is not the dog's view";
}

TEST_F(ScreenOrder, AfterADeathTheFailurePanelShowsOverTheFadeToBlack) {
    Play("mode career 0\nload DesertOutpost\nwait 3\n");
    if (HasFatalFailure()) return;
    GameObject* player = Find("/Player");
    ASSERT_NE(player, nullptr);
    // An enemy's burst the soldier does not survive.
    player->GetComponent<FPSPlayer>()->ApplyDamage(10000.0f, nullptr, false);
    Play("until 3 active /PlayerCanvas/Revival true\n");
    if (HasFatalFailure()) return;
    ExpectShown("/PlayerCanvas/Revival/ReviveButton");
    // The offer runs out: the soldier falls, the screen goes black and the panel comes.
    Play("until 5 active /PlayerCanvas/Revival false\nuntil 10 active /Panels/FailedPanel true\nwait 4\n");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Find("/PlayerCanvas/LevelFade")->ActiveInHierarchy()) << "no fade to black";
    for (const char* piece : {"Kills", "Time", "RestartButton", "HomeButton"})
        ExpectShown(std::string("/Panels/FailedPanel/") + piece);
}

TEST_F(ScreenOrder, ThePlayersDisplayLiesUnderThePauseAndTimeUpPanels) {
    const std::vector<std::string> display{"/PlayerCanvas/Health", "/PlayerCanvas/Ammo",
                                           "/PlayerCanvas/Crosshair"};
    Play("mode career 0\nload DesertOutpost\nwait 3\nclick /UiCanvas/PauseButton\nframes 2\n");
    if (HasFatalFailure()) return;
    ExpectUnder("/Panels/PausedPanel", display);

    Play("click /Panels/PausedPanel/ResumeButton\nuntil 8 timescale 1\n");
    if (HasFatalFailure()) return;
    // The mission clock all but run down.
    GameObject* clock = Find("/TimeController");
    ASSERT_NE(clock, nullptr);
    clock->GetComponent<TimeController>()->timeToCompleteLevel = 0.5f;
    Play("until 2 active /Panels/TimeUpPanel true\nframes 2\n");
    if (HasFatalFailure()) return;
    ExpectUnder("/Panels/TimeUpPanel", display);
}

}  // namespace
