/*
 * Plays career levels through the mission controllers and checks how enemies are spawned, counted
 * and scaled, then checks the arena's set-up from a saved number. MakeCareer sets the static mode
 * and level index, wakes a GameManager and then a GameControllerMap, and runs one frame; KillOne
 * then feeds On_Kill, which brings replacements until the pending "OnSucess" call marks the win.
 * The damage, health and death tests call kit_rules::Install first, because they go through the
 * hooks behind CurrentKitRules(). Mode and level live in statics, so they must be set before
 * whatever reads them runs.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/process_state.h"
#include "mission/enemies_gen_pp_vs_mode.h"
#include "mission/game_controller_map.h"
#include "mission/game_manager.h"
#include "mission/kit_rules.h"
#include "mission/objectives_handler.h"
#include "platform/kits/combat/combat_hooks.h"
#include "platform/kits/npc/npc_brain.h"
#include "platform/kits/npc/npc_damage.h"
#include "platform/kits/tactical/tactical_ai.h"
#include "platform/test_fixture.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "player/fps_player.h"
#include "state/level_manegs.h"
#include "state/saved_keys.h"

namespace platform::test {
namespace {

constexpr float kSpawnDistance = 10.0f;

DamageInfo Hit(float amount) {
    DamageInfo hit;
    hit.amount = amount;
    return hit;
}

class CareerSpawningTest : public EngineTest {
protected:
    // ResetProcessState runs before and after each test because the tests write static members,
    // such as LevelManegs::Levelindex, that outlive the fixture object.
    CareerSpawningTest() {
        ResetProcessState();
        LiveScene();
    }
    ~CareerSpawningTest() override {
        ResetProcessState();
    }

    // Passing active = false gives an object whose components can be added and wired before they
    // wake; the caller then switches it on.
    GameObject* Obj(std::string_view name, Vec3 at = Vec3::Zero(), bool active = true) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(at);
        o->SetActive(active);
        return o;
    }

    /// A bare mission controller holding the player, the counter and the death effect.
    void MakeManager() {
        // Kept inactive until the last line, so the manager finds its player, counter and effect
        // already wired when it wakes.
        GameObject* object = Obj("GameManager", Vec3::Zero(), false);
        manager = object->AddComponent<GameManager>();
        player = Obj("Fpsplayer");
        manager->Fpsplayer = player;
        GameObject* counterObject = Obj("TotalEnemyCount");
        counter = counterObject->AddComponent<Text>();
        scaleTween = counterObject->AddComponent<TweenAnimation>();
        scaleTween->id = "scale";
        // With automatic play off, a playing tween can only mean that the counter started it.
        scaleTween->playOnEnable = false;
        manager->TotalEnemyCount = counter;
        // An inactive template: the effect seen in the scene is a copy, found by the name
        // "DeadFX(Clone)".
        manager->DeadFX = Obj("DeadFX", Vec3::Zero(), false);
        object->SetActive(true);
    }

    /// A career scene whose every chapter up to `chapters` has the given enemy spawn points.
    GameControllerMap* MakeCareer(int levelIndex, const std::vector<Vec3>& points,
                                  int chapters = 2) {
        // Mode and index come before both controllers, since the chapter and the number of enemies
        // follow from them.
        LevelManegs::StoryMode = false;
        LevelManegs::Levelindex = levelIndex;
        MakeManager();
        GameObject* object = Obj("GameControllerMap", Vec3::Zero(), false);
        auto* map = object->AddComponent<GameControllerMap>();
        for (int c = 0; c < chapters; ++c) {
            Environmented env;
            env.Name = "Chapter" + std::to_string(c);
            env.Map = Obj(env.Name, Vec3::Zero(), false);
            env.spawn_Distance = kSpawnDistance;
            // Each chapter starts the player at (0, 0, 1), not at the origin, so spawn distances
            // are measured from there: a point at z = 11 is exactly 10 away.
            env.Player_Path.waypoints.push_back(
                &Obj("Start" + std::to_string(c), {0, 0, 1})->GetTransform());
            for (std::size_t i = 0; i < points.size(); ++i) {
                env.Enemy_path.waypoints.push_back(
                    &Obj("E" + std::to_string(c) + "_" + std::to_string(i), points[i])
                         ->GetTransform());
            }
            GameObject* enemy = Obj("Enemy", Vec3::Zero(), false);
            // The template carries the tag too, but it is inactive and the tag search passes over
            // it, so the counts of Alive() hold spawned enemies only.
            enemy->SetTag("Enemy");
            env.Enemies.push_back(enemy);
            map->All_Environment.push_back(std::move(env));
        }
        object->SetActive(true);
        // This frame lets the map start, so callers get it with the player placed and the opening
        // enemies already spawned.
        engine.Frame();
        return map;
    }

    static std::vector<GameObject*> Alive() { return GameObject::FindGameObjectsWithTag("Enemy"); }

    /// Kills one live enemy the way the death handler does: body gone, kill counted.
    void KillOne(GameControllerMap& map) {
        std::vector<GameObject*> alive = Alive();
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // loop would go on.
        ASSERT_FALSE(alive.empty());
        Destroy(alive.front());
        map.On_Kill();
        // Counts are taken after this frame, when the destroyed body is gone and its replacement,
        // if one is due, is in the scene.
        engine.Frame();
    }

    // The win is read from the pending delayed call, so a test need not wait for the success panel
    // to appear.
    bool Won() const { return manager->IsInvoking("OnSucess"); }

    GameManager* manager = nullptr;
    GameObject* player = nullptr;
    Text* counter = nullptr;
    TweenAnimation* scaleTween = nullptr;
};

/// Far points in a ring around the player, and a few too close to be used.
std::vector<Vec3> MixedPoints() {
    std::vector<Vec3> points;
    // Six usable points at x = 20, 25, 30, 35, 40 and 45, all more than 10 from the start. The two
    // points added below are the ones a spawn has to refuse.
    for (int i = 0; i < 6; ++i) points.push_back({20.0f + 5.0f * static_cast<float>(i), 0, 0});
    points.push_back({3, 0, 0});
    points.push_back({0, 0, kSpawnDistance + 1.0f});  // exactly spawn_Distance from the player
    return points;
}

// One level with the chapter and enemy total it must give. Index 24 falls in chapter 1 and starts
// again at 2 enemies, as index 0 does in chapter 0.
struct LevelCase {
    int levelIndex;
    int chapter;
    int total;
};

TEST_F(CareerSpawningTest, KeepsAtMostThreeEnemiesAwayFromThePlayerAndWinsOnTheLastKill) {
    for (const LevelCase c :
         {LevelCase{0, 0, 2}, LevelCase{1, 0, 3}, LevelCase{5, 0, 7}, LevelCase{24, 1, 2}}) {
        SCOPED_TRACE("level " + std::to_string(c.levelIndex));
        ResetProcessState();
        LiveScene();
        GameControllerMap* map = MakeCareer(c.levelIndex, MixedPoints());
        const Environmented& env = map->All_Environment[static_cast<std::size_t>(c.chapter)];
        EXPECT_TRUE(env.Map->ActiveSelf());
        EXPECT_EQ(player->GetTransform().Position(), Vec3(0, 0, 1));
        EXPECT_EQ(map->total_enemies, c.total);
        EXPECT_EQ(counter->text, "0 / " + std::to_string(c.total));

        EXPECT_EQ(static_cast<int>(Alive().size()), std::min(c.total, 3));
        if (c.total == 2) {
            // The opening pair follows the single-spawn rule: two different points.
            ASSERT_EQ(Alive().size(), 2u);
            EXPECT_FALSE(Alive()[0]->GetTransform().Position() ==
                         Alive()[1]->GetTransform().Position());
        }
        for (int kill = 1; kill <= c.total; ++kill) {
            for (GameObject* e : Alive()) {
                // The comparison is strict: a point at exactly spawn_Distance counts as too close.
                // It is repeated before every kill so that replacements are checked as well as the
                // opening enemies.
                EXPECT_GT(
                    Vec3::Distance(e->GetTransform().Position(), player->GetTransform().Position()),
                    kSpawnDistance);
            }
            // Checked before each kill, so a win declared one enemy early, for example after the
            // sixth of seven, fails here.
            EXPECT_FALSE(Won());
            KillOne(*map);
            // current_enemies counts spawns so far, not enemies alive. With a total of 7 the
            // opening makes 3; after kill 4 it is min(7, 7) = 7 with 3 alive, and after kill 5 it
            // stays 7 with 2 alive.
            EXPECT_EQ(map->current_enemies, std::min(c.total, 3 + kill));
            EXPECT_EQ(static_cast<int>(Alive().size()), std::min(c.total, 3 + kill) - kill);
            EXPECT_LE(Alive().size(), 3u);
        }
        EXPECT_EQ(map->kill_enemies, c.total);
        EXPECT_TRUE(Won());
        EXPECT_TRUE(Alive().empty());
    }
}

// Index 10 gives 12 enemies: 3 at the opening and one for each of the 9 kills in the loop, so each
// kill here causes exactly one single spawn.
TEST_F(CareerSpawningTest, ConsecutiveSingleSpawnsAvoidTheLastTwoPoints) {
    GameControllerMap* map = MakeCareer(10, MixedPoints());  // 12 enemies
    std::vector<std::string> order;
    // Point names are unique within the scene, such as "E0_3" for point 3 of chapter 0, so
    // comparing names compares points.
    auto slotName = [&](int slot) {
        return map->SpawnPoints[static_cast<std::size_t>(slot)].Datapoint->GetGameObject().Name();
    };
    // After the opening batch the slots hold its second and third points.
    EXPECT_TRUE(map->SpawnPoints[1].Have);
    EXPECT_FALSE(map->SpawnPoints[0].Have);
    for (int kill = 0; kill < 9; ++kill) {
        // Both names are read before the kill because the new spawn overwrites one of the two
        // slots.
        const std::string before0 = slotName(0);
        const std::string before1 = slotName(1);
        KillOne(*map);
        // Have marks the slot written last, and the next check requires that just one slot has it.
        // The point now in that slot must differ from both points remembered before the kill.
        const int taken = map->SpawnPoints[0].Have ? 0 : 1;
        EXPECT_NE(map->SpawnPoints[0].Have, map->SpawnPoints[1].Have);
        EXPECT_NE(slotName(taken), before0);
        EXPECT_NE(slotName(taken), before1);
    }
    EXPECT_EQ(map->current_enemies, 12);
}

TEST_F(CareerSpawningTest, EverySpawnRequestMakesOneEnemyWhenAllPointsAreTooClose) {
    // The last point lies exactly at spawn_Distance, which is still too close.
    GameControllerMap* map = MakeCareer(0, {{1, 0, 0}, {0, 0, -2}, {0, 0, kSpawnDistance + 1.0f}});
    // The points lie about 1.4, 3 and 10 from the player, so none qualifies. The opening makes one
    // enemy instead of the pair, and the second comes with the first kill, which still adds up to
    // the total of 2.
    ASSERT_EQ(Alive().size(), 1u);
    EXPECT_EQ(map->current_enemies, 1);
    EXPECT_TRUE(map->SpawnPoints[0].Have);
    EXPECT_FALSE(map->SpawnPoints[1].Have);
    KillOne(*map);
    EXPECT_EQ(Alive().size(), 1u);
    EXPECT_FALSE(Won());
    KillOne(*map);
    EXPECT_EQ(map->current_enemies, 2);
    EXPECT_TRUE(Won());  // the level stays winnable
}

TEST_F(CareerSpawningTest, CounterShowsTheKill2point4SecondsLaterAndPulses) {
    GameControllerMap* map = MakeCareer(1, MixedPoints());
    KillOne(*map);
    // KillOne has already run one frame, so this is frame 141, or 2.35 s at 60 frames a second.
    // Five more reach 146, about 2.43 s, just past the 2.4 s delay.
    engine.Frames(140);  // about 2.35 s after the kill
    EXPECT_EQ(counter->text, "0 / 3");
    EXPECT_FALSE(scaleTween->IsPlaying());
    engine.Frames(5);
    EXPECT_EQ(counter->text, "1 / 3");
    EXPECT_TRUE(scaleTween->IsPlaying());
}

TEST_F(CareerSpawningTest, AMissingChapterOrEmptyPathLeavesAnEmptyLevelWithoutCrashing) {
    // Index 48 belongs to chapter 2, while only chapters 0 and 1 exist. The total still comes from
    // the index, so the counter reads "0 / 2" over an empty level.
    GameControllerMap* map = MakeCareer(48, MixedPoints(), 2);  // chapter 2 of 2
    EXPECT_TRUE(Logged("no environment for chapter 2"));
    EXPECT_TRUE(Alive().empty());
    EXPECT_EQ(counter->text, "0 / 2");
    map->On_Kill();  // a stray kill changes the count and nothing else
    EXPECT_EQ(map->kill_enemies, 1);

    ResetProcessState();
    LiveScene();
    // Here the chapter exists but its enemy path has no points, so spawning logs a message and
    // current_enemies stays at 0.
    GameControllerMap* empty = MakeCareer(0, {});
    EXPECT_TRUE(Alive().empty());
    EXPECT_TRUE(Logged("no enemy spawn point"));
    EXPECT_EQ(empty->current_enemies, 0);
}

struct HealthCase {
    bool story;
    int levelIndex;
    float health;
};

// Career levels 23 and 24 lie on either side of a chapter change, so health falls from 257 to 158
// there before it grows again to 185 at level 30.
TEST_F(CareerSpawningTest, TacticalEnemiesStartWithHealthByLevel) {
    kit_rules::Install(engine);
    for (const HealthCase c :
         {HealthCase{true, 8, 122}, HealthCase{false, 0, 50}, HealthCase{false, 23, 257},
          HealthCase{false, 24, 158}, HealthCase{false, 30, 185}}) {
        SCOPED_TRACE("level " + std::to_string(c.levelIndex));
        LevelManegs::StoryMode = c.story;
        LevelManegs::Levelindex = c.levelIndex;
        GameObject* enemy = Obj("Soldier", Vec3::Zero(), false);
        GameObject* bar = Obj("Bar");
        auto* health = enemy->AddComponent<TacticalHealth>();
        health->healthBar = &bar->GetTransform();
        enemy->SetActive(true);
        EXPECT_FLOAT_EQ(health->startHealth, c.health);
        EXPECT_FLOAT_EQ(health->health, c.health);
        // A full bar has an x scale of 1 whatever the starting health is, so 257 points look the
        // same as 50.
        EXPECT_FLOAT_EQ(bar->GetTransform().LocalScale().x, 1.0f);
        EXPECT_FLOAT_EQ(bar->GetTransform().LocalScale().y, 0.8f);
    }
}

// The rule is called directly, without firing. The target counts as the player because of its
// FPSPlayer component; the wall has none and takes the plain 10 even at level 30.
TEST_F(CareerSpawningTest, BulletsHitThePlayerHarderByMode) {
    kit_rules::Install(engine);
    GameObject* playerObject = Obj("Player", Vec3::Zero(), false);
    playerObject->AddComponent<FPSPlayer>();
    GameObject* wall = Obj("Wall");
    auto* bullet = Obj("Bullet", Vec3::Zero(), false)->AddComponent<TacticalBullet>();

    struct Case {
        bool story;
        int level;
        GameObject* hit;
        float damage;
    };
    for (const Case c : {Case{false, 30, playerObject, 12.1f}, Case{true, 8, playerObject, 10.3f},
                         Case{false, 30, wall, 10.0f}}) {
        LevelManegs::StoryMode = c.story;
        LevelManegs::Levelindex = c.level;
        // Set again for each case, so a result never builds on the damage of the case before.
        bullet->damage = 10.0f;
        EXPECT_NEAR(CurrentKitRules().bulletDamageRule(*bullet, *c.hit), c.damage, 1e-4f);
    }
}

TEST_F(CareerSpawningTest, ShooterKitShotsGrowWithEveryShotOnlyInCareer) {
    kit_rules::Install(engine);
    auto* brain = Obj("Npc", Vec3::Zero(), false)->AddComponent<NpcBrain>();
    LevelManegs::Levelindex = 30;  // 8 enemies: + 0.21 per shot
    LevelManegs::StoryMode = false;
    float previousBase = brain->damage;
    for (int shot = 0; shot < 5; ++shot) {
        // The call raises the brain's own damage by 0.21 and leaves it raised, so five shots add
        // 1.05. The amount returned may lie anywhere from the raised base to twice that base.
        const float amount = CurrentKitRules().shotDamageRule(*brain);
        EXPECT_NEAR(brain->damage, previousBase + 0.21f, 1e-4f);
        EXPECT_GE(amount, brain->damage);
        EXPECT_LE(amount, 2.0f * brain->damage);
        previousBase = brain->damage;
    }
    // In story mode the same brain keeps the base it reached and deals exactly that, with no
    // growth and no spread.
    LevelManegs::StoryMode = true;
    EXPECT_FLOAT_EQ(CurrentKitRules().shotDamageRule(*brain), previousBase);
    EXPECT_FLOAT_EQ(brain->damage, previousBase);
}

TEST_F(CareerSpawningTest, DeathsAreCountedByTheRunningModeWithTheEffectWhereTheEnemyFell) {
    kit_rules::Install(engine);
    // The level has 7 enemies, so the two deaths counted below do not finish it. The story's
    // objectives controller is in the scene as well, so only the mode decides which of them counts
    // a death.
    GameControllerMap* map = MakeCareer(5, MixedPoints());
    auto* objectives = Obj("Objectives")->AddComponent<ObjectivesHandler>();
    const int storyBefore = objectives->TotalEnemies3;

    auto killNpc = [&](NpcFaction faction, Vec3 at) {
        GameObject* npc = Obj("Npc", at);
        npc->AddComponent<NpcBrain>()->faction = faction;
        npc->AddComponent<NpcDamage>()->ApplyDamage(Hit(500.0f));
    };
    killNpc(NpcFaction::Enemy, {4, 0, 7});
    EXPECT_EQ(map->kill_enemies, 1);
    GameObject* fx = GameObject::Find("DeadFX(Clone)");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->GetTransform().Position(), Vec3(4, 0, 7));
    killNpc(NpcFaction::Friend, {0, 0, 0});
    EXPECT_EQ(map->kill_enemies, 1);

    GameObject* soldier = Obj("Soldier");
    soldier->AddComponent<TacticalHealth>()->ApplyDamage(Hit(5000.0f));
    EXPECT_EQ(map->kill_enemies, 2);
    EXPECT_EQ(objectives->TotalEnemies3, storyBefore);

    // Switched with both controllers already running: the mode is looked up at the moment of
    // death, not when the scene starts.
    LevelManegs::StoryMode = true;
    killNpc(NpcFaction::Enemy, {1, 0, 1});
    EXPECT_EQ(map->kill_enemies, 2);
    EXPECT_NE(objectives->TotalEnemies3, storyBefore);
}

TEST_F(CareerSpawningTest, EnemiesTellTheDogButtonWhenTheyAreClose) {
    kit_rules::Install(engine);
    auto* npc = Obj("Npc", Vec3::Zero(), false);
    auto* brain = npc->AddComponent<NpcBrain>();
    auto* damage = npc->AddComponent<NpcDamage>();
    CurrentKitRules().onTargetRange(*brain, true);
    EXPECT_EQ(Prefs().GetInt(keys::DogBtnValue), 5);
    CurrentKitRules().onTargetRange(*brain, false);
    EXPECT_EQ(Prefs().GetInt(keys::DogBtnValue), 0);
    KitRules& rules = CurrentKitRules();
    // Wrapping both lambdas in std::function gives them one type, which the braced list needs. The
    // value goes back to 5 before each call, so the 0 must come from that call.
    for (const auto& reset : {std::function<void()>([&] { rules.onAttack(*brain); }),
                       std::function<void()>([&] { rules.onAnyCorpseRemoved(*damage); })}) {
        Prefs().SetInt(keys::DogBtnValue, 5);
        reset();
        EXPECT_EQ(Prefs().GetInt(keys::DogBtnValue), 0);
    }
}

// What a saved group count must produce. No groups means the key is absent, and companions = -1
// means that companionCount is left as it was.
struct ArenaCase {
    std::optional<int> groups;
    int groupsOn;
    bool moved;
    int companions;
};

// Counts 1 and 2 bring no companion, 3 to 5 one, 6 to 8 two, and 9 to 12 three. A count of 13 goes
// past the twelve places: the twelve groups come on, but the player stays put and companionCount
// is not written.
TEST_F(CareerSpawningTest, ArenaSwitchesOnGroupsCompanionsAndPlacesThePlayer) {
    for (const ArenaCase c :
         {ArenaCase{std::nullopt, 0, false, -1}, ArenaCase{1, 1, true, 0}, ArenaCase{2, 2, true, 0},
          ArenaCase{3, 3, true, 1}, ArenaCase{5, 5, true, 1}, ArenaCase{6, 6, true, 2},
          ArenaCase{8, 8, true, 2}, ArenaCase{9, 9, true, 3}, ArenaCase{12, 12, true, 3},
          ArenaCase{13, 12, false, -1}}) {
        SCOPED_TRACE("groups " + std::to_string(c.groups.value_or(-1)));
        ResetProcessState();
        LiveScene();
        EnemiesGen_PPvsMode::companionCount = -1;  // shows "unchanged"
        if (c.groups)
            Prefs().SetInt(keys::enemiesSpawn, *c.groups);
        else
            Prefs().DeleteKey(keys::enemiesSpawn);
        GameObject* object = Obj("Arena", Vec3::Zero(), false);
        auto* arena = object->AddComponent<EnemiesGen_PPvsMode>();
        for (int i = 0; i < 12; ++i) {
            arena->EnimiesSpawnArray.push_back(
                Obj("Group" + std::to_string(i), Vec3::Zero(), false));
            // Place i stands at x = i + 1, so with n groups the player belongs at entry n - 1,
            // where x equals n. That is why the expected position below is simply the group count.
            arena->P_PosvsMod.push_back(
                Obj("Pos" + std::to_string(i), {static_cast<float>(i + 1), 0, 0}));
        }
        for (int i = 0; i < 3; ++i) {
            arena->CompanionSpawnArray.push_back(
                Obj("Companion" + std::to_string(i), Vec3::Zero(), false));
        }
        arena->PlayervsMod = Obj("Player");
        object->SetActive(true);
        engine.Frame();

        int on = 0;
        for (const auto& g : arena->EnimiesSpawnArray) on += g->ActiveSelf();
        EXPECT_EQ(on, c.groupsOn);
        const Vec3 expected = c.moved ? Vec3(static_cast<float>(*c.groups), 0, 0) : Vec3::Zero();
        EXPECT_EQ(arena->PlayervsMod->GetTransform().Position(), expected);
        int companionsOn = 0;
        for (const auto& m : arena->CompanionSpawnArray) companionsOn += m->ActiveSelf();
        EXPECT_EQ(companionsOn, std::max(c.companions, 0));
        EXPECT_EQ(EnemiesGen_PPvsMode::companionCount, c.companions);
    }
}

}  // namespace
}  // namespace platform::test
