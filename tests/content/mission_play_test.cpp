// The shipped missions played through the scenario runner as a person plays them: walking over a
// first-aid box, the sniper the sniper missions hand out, the career levels' target for the
// enemies, and the mission statement through checkpoints and the pause.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <string_view>

#include "app/scenario.h"
#include "app/session.h"
#include "mission/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/kits/combat/ai_target.h"
#include "platform/kits/shooter/weapon_inventory.h"
#include "platform/kits/shooter/weapon_unit.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "player/fps_player.h"
#include "state/saved_keys.h"

using platform::GameObject;
using platform::Vec3;

namespace {

constexpr int kFps = 60;
constexpr float kDegrees = 57.2957795f;
constexpr std::string_view kStatement = "/UiCanvas/Gameplay/MissionStatement";

class MissionPlay : public ::testing::Test {
protected:
    MissionPlay() : session(Options()), runner(session, out, err) {}

    static app::SessionOptions Options() {
        app::SessionOptions options;
        options.manualClock = true;
        return options;
    }

    /// Runs scenario lines; a failed one fails the test with the runner's message.
    void Run(std::string_view text) { ASSERT_TRUE(runner.RunText(text, "play.scn")) << err.str(); }

    platform::Engine& Engine() { return session.Engine(); }
    GameObject* At(std::string_view path) {
        return Engine().scenes.ActiveScene().FindPath(std::string(path));
    }
    std::string Statement() { return At(kStatement)->GetComponent<platform::Text>()->text; }
    GameObject& Player() { return *GameManager::instance->Fpsplayer; }

    /// Plays frames until `done` holds; the frames that took, or -1 after `seconds`.
    template <typename Done>
    int FramesUntil(double seconds, Done done) {
        for (int frame = 0; frame <= static_cast<int>(seconds * kFps); ++frame) {
            if (done()) return frame;
            Run("frames 1");
        }
        return -1;
    }

    /// Where `target` lies from where the soldier looks, in degrees on the ground; positive to the
    /// right.
    float Bearing(Vec3 target) {
        const Vec3 f = Player().GetTransform().Forward();
        const Vec3 to = target - Player().GetTransform().Position();
        return std::atan2(f.z * to.x - f.x * to.z, f.x * to.x + f.z * to.z) * kDegrees;
    }

    /// Holds the look pad towards `target`, gently once it is nearly ahead; 0 lets go.
    void Steer(Vec3 target) {
        const float bearing = Bearing(target);
        const float off = std::fabs(bearing);
        const float push = off < 1.0f ? 0.0f : off > 15.0f ? 1.0f : 0.4f;
        Run("axis \"Joystick Look X\" " + std::to_string(bearing > 0.0f ? push : -push));
    }

    /// Turns with the look pad until `target` is straight ahead, then walks at it with the forward
    /// control (and the run control when `run`), steering on the way, until `arrived` holds.
    /// The seconds that took, or -1 after `seconds`.
    template <typename Arrived>
    double WalkTo(Vec3 target, bool run, double seconds, Arrived arrived) {
        const int limit = static_cast<int>(seconds * kFps);
        int frame = 0;
        for (; frame < limit && std::fabs(Bearing(target)) >= 1.0f; ++frame) {
            Steer(target);
            Run("frames 1");
        }
        Run(run ? "press Forward\npress Sprint" : "press Forward");
        for (; frame < limit && !arrived(); ++frame) {
            const Vec3 to = target - Player().GetTransform().Position();
            if (to.x * to.x + to.z * to.z > 1.0f) Steer(target);
            Run("frames 1");
        }
        Run("release Forward\nrelease Sprint\naxis \"Joystick Look X\" 0");
        return arrived() ? static_cast<double>(frame) / kFps : -1.0;
    }

    std::ostringstream out;
    std::ostringstream err;
    app::Session session;
    app::ScenarioRunner runner;
};

TEST_F(MissionPlay, WalkingOverAFirstAidBoxPutsItIntoTheKits) {
    Engine().prefs->SetInt(keys::AutoShootingValue, 0);
    Engine().prefs->SetInt(keys::FirstAidKit, 1);
    Run("mode story 2\nload CityRuins\nframes 2\nwait 8\nexpect active /Player true\n");
    const platform::Handle<GameObject> box(At("/World/Mission 2 Cover/HealthPickup 2"));
    ASSERT_TRUE(box);
    FPSPlayer* fps = Player().GetComponent<FPSPlayer>();
    const float health = fps->hitPoints;

    // The second box: nothing stands between it and the start.
    ASSERT_GE(WalkTo(box->GetTransform().Position(), false, 20.0, [&] { return !box; }), 0.0)
        << "the box is still there";
    Run("expect pref FirstAidKit 2\n"
        "expect text /PlayerCanvas/KitCount \"2\"\n");
    EXPECT_FLOAT_EQ(fps->hitPoints, health) << "a box walked over heals nothing now";
}

TEST_F(MissionPlay, TheSniperMissionsHandOutTheSniperForTheMission) {
    for (const char* mission : {"1", "11"}) {
        SCOPED_TRACE(std::string("mission ") + mission);
        // Only the M1991 is owned; the shop shows the sniper, which is not bought.
        Engine().prefs->SetInt(keys::GunIndex, 3);
        Run(std::string("mode story ") + mission +
            "\nload ForestCamp\nframes 2\n"
            "until 3 active /CameraPivot/MainCamera/WeaponPivot/Weapons/Sniper true\n"
            "expect active /CameraPivot/MainCamera/WeaponPivot/Weapons/M1991 false\n"
            "expect pref SNIPER absent\n");
        auto* inventory = platform::FindPlayerInventory(&Player());
        ASSERT_NE(inventory, nullptr);
        EXPECT_EQ(inventory->currentWeapon, 5);
        EXPECT_TRUE(inventory->WeaponAt(5)->haveWeapon);
    }
    // Handed out for the mission only: a career level starts with the M1991 again.
    Run("mode career 0\nload DesertOutpost\nframes 2\n"
        "expect active /CameraPivot/MainCamera/WeaponPivot/Weapons/M1991 true\n"
        "expect active /CameraPivot/MainCamera/WeaponPivot/Weapons/Sniper false\n");
    EXPECT_FALSE(platform::FindPlayerInventory(&Player())->WeaponAt(5)->haveWeapon);
}

TEST_F(MissionPlay, TheLobbyStoresWeaponStaysBesideWhatTheMissionAndTheShopHandOut) {
    constexpr std::string_view kWeapons = "/CameraPivot/MainCamera/WeaponPivot/Weapons/";
    const auto active = [&](std::string_view weapon, bool on) {
        return "expect active " + std::string(kWeapons) + std::string(weapon) +
               (on ? " true\n" : " false\n");
    };
    // The AK47 bought and played from the lobby's ten-weapon store.
    Engine().prefs->SetInt(keys::Gun, 3);
    Engine().prefs->SetInt(keys::Numbered(keys::Gun, 4), 1);

    // The sniper mission puts the sniper in hand; the weapon switch still reaches the AK47,
    // past the shop's M1991.
    Run("mode story 1\nload ForestCamp\nframes 2\n"
        "until 3 active /CameraPivot/MainCamera/WeaponPivot/Weapons/Sniper true\n"
        "click /UiCanvas/Gameplay/TouchControls/SwitchWeaponBtn\n"
        "until 3 active /CameraPivot/MainCamera/WeaponPivot/Weapons/M1991 true\n"
        "click /UiCanvas/Gameplay/TouchControls/SwitchWeaponBtn\n"
        "until 3 active /CameraPivot/MainCamera/WeaponPivot/Weapons/AK47 true\n" +
        active("Sniper", false));

    // In a career level the overlay's machine gun goes into hand, the AK47 stays carried.
    Engine().prefs->SetInt(keys::ShopWeapons[0], 1);
    Run("mode career 0\nload DesertOutpost\nframes 2\n"
        "click /UiCanvas/Gameplay/GunsButton\n"
        "click /GunsCanvas/WeaponRow/MachineGunButton\n"
        "until 3 active /CameraPivot/MainCamera/WeaponPivot/Weapons/MachineGun true\n"
        "expect timescale 1\n"
        "click /UiCanvas/Gameplay/TouchControls/SwitchWeaponBtn\n"
        "until 3 active /CameraPivot/MainCamera/WeaponPivot/Weapons/AK47 true\n");
    auto* inventory = platform::FindPlayerInventory(&Player());
    ASSERT_NE(inventory, nullptr);
    EXPECT_TRUE(inventory->WeaponAt(2)->haveWeapon) << "the shop's M1991 is still carried";
}

TEST_F(MissionPlay, CareerLevelsMarkTheMainCameraForTheEnemies) {
    struct Case {
        const char* start;
        bool marked;
    };
    for (const Case& c : {Case{"mode career 0\nload DesertOutpost\n", true},
                          Case{"mode career 30\nload MountainVillage\n", true},
                          Case{"mode story 3\nload Harbour\n", false}}) {
        SCOPED_TRACE(c.start);
        Run(std::string(c.start) + "frames 2\n");
        GameObject* camera = At("/CameraPivot/MainCamera");
        ASSERT_NE(camera, nullptr);
        auto* target = camera->GetComponent<platform::AiTarget>();
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(target->IsActiveAndEnabled(), c.marked);
        const auto enabled = Engine().Get<platform::AiTargetRegistry>().Enabled();
        EXPECT_EQ(enabled.size(), c.marked ? 1u : 0u);
    }
}

// Mission 7's first checkpoint warns of the wave for its own three and a half seconds; the
// orders typed at the start do not cut the warning short with their clear, due meanwhile.
TEST_F(MissionPlay, ACheckpointWarningKeepsItsOwnTime) {
    Engine().prefs->SetInt(keys::AutoShootingValue, 0);
    const std::string warning = "Alert! : Enemy wave is coming..";
    Run("mode story 6\nload CityRuins\nframes 2\n");
    GameObject* checkpoint = At("/StoryMissions/Mission 6/CheckPoint");
    ASSERT_NE(checkpoint, nullptr);
    // Straight on from the start, reached a few seconds after the orders are typed.
    ASSERT_GE(WalkTo(checkpoint->GetTransform().Position(), false, 10.0,
                     [&] { return Statement() == warning; }),
              3.0);
    const int shown = FramesUntil(10.0, [&] { return Statement() != warning; });
    EXPECT_NEAR(shown, 3.5 * kFps, 2.0) << "then \"" << Statement() << "\"";
    EXPECT_EQ(Statement(), " ");
}

// Mission 15's bomber warning is typed in place of the orders when the checkpoint comes soon
// after the start, and stays its four seconds.
TEST_F(MissionPlay, AWarningTypedOverTheOrdersIsShownInFull) {
    Engine().prefs->SetInt(keys::AutoShootingValue, 0);
    const std::string warning = "Alert! : Suicide Bombers wave coming your way";
    Run("mode story 14\nload CityRuins\nframes 2\n");
    GameObject* checkpoint = At("/StoryMissions/Mission 14/CheckPoint");
    ASSERT_NE(checkpoint, nullptr);
    const double reached = WalkTo(checkpoint->GetTransform().Position(), true, 10.0,
                                  [&] { return !checkpoint->ActiveSelf(); });
    ASSERT_GE(reached, 0.0);
    ASSERT_GE(FramesUntil(5.0, [&] { return Statement() == warning; }), 0) << Statement();
    const int shown = FramesUntil(10.0, [&] { return Statement() != warning; });
    EXPECT_GE(shown, 4 * kFps - 2) << "then \"" << Statement() << "\"";
    EXPECT_EQ(Statement(), "");
}

// Paused by its button halfway through the orders, the mission goes on typing them once the
// display is back, and clears them four seconds after the last character.
TEST_F(MissionPlay, OrdersHalfTypedAtThePauseAreFinishedAfterIt) {
    const std::string orders = "Mission 7:\t Welcome back Solider!";
    Run("mode story 6\nload CityRuins\nframes 2\nwait 2.2\n");
    const std::string half = Statement();
    ASSERT_FALSE(half.empty());
    ASSERT_LT(half.size(), orders.size());
    Run("click /UiCanvas/PauseButton\n"
        "expect active /UiCanvas false\n"
        "wait 3\n"
        "click /Panels/PausedPanel/ResumeButton\n"
        "until 10 active /UiCanvas true\n");
    EXPECT_EQ(Statement(), half) << "nothing typed while paused";
    ASSERT_GE(FramesUntil(2.0, [&] { return Statement() == orders; }), 0) << Statement();
    const int shown = FramesUntil(6.0, [&] { return Statement() != orders; });
    EXPECT_NEAR(shown, 4 * kFps, 3.0);
    EXPECT_EQ(Statement(), "");
}

}  // namespace
