// The view as the player turns and sees it in a shipped level: the hits' kick jolts it but never
// tilts the horizon, and the pause panel's look sensitivity sets how far the same swipe turns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>

#include "app/scenario.h"
#include "app/session.h"
#include "mission/game_manager.h"
#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/store/prefs_store.h"
#include "player/fps_player.h"
#include "state/saved_keys.h"

using platform::GameObject;
using platform::Vec3;

namespace {

constexpr float kDegrees = 57.2957795f;

/// One session of the first career level, played through the scenario runner.
class LevelPlay {
public:
    LevelPlay() : session_(Options()), runner_(session_, out_, err_) {
        // Nothing fires by itself, so the view turns only by the swipes and the hits.
        session_.Engine().prefs->SetInt(keys::AutoShootingValue, 0);
    }

    /// Runs scenario lines; false with the runner's message in `Error()` on a failed one.
    bool Run(std::string_view text) { return runner_.RunText(text, "play.scn"); }
    std::string Error() const { return err_.str(); }
    platform::PrefsStore& Prefs() { return *session_.Engine().prefs; }

    GameObject* Camera() {
        return session_.Engine().scenes.ActiveScene().FindPath("/CameraPivot/MainCamera");
    }
    /// Where the view looks on the ground, in degrees.
    float Heading() {
        const Vec3 f = Camera()->GetTransform().Forward();
        return std::atan2(f.x, f.z) * kDegrees;
    }
    /// How far the horizon leans in the view, in degrees: the camera's right out of the level.
    float Roll() { return std::asin(Camera()->GetTransform().Right().y) * kDegrees; }

private:
    static app::SessionOptions Options() {
        app::SessionOptions options;
        options.manualClock = true;
        return options;
    }

    std::ostringstream out_;
    std::ostringstream err_;
    app::Session session_;
    app::ScenarioRunner runner_;
};

TEST(LookPlay, AMinuteOfHitsJoltsTheViewButNeverTiltsTheHorizon) {
    LevelPlay play;
    // He looks a little down first: under a pitched look a sideways kick is where a roll comes
    // from most readily.
    ASSERT_TRUE(play.Run("mode career 0\nload DesertOutpost\nframes 2\n"
                         "axis \"Mouse Y\" -1\nframes 6\naxis \"Mouse Y\" 0\nframes 1\n"))
        << play.Error();
    ASSERT_NE(play.Camera(), nullptr);
    // The soldier stands still and lets the enemies shoot; he lives through the minute.
    GameManager::instance->Fpsplayer->GetComponent<FPSPlayer>()->invulnerable = true;
    const Vec3 start = play.Camera()->GetTransform().Forward();

    int jolts = 0;
    float worstRoll = 0.0f;
    Vec3 seen = start;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        ASSERT_TRUE(play.Run("frames 1\n")) << play.Error();
        const Vec3 now = play.Camera()->GetTransform().Forward();
        if (Vec3::Angle(now, seen) > 1e-3f) ++jolts;  // nobody looks, so only a hit turns it
        seen = now;
        worstRoll = std::max(worstRoll, std::fabs(play.Roll()));
    }
    EXPECT_GE(jolts, 10) << "the enemies hit too seldom for the minute to show anything";
    EXPECT_GT(Vec3::Angle(seen, start), 1.0f) << "the hits' jolt is gone";
    EXPECT_LT(worstRoll, 0.01f) << "the horizon leans";
}

// The slider goes 0 to 10 and saves a fifth of its value; the label shows that times 25. Unsaved,
// the look turns at the full factor. The look pad's drag is scaled before its dead zone and its
// square curve, so a low setting turns less than in proportion; the mouse turns in proportion.
TEST(LookPlay, ThePauseSlidersSensitivityScalesTheSameSwipe) {
    const struct {
        const char* axis;
        const char* push;
        bool proportional;
    } swipes[] = {{"\"Joystick Look X\"", "2", false}, {"\"Mouse X\"", "2", true}};
    for (const auto& swipe : swipes) {
        SCOPED_TRACE(swipe.axis);
        LevelPlay play;
        ASSERT_TRUE(play.Run("mode career 0\nload DesertOutpost\nframes 2\n")) << play.Error();
        // Held, then let go: the pad's reading eases in and out, so the turn is added up frame
        // by frame until it has died away.
        const auto turn = [&] {
            float turned = 0.0f;
            for (const char* value : {swipe.push, "0"}) {
                EXPECT_TRUE(play.Run(std::string("axis ") + swipe.axis + " " + value + "\n"));
                for (int frame = 0; frame < 40; ++frame) {
                    const float before = play.Heading();
                    EXPECT_TRUE(play.Run("frames 1\n")) << play.Error();
                    turned += std::fabs(platform::mathf::DeltaAngle(before, play.Heading()));
                }
            }
            return turned;
        };
        const auto setTo = [&](const char* slider, const char* saved, const char* shown) {
            EXPECT_TRUE(play.Run(std::string("click /UiCanvas/PauseButton\nframes 1\n") +
                                 "slide /Panels/PausedPanel/SensitivitySlider " + slider +
                                 "\nframes 1\nexpect pref slidervalue " + saved +
                                 "\nexpect text /Panels/PausedPanel/SensitivityValue \"" + shown +
                                 "\"\nclick /Panels/PausedPanel/ResumeButton\n"
                                 "until 10 timescale 1\n"))
                << play.Error();
        };
        const float unsaved = turn();
        setTo("1", "0.2", "5");
        const float at5 = turn();
        setTo("4", "0.8", "20");
        const float at20 = turn();

        EXPECT_GT(at5, 0.0f);
        EXPECT_LT(at5, at20);
        EXPECT_LT(at20, unsaved);
        if (swipe.proportional) {
            EXPECT_NEAR(at5 / at20, 0.25f, 0.01f);
            EXPECT_NEAR(unsaved / at20, 1.25f, 0.01f);
        } else {
            EXPECT_LT(at5, at20 * 0.25f);
        }
    }
}

// A factor the slider never saved (a damaged save, another program's row) turns the view as
// the slider's nearest end would, and one that is not a number as if nothing were saved.
TEST(LookPlay, ASavedSensitivityPastTheSlidersReachTurnsAsItsEnd) {
    const auto turnWith = [](float saved) {
        LevelPlay play;
        play.Prefs().SetFloat(keys::slidervalue, saved);
        EXPECT_TRUE(play.Run("mode career 0\nload DesertOutpost\nframes 2\n")) << play.Error();
        const float before = play.Heading();
        EXPECT_TRUE(play.Run("axis \"Mouse X\" 0.5\nframes 3\naxis \"Mouse X\" 0\nframes 1\n"))
            << play.Error();
        const float after = play.Heading();
        EXPECT_TRUE(std::isfinite(after));
        return std::fabs(platform::mathf::DeltaAngle(before, after));
    };
    const float atEnd = turnWith(2.0f);
    const float unsaved = turnWith(1.0f);
    ASSERT_GT(atEnd, unsaved);
    EXPECT_NEAR(turnWith(1.0e30f), atEnd, 0.01f);
    EXPECT_NEAR(turnWith(std::numeric_limits<float>::infinity()), atEnd, 0.01f);
    EXPECT_NEAR(turnWith(std::numeric_limits<float>::quiet_NaN()), unsaved, 0.01f);
    EXPECT_NEAR(turnWith(-5.0f), 0.0f, 0.01f);
}

}  // namespace
