// The story missions and the survival arena as the shipped scenes hold them: every mission
// starts its own row in its own scene, one is won by its kills, the arena counts and replaces
// its dead, and the checkpoint missions move on when the player reaches a checkpoint.
#include "content/story_missions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "app/process_state.h"
#include "content/scenes.h"
#include "content/shipped_scene.h"
#include "mission/checkpoint_anims.h"
#include "mission/game_manager.h"
#include "mission/kit_rules.h"
#include "mission/objectives_handler.h"
#include "mission/time_controller.h"
#include "platform/kits/combat/damage.h"
#include "platform/kits/npc/npc_brain.h"
#include "platform/view/camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/store/prefs_store.h"
#include "platform/core/scene.h"
#include "platform/kits/spline/spline_mover.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "presentation/typing.h"
#include "state/level_manegs.h"

using namespace platform;

namespace {

constexpr int kFps = 60;

std::string_view SceneOf(int index) {
    switch (index) {
        case 0:
        case 3:
        case 12:
            return content::kHarbour;
        case 5:
        case 9:
        case 10:
        case 13:
            return content::kRiverBase;
        case 2:
        case 6:
        case 14:
            return content::kCityRuins;
        default:
            return content::kForestCamp;
    }
}

class StoryMissionsTest : public ::testing::Test {
protected:
    Engine engine;

    StoryMissionsTest() {
        ResetProcessState();
        kit_rules::Install(engine);
        engine.scenes.SetBuildList(content::BuildList());
    }
    ~StoryMissionsTest() override {
        ResetProcessState();
    }

    void Play(int index, bool survival = false) {
        LevelManegs::StoryMode = true;
        LevelManegs::SurvivalMode = survival;
        LevelManegs::Levelindex = index;
        ASSERT_TRUE(engine.scenes.LoadScene(survival ? content::kCityRuins : SceneOf(index)));
        engine.scenes.ApplyPendingSwitch();
        engine.Frames(2);
    }

    void Seconds(double s) { engine.Frames(static_cast<int>(s * kFps + 0.5)); }

    static ObjectivesHandler& Story() { return *ObjectivesHandler::instance; }
    static GameManager& Manager() { return *GameManager::instance; }
    static std::string Counter() { return Manager().TotalEnemyCount->text; }
    static std::string Statement() { return Manager().MissionStatement->text; }

    static std::vector<GameObject*> LiveEnemies() {
        std::vector<GameObject*> alive;
        for (GameObject* enemy : GameObject::FindGameObjectsWithTag("Enemy")) {
            const Damageable* body = FindDamageable(*enemy);
            if (enemy->ActiveInHierarchy() && body && !body->IsDead()) alive.push_back(enemy);
        }
        std::sort(alive.begin(), alive.end());
        return alive;
    }

    /// The enemies the current objective switched on.
    static std::vector<GameObject*> ObjectiveEnemies(int objective) {
        std::vector<GameObject*> enemies;
        const Mission& mission =
            Story().AllMissions[static_cast<std::size_t>(Story().CurrentMission)];
        for (const AssociateObject& entry :
             mission.Objectives[static_cast<std::size_t>(objective)].AssociatedObjects) {
            if (entry.AssociatedObject && entry.AssociatedObject->CompareTag("Enemy"))
                enemies.push_back(entry.AssociatedObject.Get());
        }
        std::sort(enemies.begin(), enemies.end());
        return enemies;
    }

    static void Kill(GameObject& enemy) { content::test::Kill(enemy); }

    /// Runs frames until the statement reads `text`; the seconds that took, or -1.
    double WaitForStatement(const std::string& text, double limit) {
        for (int frame = 0; frame <= static_cast<int>(limit * kFps); ++frame) {
            if (Statement() == text) return static_cast<double>(frame) / kFps;
            engine.Frame();
        }
        return -1.0;
    }

    GameObject* MissionObject(std::string_view name) const {
        const std::string path = "/StoryMissions/Mission " +
                                 std::to_string(Story().CurrentMission) + "/" + std::string(name);
        return engine.scenes.ActiveScene().FindPath(path);
    }

    /// Puts the player's body on `zone` and lets the physics see it there.
    void Walk(GameObject& zone) {
        GameObject* player = Manager().Fpsplayer.Get();
        ASSERT_NE(player, nullptr);
        player->GetTransform().SetPosition(zone.GetTransform().Position());
        engine.Frames(3);
    }
};

TEST_F(StoryMissionsTest, EveryMissionStartsItsOwnRowInItsScene) {
    struct Case {
        int index;
        int row;
        /// The events that win it: the counter's target.
        int events;
        std::string text;
        /// Seconds after the first frames before the text shows.
        double delay;
    };
    const Case cases[] = {
        // Rows 0 and 1 leave their start to the cut-scene camera; mission 0's intro names it.
        {0, 0, 10, "Mission 01", 0.1},
        {1, 4, 6, "Mission 2:\t Use Sniper..\nTarget   :\t Six Enemies..", 2.0},
        // Row 2 leaves its text to the checkpoint, whose start comes one frame later.
        {2, 2, 5, "Now...Move towards Checkpoint...", 2.0},
        {3, 3, 6, "Mission 4:\tKill Six Enemies..,Try Shooting HeadShot..", 2.0},
        {4, 8, 6, "Mission 5:\t Use Grenade to kill Enemies...", 2.0},
        {5, 5, 8, "Mission 6:\tNo Escape now..\nTarget   :\tEight Enemies..", 2.0},
        {6, 6, 6, "Mission 7:\t Welcome back Solider!", 2.0},
        {7, 7, 12, "Mission 8:\tSolider..!Show No mercy,Kill them All..\nTarget    :\t12 Enemies..",
         2.0},
        {8, 1, 7, "", 0.0},
        // Row 9 has no text of its own; the intro types one after its eight seconds.
        {9, 9, 7, "Mission 10:\t Danger!..Be careful, these enemies can throw Grenades on you!..",
         10.0},
        {10, 10, 12,
         "Mission 11:\tSolider..!Show No mercy,Kill them All..\nTarget    :\t12 Enemies..", 2.0},
        {11, 11, 14,
         "Mission 12:\t Dont leave the Roof top,..Use Sniper..\nTarget   :\t 14 Enemies..", 2.0},
        {12, 12, 13, "Mission 13:\tWelcome back Solider!..\nTarget    :\t13 Enemies..", 2.0},
        {13, 13, 16, "Mission 14:\t Use Grenade to kill Enemies...\nTarget    :\t  16 Enemies..",
         2.0},
        {14, 14, 6, "Alert!..Bomber's wave is Coming... \nTip:- Use Grenade...", 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.index));
        Play(c.index);
        ASSERT_TRUE(ObjectivesHandler::instance);
        EXPECT_EQ(engine.scenes.ActiveScene().Name(), SceneOf(c.index));
        EXPECT_EQ(Story().CurrentMission, c.row);
        EXPECT_EQ(Story().totalenemies.size(), 15u);
        EXPECT_EQ(Counter(), "0 / " + std::to_string(c.events));
        // Exactly the enemies of the objective in play are out; every other row stays off.
        EXPECT_EQ(LiveEnemies(), ObjectiveEnemies(Story().CurrentObjective));

        const double typed = WaitForStatement(c.text, c.delay + 3.0);
        EXPECT_GE(typed, c.delay - 0.1) << Statement();
        // The sniper missions put the player on a rooftop, and the tower under it holds them.
        if (GameObject* rooftop = MissionObject("Rooftop")) {
            const Vec3 at = Manager().Fpsplayer->GetTransform().Position();
            EXPECT_NEAR(at.x, rooftop->GetTransform().Position().x, 0.5f);
            EXPECT_GT(at.y, 5.0f);
        }
        EXPECT_EQ(engine.log.ErrorCount(), 0u) << engine.log.Lines().back().text;
    }
}

TEST_F(StoryMissionsTest, FirstObjectivesCarryWhatTheirMissionRulesReachFor) {
    // Mission 0: the flare (object 1) goes at the first kill, the carrier (object 2 of the
    // third objective) waits until the second kill and then comes fast, troops aboard.
    Play(0);
    const Mission& mission = Story().AllMissions[0];
    GameObject* flare = mission.Objectives[0].AssociatedObjects[1].AssociatedObject.Get();
    GameObject* route = mission.Objectives[0].AssociatedObjects[8].AssociatedObject.Get();
    GameObject* carrier = mission.Objectives[2].AssociatedObjects[2].AssociatedObject.Get();
    ASSERT_TRUE(flare && route && carrier);
    EXPECT_TRUE(flare->ActiveSelf());

    Kill(*LiveEnemies().front());
    engine.Frame();
    EXPECT_FALSE(flare->ActiveSelf());
    EXPECT_FALSE(carrier->ActiveSelf());

    Kill(*LiveEnemies().front());
    engine.Frames(2);
    auto* mover = carrier->GetComponent<SplineMover>();
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(mover->IsMoving());
    EXPECT_FLOAT_EQ(mover->speed, 7.0f);
    EXPECT_TRUE(route->GetComponent<TweenAnimation>()->Enabled());
    // The carrier is named to drop its troops at last, so the mission can be won by rifle too.
    Seconds(23.5);
    EXPECT_FALSE(mover->IsMoving());
    EXPECT_EQ(LiveEnemies().size(), 1u + 2u + 2u + 3u);
    EXPECT_EQ(engine.log.ErrorCount(), 0u) << engine.log.Lines().back().text;
}

TEST_F(StoryMissionsTest, KillingEverySoldierWinsTheMissionAndOpensTheNext) {
    // The test counts its own kills: the player's automatic fire must not take one of them.
    engine.prefs->SetInt("AutoShootingValue", 0);
    Play(3);
    int kills = 0;
    while (!Manager().Sucesspanel->ActiveSelf() && kills < 10) {
        const std::vector<GameObject*> alive = LiveEnemies();
        if (alive.empty()) {
            Seconds(0.5);
            continue;
        }
        Kill(*alive.front());
        ++kills;
        Seconds(kills < 6 ? 0.5 : 5.1);
    }
    EXPECT_EQ(kills, 6);
    EXPECT_TRUE(Manager().Sucesspanel->ActiveSelf());
    EXPECT_EQ(Counter(), "6 / 6");
    EXPECT_EQ(Prefs().GetInt("ObjectiveHandler", 0), 4);
    EXPECT_TRUE(LiveEnemies().empty());
}

TEST_F(StoryMissionsTest, SurvivalArenaCountsEveryKillAndSendsAnotherSoldier) {
    Play(8, true);
    ASSERT_TRUE(ObjectivesHandler::instance);
    EXPECT_EQ(engine.scenes.ActiveScene().Name(), content::kCityRuins);
    EXPECT_EQ(Counter(), " 0 ");
    EXPECT_FALSE(TimeController::Instance->Enabled());
    EXPECT_NE(Manager().MissionStatement->GetGameObject().GetComponent<Typing>()->message.find(
                  "no time limit"),
              std::string::npos);
    const std::size_t arena = LiveEnemies().size();
    EXPECT_EQ(arena, 4u);

    for (int kill = 1; kill <= 2; ++kill) {
        Kill(*LiveEnemies().front());
        engine.Frame();
        EXPECT_EQ(LiveEnemies().size(), arena) << "a replacement comes at once";
        Seconds(2.4);
        EXPECT_EQ(Counter(), std::to_string(kill));
    }
    EXPECT_FALSE(Manager().Sucesspanel->ActiveSelf());
    EXPECT_FALSE(GameManager::instance->IsInvoking("OnSucess"));
    EXPECT_EQ(engine.log.ErrorCount(), 0u) << engine.log.Lines().back().text;
}

// A mission starts with the player looking, level, at the nearest soldier of its first
// objective, wherever the mission put him; the survival arena at the nearest of its soldiers.
TEST_F(StoryMissionsTest, ThePlayerStartsFacingTheFirstObjectivesSoldiers) {
    const float deg = 180.0f / 3.14159265f;
    int checked = 0;
    for (const int mission : {0, 1, 2, 5, 10, -1}) {
        const bool survival = mission < 0;
        SCOPED_TRACE(survival ? std::string("survival") : "mission " + std::to_string(mission));
        Play(survival ? 8 : mission, survival);
        GameObject* player = Manager().Fpsplayer.Get();
        ASSERT_NE(player, nullptr);
        const Vec3 at = player->GetTransform().Position();
        std::vector<GameObject*> soldiers = survival ? LiveEnemies() : ObjectiveEnemies(0);
        std::erase_if(soldiers, [](GameObject* enemy) { return !enemy->ActiveInHierarchy(); });
        ASSERT_FALSE(survival && soldiers.empty());
        if (soldiers.empty()) continue;
        ++checked;
        const auto distance = [&](GameObject* e) { return Vec3::Distance(e->GetTransform().Position(), at); };
        const float nearest = distance(*std::min_element(
            soldiers.begin(), soldiers.end(), [&](auto* a, auto* b) { return distance(a) < distance(b); }));
        const Vec3 facing = Camera::Main()->GetGameObject().GetTransform().Forward();
        float off = 180.0f;
        for (GameObject* enemy : soldiers) {
            if (distance(enemy) > nearest + 0.5f) continue;
            const Vec3 to = enemy->GetTransform().Position() - at;
            off = std::min(off, std::fabs(std::remainder(
                                    (std::atan2(to.x, to.z) - std::atan2(facing.x, facing.z)) * deg,
                                    360.0f)));
        }
        EXPECT_LT(off, 5.0f);
    }
    EXPECT_GE(checked, 4);
}

// A survival wave's soldier comes for a player who stays where he is, however it was facing.
TEST_F(StoryMissionsTest, ASurvivalWavesSoldierComesForAPlayerWhoStaysPut) {
    Play(8, true);
    GameObject* player = Manager().Fpsplayer.Get();
    ASSERT_NE(player, nullptr);
    const std::vector<GameObject*> before = LiveEnemies();
    Kill(*before.front());
    engine.Frame();
    GameObject* fresh = nullptr;
    for (GameObject* enemy : LiveEnemies()) {
        if (std::find(before.begin(), before.end(), enemy) == before.end()) fresh = enemy;
    }
    ASSERT_NE(fresh, nullptr);
    const auto gap = [&] {
        return Vec3::Distance(fresh->GetTransform().Position(), player->GetTransform().Position());
    };
    const float start = gap();
    auto* brain = fresh->GetComponent<NpcBrain>();
    ASSERT_NE(brain, nullptr);
    EXPECT_EQ(brain->Target(), player);
    Seconds(4.0);
    EXPECT_TRUE(brain->State() == NpcState::Chase || brain->State() == NpcState::Attack)
        << NpcStateName(brain->State());
    EXPECT_LT(gap(), start - 5.0f) << "from " << start;
}

TEST_F(StoryMissionsTest, ReachingTheCheckpointStartsTheNextObjective) {
    struct Case {
        int index;
        int events;
        std::string warning;
    };
    for (const Case& c :
         {Case{2, 5, ""}, Case{14, 6, "Alert! : Suicide Bombers wave coming your way"},
          Case{6, 6, "Alert! : Enemy wave is coming.."}}) {
        SCOPED_TRACE("mission " + std::to_string(c.index));
        Play(c.index);
        GameObject* checkpoint = MissionObject("CheckPoint");
        ASSERT_NE(checkpoint, nullptr);
        ASSERT_TRUE(checkpoint->ActiveInHierarchy());
        GameObject* banner = nullptr;
        for (const AssociateObject& entry :
             Story()
                 .AllMissions[static_cast<std::size_t>(Story().CurrentMission)]
                 .Objectives[1]
                 .AssociatedObjects) {
            if (entry.AssociatedObject && entry.AssociatedObject->GetComponent<CheckpointAnims>())
                banner = entry.AssociatedObject.Get();
        }
        ASSERT_NE(banner, nullptr);
        EXPECT_FALSE(banner->ActiveSelf());

        Walk(*checkpoint);
        EXPECT_EQ(Story().CurrentObjective, 1);
        EXPECT_FALSE(checkpoint->ActiveSelf()) << "done with its objective";
        EXPECT_TRUE(banner->ActiveSelf());
        EXPECT_EQ(LiveEnemies().size(), c.index == 14 ? 2u + 4u : ObjectiveEnemies(1).size());
        EXPECT_EQ(Counter(), "0 / " + std::to_string(c.events)) << "a checkpoint is no kill";
        if (c.index == 14) {
            EXPECT_EQ(Manager().MissionStatement->GetGameObject().GetComponent<Typing>()->message,
                      c.warning);
        } else if (!c.warning.empty()) {
            EXPECT_EQ(Statement(), c.warning);
        }
    }

    // Mission 6's second checkpoint shows after the first kill and calls the bombers.
    Kill(*LiveEnemies().front());
    engine.Frame();
    GameObject* second = MissionObject("CheckPoint (1)");
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->ActiveInHierarchy());
    Walk(*second);
    EXPECT_EQ(Story().CurrentObjective, 3);
    EXPECT_EQ(Statement(), "Alert! : Suicide Bombers wave coming your way");
    EXPECT_EQ(LiveEnemies().size(), 1u + 4u);
    EXPECT_EQ(engine.log.ErrorCount(), 0u) << engine.log.Lines().back().text;
}

}  // namespace
