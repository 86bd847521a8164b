/*
 * Runs career levels in their shipped scenes from spawn to victory and checks the arena, the enemy
 * count, the player's opening view and the two ways of firing. The fixture's Play writes the
 * static level choice, loads the matching scene and steps two frames; after that the tests read
 * the live scene through the GameControllerMap and GameManager instances. Enemies die either
 * through the Kill helper or by stick and button input fed to TouchInput. Nothing moves on until
 * the engine is stepped, so each expectation depends on the frames run before it.
 */
#include "content/career_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/process_state.h"
#include "content/scenes.h"
#include "content/shipped_scene.h"
#include "mission/game_controller_map.h"
#include "mission/game_manager.h"
#include "mission/kit_rules.h"
#include "platform/view/camera.h"
#include "platform/kits/shooter/camera_rig.h"
#include "platform/kits/combat/damage.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/navigation/navigation.h"
#include "platform/kits/npc/npc_brain.h"
#include "platform/core/scene.h"
#include "platform/input/touch_input.h"
#include "platform/kits/shooter/weapon_unit.h"
#include "player/fps_player.h"
#include "player/input_control.h"
#include "platform/ui/ui.h"
#include "state/level_manegs.h"
#include "state/scene_flow.h"

using namespace platform;

namespace {

/// A career level in the shipped game scene its chapter loads.
class CareerMapTest : public ::testing::Test {
protected:
    // As a member it is built before the constructor body and destroyed after the destructor body,
    // so both resets run while the engine exists.
    Engine engine;

    CareerMapTest() {
        // The static fields that Play writes outlive a fixture, hence a reset on both sides of
        // each test.
        ResetProcessState();
        kit_rules::Install(engine);
        // Has to be in place before Play, which loads scenes by their index in this list.
        engine.scenes.SetBuildList(content::BuildList());
    }
    ~CareerMapTest() override {
        ResetProcessState();
    }

    // The level and mode go in before the load because the scene reads them as it starts. A test
    // may call this repeatedly; objects fetched earlier belong to the previous scene and must be
    // looked up again.
    void Play(int levelIndex) {
        LevelManegs::Levelindex = levelIndex;
        LevelManegs::StoryMode = false;
        LevelManegs::SurvivalMode = false;
        engine.scenes.LoadScene(scene_flow::CareerBuildIndex(levelIndex));
        engine.Frames(2);
    }

    /// An arena's cover, found whether it is switched on or not.
    static GameObject* Arena(int chapter) {
        // A missing arena gives null, but "World" itself is taken for granted and must be in the
        // scene.
        Transform* found = GameObject::Find("World")->GetTransform().Find("Arena " +
                                                                       std::to_string(chapter));
        return found ? &found->GetGameObject() : nullptr;
    }

    // Corpses keep their tag while they lie in the scene, so the dead are filtered out here. The
    // order is that of the tag search, not of distance, so front() is just some living soldier.
    // Take a new list after stepping frames, as the pointers do not keep an enemy alive.
    static std::vector<GameObject*> LiveEnemies() {
        std::vector<GameObject*> alive;
        for (GameObject* enemy : GameObject::FindGameObjectsWithTag("Enemy")) {
            const Damageable* body = FindDamageable(*enemy);
            if (enemy->ActiveInHierarchy() && body && !body->IsDead()) alive.push_back(enemy);
        }
        return alive;
    }

    // The qualified name matters: a plain Kill(enemy) would find this member and call itself.
    static void Kill(GameObject& enemy) { content::test::Kill(enemy); }

    std::string Counter() const {
        return GameControllerMap::instance->EnemyCounter->text;
    }
};

TEST_F(CareerMapTest, EveryChapterOpensItsOwnArenaInTheSceneItsLevelsLoad) {
    for (int chapter = 0; chapter <= 8; ++chapter) {
        SCOPED_TRACE("chapter " + std::to_string(chapter));
        // Chapters hold 24 levels each, so chapter 2 gives 2 * 24 + 1 = 49.
        const int level = chapter * 24 + 1;  // position 1: three enemies, all at once
        Play(level);
        ASSERT_TRUE(GameControllerMap::instance);
        for (int other = 0; other <= 8; ++other) {
            GameObject* arena = Arena(other);
            ASSERT_NE(arena, nullptr);
            EXPECT_EQ(arena->ActiveSelf(), other == chapter);
        }
        EXPECT_EQ(LiveEnemies().size(), 3u);
        EXPECT_EQ(Counter(), "0 / 3");
        EXPECT_NE(GameObject::Find("World/Arena " + std::to_string(chapter) + "/HealthPickup 1"),
                  nullptr);
        // The streamed text is evaluated only when the check fails, so back() is not reached on a
        // log without errors.
        EXPECT_EQ(engine.log.ErrorCount(), 0u) << engine.log.Lines().back().text;

        // Every enemy came in far from the player, on ground the nav mesh reaches.
        const Vec3 player = GameManager::instance->Fpsplayer
                                ? GameManager::instance->Fpsplayer->GetTransform().Position()
                                : Vec3::Zero();
        for (GameObject* enemy : LiveEnemies()) {
            const Vec3 at = enemy->GetTransform().Position();
            EXPECT_GT(Vec3::Distance(at, player),
                      GameControllerMap::instance->Environment()->spawn_Distance);
            EXPECT_TRUE(engine.Get<NavMesh>().SamplePosition(at, 1.0f).has_value());
        }
    }
}

TEST_F(CareerMapTest, TheArenaCoverIsPartOfTheWalkableSurfaceOnceItsChapterIsOn) {
    Play(0);
    // A crate stands between the middle and its ring: a path across it goes around it.
    GameObject* crate = GameObject::Find("World/Arena 0/Crate 0");
    ASSERT_NE(crate, nullptr);
    const Vec3 at = crate->GetTransform().Position();
    // Both points lie on the line from the origin through the crate. With a crate 10 units out
    // they are at 7 and 13, so a path straight through would measure 6.
    const Vec3 before{at.x * 0.7f, 0.0f, at.z * 0.7f};
    const Vec3 after{at.x * 1.3f, 0.0f, at.z * 1.3f};
    const NavMeshPath path = engine.Get<NavMesh>().FindPath(before, after);
    // An empty corner list means no path at all, which must not be mistaken for a short one.
    ASSERT_FALSE(path.corners.empty());
    EXPECT_GT(path.Length(), Vec3::Distance(before, after) + 0.1f);
}

TEST_F(CareerMapTest, KillingEveryEnemyOfTheFirstLevelWinsIt) {
    Play(0);
    ASSERT_EQ(LiveEnemies().size(), 2u);
    EXPECT_EQ(Counter(), "0 / 2");
    for (int kill = 1; kill <= 2; ++kill) {
        std::vector<GameObject*> alive = LiveEnemies();
        ASSERT_FALSE(alive.empty());
        Kill(*alive.front());
        EXPECT_NE(GameObject::Find("DeadFX(Clone)"), nullptr) << "smoke where he fell";
        engine.Frames(150);  // 2.5 s: the counter moved after 2.4 s
        EXPECT_EQ(Counter(), std::to_string(kill) + " / 2");
        EXPECT_EQ(GameObject::Find("DeadFX(Clone)"), nullptr) << "and gone after 2 s";
    }
    EXPECT_TRUE(LiveEnemies().empty());
    engine.Frames(200);
    // The default is 0, so reading 1 proves that the win was saved.
    EXPECT_EQ(engine.prefs->GetInt("LeveliNDEX", 0), 1);
    EXPECT_TRUE(GameManager::instance->Sucesspanel->ActiveSelf());
}

// Whatever the arena, the player starts looking at the nearest soldier of the opening batch,
// level, rather than at the scene's own +z with the fight behind him.
TEST_F(CareerMapTest, ThePlayerStartsFacingTheNearestSoldier) {
    const float deg = 180.0f / 3.14159265f;
    // From the first level, 0, to the last of chapter 8, 8 * 24 + 23 = 215.
    for (const int level : {0, 1, 2, 24 + 5, 4 * 24 + 11, 8 * 24 + 23}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Play(level);
        const Transform& eye = Camera::Main()->GetGameObject().GetTransform();
        const Vec3 facing = eye.Forward();
        const auto distance = [&](GameObject* enemy) {
            return Vec3::Distance(enemy->GetTransform().Position(), eye.Position());
        };
        const std::vector<GameObject*> alive = LiveEnemies();
        ASSERT_FALSE(alive.empty());
        const float nearest = distance(*std::min_element(
            alive.begin(), alive.end(), [&](auto* a, auto* b) { return distance(a) < distance(b); }));
        // Of the soldiers as near as the nearest (spawn points tie), the one looked at.
        float off = 180.0f;
        for (GameObject* enemy : alive) {
            if (distance(enemy) > nearest + 0.5f) continue;
            const Vec3 to = enemy->GetTransform().Position() - eye.Position();
            // Bearings are measured from +z towards +x. The remainder folds the difference into
            // -180 to 180: bearings of 179 and -179 differ by 358, which becomes -2, so 2 degrees
            // off.
            off = std::min(off, std::fabs(std::remainder(
                                    (std::atan2(to.x, to.z) - std::atan2(facing.x, facing.z)) * deg,
                                    360.0f)));
        }
        EXPECT_LT(off, 5.0f);
        // The y of a unit vector is the sine of its pitch; 0.02 allows about 1.1 degrees.
        EXPECT_NEAR(facing.y, 0.0f, 0.02f);
    }
}

TEST_F(CareerMapTest, AReplacementComesAfterEachKillUntilTheLevelsCountIsSpawned) {
    Play(4);  // six enemies, three at a time
    ASSERT_EQ(LiveEnemies().size(), 3u);
    // Three at the start plus three replacements use up the level's six, so the living stay at
    // three only for these kills.
    for (int kill = 0; kill < 3; ++kill) {
        Kill(*LiveEnemies().front());
        engine.Frame();
        EXPECT_EQ(LiveEnemies().size(), 3u) << "after kill " << kill + 1;
    }
    for (int kill = 0; kill < 3; ++kill) {
        Kill(*LiveEnemies().front());
        engine.Frame();
    }
    EXPECT_TRUE(LiveEnemies().empty());
    // These fields are already up to date one frame after the kill, while the counter text trails
    // by 2.4 s.
    EXPECT_EQ(GameControllerMap::instance->current_enemies, 6);
    EXPECT_EQ(GameControllerMap::instance->kill_enemies, 6);
}

// The whole loop through the player's own controls: look at the nearest soldier with the look
// stick, hold fire while the sights are on him, until the level is won.
TEST_F(CareerMapTest, TheFirstLevelIsWonByThePlayersOwnFire) {
    Play(0);
    TouchInput& touch = engine.Get<TouchInput>();
    auto* look = Camera::Main()->GetGameObject().GetTransform().Parent()->GetGameObject()
                     .GetComponent<LookControl>();
    ASSERT_NE(look, nullptr);
    const auto wrap = [](float degrees) {
        return std::remainder(degrees, 360.0f);
    };
    bool firing = false;
    // At most two minutes of game time, so a fight that stalls fails the checks below instead of
    // hanging.
    for (int frame = 0; frame < 60 * 120 && !GameManager::instance->Sucesspanel->ActiveSelf();
         ++frame) {
        std::vector<GameObject*> alive = LiveEnemies();
        const Transform& eye = Camera::Main()->GetGameObject().GetTransform();
        GameObject* nearest = nullptr;
        for (GameObject* enemy : alive) {
            if (!nearest || Vec3::Distance(enemy->GetTransform().Position(), eye.Position()) <
                                Vec3::Distance(nearest->GetTransform().Position(), eye.Position()))
                nearest = enemy;
        }
        // With nobody left alive both errors stay zero: the stick is centred and the trigger
        // released while the loop waits for the success panel.
        float yawError = 0.0f;
        float pitchError = 0.0f;
        if (nearest) {
            const Vec3 chest = nearest->GetTransform().Position() + Vec3{0.0f, 1.2f, 0.0f};
            const Vec3 to = chest - eye.Position();
            const Vec3 facing = eye.Forward();
            const float deg = 180.0f / 3.14159265f;
            yawError = wrap(std::atan2(to.x, to.z) * deg - std::atan2(facing.x, facing.z) * deg);
            // Positive is up. A chest 10 units away and 0.5 below the eyes needs about -2.9
            // degrees from a level view.
            pitchError = std::atan2(to.y, std::hypot(to.x, to.z)) * deg -
                         std::atan2(facing.y, std::hypot(facing.x, facing.z)) * deg;
        }
        // A thumb moves the stick at most so far in a frame.
        const float step = 8.0f;
        // The clamp is in degrees, and dividing by the sensitivity turns it into stick travel. An
        // error of 30 degrees asks for 8 in this frame and leaves the rest for later ones.
        touch.SetAxis("Joystick Look X",
                      std::clamp(yawError, -step, step) / look->sensitivity);
        touch.SetAxis("Joystick Look Y",
                      std::clamp(pitchError, -step, step) / look->sensitivity);
        const bool onTarget = nearest && std::fabs(yawError) < 2.0f && std::fabs(pitchError) < 2.0f;
        // Only changes are sent, so the button stays held between them. The errors were measured
        // before this frame's turn.
        if (onTarget != firing) {
            onTarget ? touch.SetButtonDown("Fire") : touch.SetButtonUp("Fire");
            firing = onTarget;
        }
        engine.Frame();
    }
    EXPECT_TRUE(GameManager::instance->Sucesspanel->ActiveSelf());
    EXPECT_EQ(engine.prefs->GetInt("LeveliNDEX", 0), 1);
    EXPECT_EQ(GameControllerMap::instance->kill_enemies, 2);
}

// Automatic fire through the player's own look stick: the sights on a soldier's chest, which
// from the eyes is a little below level, pull the trigger with no hand on the fire button; the
// same sights on his corpse, lying there until it is taken away, do not.
TEST_F(CareerMapTest, AutomaticFireShootsALiveSoldierUnderTheSightsButNotHisCorpse) {
    Play(0);
    TouchInput& touch = engine.Get<TouchInput>();
    auto* look = Camera::Main()->GetGameObject().GetTransform().Parent()->GetGameObject()
                     .GetComponent<LookControl>();
    ASSERT_NE(look, nullptr);
    FPSPlayer* player = GameManager::instance->Fpsplayer->GetComponent<FPSPlayer>();
    ASSERT_NE(player, nullptr);
    WeaponUnit* gun = player->WeaponUnitComponent.Get();
    ASSERT_NE(gun, nullptr);
    // Reads the chest bone rather than a fixed height, so the aim follows the body down when he
    // falls.
    const auto chestOf = [](GameObject& enemy) {
        return enemy.GetTransform().Find("Hips/Chest")->Position();
    };
    const auto wrap = [](float degrees) { return std::remainder(degrees, 360.0f); };
    // One frame of the thumb on the look stick towards the point; true once the sights are on it.
    const auto steer = [&](Vec3 point) {
        const Transform& eye = Camera::Main()->GetGameObject().GetTransform();
        const Vec3 to = point - eye.Position();
        const Vec3 facing = eye.Forward();
        const float deg = 180.0f / 3.14159265f;
        const float yaw =
            wrap(std::atan2(to.x, to.z) * deg - std::atan2(facing.x, facing.z) * deg);
        const float pitch = std::atan2(to.y, std::hypot(to.x, to.z)) * deg -
                            std::atan2(facing.y, std::hypot(facing.x, facing.z)) * deg;
        const float step = 8.0f;
        touch.SetAxis("Joystick Look X", std::clamp(yaw, -step, step) / look->sensitivity);
        touch.SetAxis("Joystick Look Y", std::clamp(pitch, -step, step) / look->sensitivity);
        return std::fabs(yaw) < 1.0f && std::fabs(pitch) < 1.0f;
    };
    ASSERT_FALSE(LiveEnemies().empty());
    GameObject* target = LiveEnemies().front();
    Damageable* body = FindDamageable(*target);
    // The loop below ends at the first loss of hit points. Nothing in this test presses "Fire", so
    // that damage has to come without the button.
    const float full = body->HitPoints();
    float pitchWhenHit = 0.0f;
    for (int frame = 0; frame < 60 * 60 && body->HitPoints() >= full; ++frame) {
        steer(chestOf(*target));
        engine.Frame();
        // Read after the step, so the value left at the end belongs to the frame in which he was
        // hit.
        pitchWhenHit = Camera::Main()->GetGameObject().GetTransform().Forward().y;
    }
    ASSERT_LT(body->HitPoints(), full) << "automatic fire never shot him";
    EXPECT_LT(pitchWhenHit, -0.001f) << "the sights looked down on him";
    // He must survive the first hit, so that the corpse is made by the Kill below.
    EXPECT_FALSE(body->IsDead());

    Kill(*target);
    ASSERT_TRUE(body->IsDead());
    // Half a second for the body to drop and the aim to follow it before anything is measured.
    for (int frame = 0; frame < 30; ++frame) {
        steer(chestOf(*target));
        engine.Frame();
    }
    int onCorpse = 0;
    const int loaded = gun->bulletsLeft;
    for (int frame = 0; frame < 3 * 60; ++frame) {
        onCorpse += steer(chestOf(*target)) ? 1 : 0;
        engine.Frame();
        EXPECT_FALSE(player->InputComponent->fireHold) << "frame " << frame;
    }
    // Without enough frames truly on the corpse, the silence of the gun would prove nothing; a
    // third of the 180 is asked for.
    EXPECT_GT(onCorpse, 60);
    // Not an equality, because a reload may raise the count, whereas shots would lower it.
    EXPECT_GE(gun->bulletsLeft, loaded);
}

}  // namespace
