// The shooter kit's NPCs on a baked yard: an enemy that sees, chases and shoots a target down,
// sight that walls, facing and range cut off, logged states, death handled once, hits on body
// parts, friends following the player on use, and the game's rule hooks.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/kits/combat/combat_hooks.h"
#include "platform/kits/combat/damage.h"
#include "platform/navigation/navigation.h"
#include "platform/kits/npc/npc_brain.h"
#include "platform/kits/npc/npc_damage.h"
#include "platform/kits/npc/npc_hit_zone.h"
#include "platform/kits/npc/npc_roster.h"
#include "platform/test_fixture.h"
#include "platform/kits/kit_test_names.h"

namespace platform::test {
namespace {

/// A standing target: hit points and the hits it took.
class Dummy : public Script<Dummy>, public Damageable {
public:
    static constexpr std::string_view kTypeName = "Dummy";
    float hitPoints = 50.0f;
    std::vector<DamageInfo> hits;
    void ApplyDamage(const DamageInfo& hit) override {
        // Hits on a dead target are dropped, so the size of `hits` counts only what landed while
        // it lived: 50 hit points at 10 a hit record five entries, and a sixth shot would leave no
        // trace here.
        if (hitPoints <= 0.0f) return;
        hits.push_back(hit);
        hitPoints -= hit.amount;
    }
    float HitPoints() const override { return hitPoints; }
};

// The position is the middle of the box, not its foot: the floor at y -0.5 with height 1 has its
// top at y 0, where the characters stand.
GameObject* AddBox(std::string_view name, Vec3 position, Vec3 size) {
    GameObject* box = GameObject::Create(name);
    box->GetTransform().SetPosition(position);
    box->AddComponent<BoxCollider>()->size = size;
    return box;
}

// Tests place their walls and characters first, call Bake, and only then run frames, because the
// NPCs walk on the baked mesh. The hooks are set through Rules(), which belongs to this test's
// engine and so cannot reach the next test.
class NpcTest : public EngineTest {
protected:
    void SetUp() override {
        LiveScene();
        AddBox("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    }
    KitRules& Rules() { return engine.Get<KitRules>(); }

    // The assertion ends only this helper, not the test that called it; a failed bake is still
    // reported as a failure of that test.
    void Bake() { ASSERT_TRUE(engine.Get<NavMesh>().Bake()); }

    /// The player stand-in: a body-sized box tagged "Player".
    Dummy* Target(Vec3 position, float hitPoints = 50.0f) {
        GameObject* target = GameObject::Create("Target");
        target->SetTag("Player");
        target->GetTransform().SetPosition(position);
        auto* box = target->AddComponent<BoxCollider>();
        box->size = {0.8f, 2.0f, 0.8f};
        // Lifts the two-unit box by half its height, so that it stands from 0 to 2 above the
        // target's position, which marks its feet.
        box->center = {0.0f, 1.0f, 0.0f};
        auto* dummy = target->AddComponent<Dummy>();
        dummy->hitPoints = hitPoints;
        return dummy;
    }

    /// An NPC facing +z with a "Flesh" body part two levels down, as the game's scenes have.
    NpcBrain* Npc(std::string_view name, Vec3 position, NpcFaction faction = NpcFaction::Enemy) {
        GameObject* npc = GameObject::Create(name);
        npc->GetTransform().SetPosition(position);
        npc->AddComponent<NpcDamage>();
        GameObject* hips = GameObject::Create("Hips", npc);
        GameObject* chest = GameObject::Create("Chest", hips);
        // With a box 0.8 tall, the chest covers 0.8 to 1.6 above the NPC's feet. The damage
        // component sits on the root, so a hit on this part has to climb past the hips to reach
        // it.
        chest->GetTransform().SetLocalPosition({0.0f, 1.2f, 0.0f});
        chest->SetLayer(kGameLikeBodyLayer);
        chest->SetTag("Flesh");
        chest->AddComponent<BoxCollider>()->size = {0.6f, 0.8f, 0.4f};
        chest->AddComponent<NpcHitZone>();
        auto* brain = npc->AddComponent<NpcBrain>();
        brain->faction = faction;
        // The tests' distances lean on this range: 6 apart means a fight without walking, 20 apart
        // means a chase first.
        brain->attackRange = 8.0f;
        brain->runSpeed = 4.0f;
        return brain;
    }

    /// Runs frames until `done` holds, at most `seconds` of game time; true if it came.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        // A frame is a sixtieth of a second, so 20 seconds allow 1200 frames. The condition is
        // tested before each frame and once more after the last, so something that comes true in
        // the final frame still counts.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) return true;
            engine.Frame();
        }
        return done();
    }
};

TEST_F(NpcTest, EnemyApproachesOnTheMeshAndShootsTheTargetDown) {
    Dummy* target = Target({0.0f, 0.0f, 10.0f}, 50.0f);
    NpcBrain* enemy = Npc("Enemy", {0.0f, 0.0f, -10.0f});
    enemy->damage = 10.0f;
    enemy->fireRate = 0.3f;
    Bake();

    float distanceAtFirstShot = -1.0f;
    ASSERT_TRUE(RunUntil([&] {
        // Runs between frames, so it sees the first shot right after the frame that fired it. The
        // negative start value marks "not yet measured" and keeps later frames from overwriting
        // the distance.
        if (enemy->shotsFired == 1 && distanceAtFirstShot < 0.0f)
            distanceAtFirstShot = Vec3::Distance(enemy->GetTransform().Position(),
                                                 target->GetTransform().Position());
        return target->HitPoints() <= 0.0f;
    }, 20.0f));

    // It walked from 20 away to within its range before the first shot, and 50 / 10 is 5 shots.
    EXPECT_GT(distanceAtFirstShot, 0.0f);
    EXPECT_LE(distanceAtFirstShot, enemy->attackRange + 0.1f);
    EXPECT_EQ(enemy->shotsFired, 5);
    ASSERT_EQ(target->hits.size(), 5u);
    EXPECT_FLOAT_EQ(target->hits[0].amount, 10.0f);
    EXPECT_EQ(target->hits[0].attacker.Get(), &enemy->GetGameObject());
    EXPECT_FALSE(target->hits[0].fromPlayer);
    EXPECT_GT(target->hits[0].direction.z, 0.9f);

    // Two seconds is more than six firing intervals of 0.3 s, ample time for a stray shot at the
    // dead target to show up.
    engine.Frames(120);
    EXPECT_EQ(enemy->shotsFired, 5) << "a dead target is not shot again";
    EXPECT_EQ(enemy->State(), NpcState::Patrol);
    EXPECT_TRUE(Logged("NpcBrain /Enemy: patrol -> chase"));
    EXPECT_TRUE(Logged("NpcBrain /Enemy: chase -> attack"));
    EXPECT_TRUE(Logged("NpcBrain /Enemy: attack -> patrol"));
}

// Each row takes away one condition for being seen and leaves the others met. The enemy stands at
// z -5 facing +z: the wall at z 0 blocks a target at 5, a target at -11 is 6 behind its back, and
// one at 5 is 10 away with a sight of only 8.
struct BlindCase {
    const char* name;
    Vec3 targetPosition;
    bool wall;
    float sightRange;

    // GoogleTest finds this by argument lookup and prints the case's name in failure messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const BlindCase& c, std::ostream* os) { *os << c.name; }
};

class NpcBlindTest : public NpcTest, public ::testing::WithParamInterface<BlindCase> {};

TEST_P(NpcBlindTest, UnseenTargetIsNeitherChasedNorShot) {
    const BlindCase& c = GetParam();
    Dummy* target = Target(c.targetPosition);
    if (c.wall) AddBox("Wall", {0.0f, 1.5f, 0.0f}, {10.0f, 3.0f, 1.0f});
    NpcBrain* enemy = Npc("Enemy", {0.0f, 0.0f, -5.0f});
    enemy->sightRange = c.sightRange;
    Bake();

    engine.Frames(300);
    EXPECT_EQ(enemy->shotsFired, 0);
    EXPECT_EQ(enemy->Target(), nullptr);
    EXPECT_EQ(enemy->State(), NpcState::Patrol);
    EXPECT_FLOAT_EQ(target->HitPoints(), 50.0f);
}

// The last argument makes the row's name part of the test's name, so the names have to be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sight, NpcBlindTest,
                         ::testing::Values(BlindCase{"BehindAWall", {0, 0, 5}, true, 40.0f},
                                           BlindCase{"BehindItsBack", {0, 0, -11}, false, 40.0f},
                                           BlindCase{"BeyondSightRange", {0, 0, 5}, false, 8.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NpcTest, WallRaisedMidFightStopsTheShots) {
    Target({0.0f, 0.0f, 3.0f}, 1000.0f);
    NpcBrain* enemy = Npc("Enemy", {0.0f, 0.0f, -3.0f});
    Bake();
    ASSERT_TRUE(RunUntil([&] { return enemy->shotsFired > 0; }, 2.0f));
    // Raised after the bake, so the mesh knows nothing of it; only the line of sight can stop the
    // shots. It fills z -0.5 to 0.5, between the enemy at -3 and the target at 3.
    AddBox("Wall", {0.0f, 1.5f, 0.0f}, {10.0f, 3.0f, 1.0f});
    // Its agent is stopped while it attacks, so it stays in front of the wall.
    const int before = enemy->shotsFired;
    engine.Frames(30);
    EXPECT_EQ(enemy->shotsFired, before);
    EXPECT_NE(enemy->State(), NpcState::Attack);
}

TEST_F(NpcTest, DeathRunsTheHooksOnceStopsTheNpcAndRemovesTheCorpse) {
    // So many hit points keep the target alive throughout, so the NPC falls silent because it died
    // and not for want of a target.
    Target({0.0f, 0.0f, 3.0f}, 1000.0f);
    NpcBrain* enemy = Npc("Enemy", {0.0f, 0.0f, -3.0f});
    NpcDamage* damage = enemy->Damage();
    damage->removeCorpseTime = 1.0f;
    int own = 0, every = 0, corpses = 0;
    damage->onDeath = [&](NpcDamage&, const DamageInfo& hit) {
        ++own;
        EXPECT_TRUE(hit.fromPlayer);
    };
    Rules().onAnyDeath = [&](NpcDamage& d, const DamageInfo&) {
        ++every;
        EXPECT_EQ(&d, damage);
    };
    Rules().onAnyCorpseRemoved = [&](NpcDamage&) { ++corpses; };
    Bake();
    // The NPC has to be in its attack state when it is killed, since the log is later searched for
    // "attack -> dead".
    ASSERT_TRUE(RunUntil([&] { return enemy->shotsFired > 0; }, 2.0f));

    // Hit the chest the way a weapon does: whatever takes damage on the part or above it.
    GameObject* chest = enemy->GetGameObject().FindChild("Hips/Chest");
    ASSERT_NE(chest, nullptr);
    DamageInfo shot;
    shot.amount = 60.0f;
    shot.fromPlayer = true;
    // At an unscaled 60 a hit, the 100 hit points are gone with the second, so the third strikes a
    // corpse; the hook counts of 1 below show that it does not die again.
    for (int i = 0; i < 3; ++i) FindDamageable(*chest)->ApplyDamage(shot);

    EXPECT_EQ(own, 1);
    EXPECT_EQ(every, 1);
    // More damage went in than there were hit points, yet they read 0 and not a negative number.
    EXPECT_FLOAT_EQ(damage->HitPoints(), 0.0f);
    EXPECT_TRUE(damage->IsDead());
    EXPECT_EQ(enemy->State(), NpcState::Dead);
    EXPECT_TRUE(enemy->Agent()->isStopped);
    const int shots = enemy->shotsFired;
    engine.Frames(30);
    EXPECT_EQ(enemy->shotsFired, shots);
    EXPECT_TRUE(Logged("NpcBrain /Enemy: attack -> dead"));

    // A handle turns false once its object is destroyed, where a plain pointer would dangle. The
    // 30 frames before and the 45 after make 1.25 s since the death, past the corpse's 1 s.
    Handle<GameObject> corpse = &enemy->GetGameObject();
    engine.Frames(45);
    EXPECT_FALSE(corpse);
    EXPECT_EQ(corpses, 1);
    EXPECT_EQ(own, 1);
}

TEST_F(NpcTest, HitZoneScalesAndForwardsToTheDamageAbove) {
    NpcBrain* enemy = Npc("Enemy", {0.0f, 0.0f, 0.0f});
    GameObject* chest = enemy->GetGameObject().FindChild("Hips/Chest");
    auto* zone = chest->GetComponent<NpcHitZone>();
    zone->damageMultiplier = 2.0f;
    EXPECT_EQ(zone->Brain(), enemy);
    // The search starts at the part itself, so the zone is found before the NpcDamage higher up;
    // if that came first, the multiplier would be skipped.
    EXPECT_EQ(FindDamageable(*chest), zone);

    DamageInfo hit;
    hit.amount = 15.0f;
    FindDamageable(*chest)->ApplyDamage(hit);
    // 15 times the multiplier of 2 takes 30 from 100. The zone has no hit points of its own here
    // and reports those of the damage component above it.
    EXPECT_FLOAT_EQ(enemy->Damage()->HitPoints(), 70.0f);
    EXPECT_FLOAT_EQ(zone->HitPoints(), 70.0f);

    // Hits that would heal, or are not numbers, are no hits.
    for (float bad : {-20.0f, 0.0f, std::numeric_limits<float>::quiet_NaN()}) {
        // NaN fails every ordered comparison, so a plain check for amount <= 0 would let it
        // through, and the subtraction would turn the hit points into NaN for good.
        hit.amount = bad;
        zone->ApplyDamage(hit);
    }
    EXPECT_FLOAT_EQ(enemy->Damage()->HitPoints(), 70.0f);

    // A loose part with nothing above it takes nothing and reads as dead.
    GameObject* loose = GameObject::Create("Loose");
    auto* orphan = loose->AddComponent<NpcHitZone>();
    orphan->ApplyDamage(hit);
    EXPECT_TRUE(orphan->IsDead());
}

TEST_F(NpcTest, HurtEnemyTurnsOnTheAttackerBehindIt) {
    Dummy* player = Target({0.0f, 0.0f, -6.0f}, 1000.0f);
    NpcBrain* enemy = Npc("Enemy", {0.0f, 0.0f, 0.0f});
    Bake();
    // The player is 6 away, well inside the attack range of 8, so half a second without a target
    // shows that facing alone keeps it unseen.
    engine.Frames(30);
    EXPECT_TRUE(enemy->playerIsBehind);
    EXPECT_EQ(enemy->Target(), nullptr);

    enemy->Damage()->ApplyDamage(10.0f, Vec3::Forward(), {0.0f, 0.0f, -6.0f},
                                 &player->GetTransform(), true, false);
    ASSERT_TRUE(RunUntil([&] { return enemy->shotsFired > 0; }, 3.0f));
    EXPECT_FALSE(enemy->playerIsBehind) << "it has turned round to shoot";
}

// The first shot at a target waits the reaction time from the moment it is taken in, whether
// it was seen within range in front or shot the NPC from behind; the shots after it keep the
// fire rate. The moment is logged.
TEST_F(NpcTest, TheFirstShotWaitsTheReactionTimeAfterTheTargetIsTakenIn) {
    const struct {
        const char* name;
        float reaction;
        bool fromBehind;
    } cases[] = {
        {"seen, no reaction", 0.0f, false},
        {"seen", 0.6f, false},
        {"hurt from behind", 0.6f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest calls SetUp once for each test, not for each turn of this loop, so it is
        // repeated by hand to give every case a new scene and floor.
        SetUp();  // a fresh yard
        const float z = c.fromBehind ? -6.0f : 6.0f;
        Dummy* player = Target({0.0f, 0.0f, z}, 1000.0f);
        NpcBrain* enemy = Npc("Enemy", {0.0f, 0.0f, 0.0f});
        enemy->reactionTime = c.reaction;
        enemy->fireRate = 0.3f;
        Bake();
        engine.Frame();
        if (c.fromBehind) {
            enemy->Damage()->ApplyDamage(1.0f, Vec3::Forward(), {0.0f, 0.0f, z},
                                         &player->GetTransform(), true, false);
        }
        // The clock starts after the first frame, and the hit from behind lands at this same
        // moment, so one starting time serves both kinds of case.
        const double takenIn = engine.time.time;
        ASSERT_TRUE(RunUntil([&] { return enemy->Target() != nullptr; }, 1.0f));
        ASSERT_TRUE(RunUntil([&] { return enemy->shotsFired > 0; }, 3.0f));
        const double first = engine.time.time;
        EXPECT_GE(first - takenIn, c.reaction);
        // Turning round takes half a second at most; nothing else should hold the shot back.
        EXPECT_LT(first - takenIn, c.reaction + (c.fromBehind ? 0.7 : 0.35));
        ASSERT_TRUE(RunUntil([&] { return enemy->shotsFired > 1; }, 1.0f));
        EXPECT_NEAR(engine.time.time - first, 0.3, 0.05);
        // The line is expected only where there is a wait. The case without one runs first, so a
        // line from an earlier case cannot be mistaken for its own.
        EXPECT_EQ(engine.log.Contains("NpcBrain /Enemy: engages /Target, first shot in 0.60 s"),
                  c.reaction > 0.0f);
    }
}

TEST_F(NpcTest, FriendFollowsOnUseMovesOnCommandAndHolds) {
    GameObject* player = GameObject::Create("Player");
    player->SetTag("Player");
    player->GetTransform().SetPosition({-8.0f, 0.0f, 0.0f});
    NpcBrain* friendly = Npc("Friend", {-8.0f, 0.0f, 2.0f}, NpcFaction::Friend);
    NpcBrain* stranger = Npc("Stranger", {8.0f, 0.0f, 0.0f}, NpcFaction::Friend);
    friendly->followOnUse = true;
    GameObject* manager = GameObject::Create("NPC Manager");
    auto* roster = manager->AddComponent<NpcRoster>();
    Bake();

    stranger->CommandNPC();
    EXPECT_FALSE(stranger->IsFollower()) << "only friends that follow on use take orders";

    ASSERT_EQ(friendly->CallOperation("CommandNPC"), CallStatus::Ok);
    EXPECT_EQ(friendly->State(), NpcState::Follow);
    // Sets the player 16 along x and 10 along z away in one step, so the friend can only get close
    // again by walking there.
    player->GetTransform().SetPosition({8.0f, 0.0f, 10.0f});
    ASSERT_TRUE(RunUntil([&] {
        return Vec3::Distance(friendly->GetTransform().Position(),
                              player->GetTransform().Position()) < friendly->followDistance + 0.5f;
    }, 10.0f));

    roster->MoveFolowingNpcs({-5.0f, 0.0f, -10.0f});
    EXPECT_EQ(friendly->State(), NpcState::Move);
    ASSERT_TRUE(RunUntil([&] { return friendly->State() == NpcState::Hold; }, 10.0f));
    EXPECT_TRUE(Near(friendly->GetTransform().Position(), {-5.0f, 0.0f, -10.0f}, 0.7f));
    // Holding a position does not end the following: the friend is still on the roster, which is
    // why the next command turns it back to the player.
    EXPECT_EQ(roster->FollowingNpcs(), std::vector<NpcBrain*>{friendly});

    friendly->CommandNPC();
    EXPECT_EQ(friendly->State(), NpcState::Follow);
    friendly->CommandNPC();
    EXPECT_EQ(friendly->State(), NpcState::Hold);
    EXPECT_TRUE(Logged("NpcBrain /Friend: follow -> move"));
    EXPECT_TRUE(Logged("NpcBrain /Friend: move -> hold"));
}

TEST_F(NpcTest, FriendAndEnemyFightEachOther) {
    NpcBrain* enemy = Npc("Enemy", {0.0f, 0.0f, -4.0f});
    NpcBrain* friendly = Npc("Friend", {0.0f, 0.0f, 4.0f}, NpcFaction::Friend);
    // NPCs start out facing +z, which would leave the friend at z 4 with its back to the enemy at
    // z -4.
    friendly->GetTransform().SetRotation(Quat::Euler(0.0f, 180.0f, 0.0f));
    enemy->damage = 20.0f;
    friendly->damage = 20.0f;
    Bake();
    ASSERT_TRUE(RunUntil([&] { return enemy->Damage()->IsDead() || friendly->Damage()->IsDead(); },
                         10.0f));
    // Both saw and shot; the survivor lets go of the dead one.
    EXPECT_GT(enemy->shotsFired, 0);
    EXPECT_GT(friendly->shotsFired, 0);
    engine.Frames(30);
    EXPECT_EQ(enemy->Target(), nullptr);
    EXPECT_EQ(friendly->Target(), nullptr);
}

TEST_F(NpcTest, GameRulesSeeTheRangeAndSetTheShotDamage) {
    Dummy* target = Target({0.0f, 0.0f, 10.0f}, 50.0f);
    NpcBrain* enemy = Npc("Enemy", {0.0f, 0.0f, -10.0f});
    std::vector<bool> ranges;
    int attacks = 0;
    Rules().onTargetRange = [&](NpcBrain&, bool within) {
        // The hook may report the same answer many times, so only changes are kept; walking in
        // from 20 to within 8 then reads as one false and one true.
        if (ranges.empty() || ranges.back() != within) ranges.push_back(within);
    };
    Rules().onAttack = [&](NpcBrain&) { ++attacks; };
    // The rule raises the NPC's own damage and returns the new value, so each call leaves its
    // mark: calling it more than once a shot would break the 15, 20, 25 sequence expected below.
    Rules().shotDamageRule = [](NpcBrain& b) { return b.damage += 5.0f; };
    Bake();
    ASSERT_TRUE(RunUntil([&] { return target->HitPoints() <= 0.0f; }, 20.0f));

    EXPECT_EQ(ranges, (std::vector<bool>{false, true}));
    // 15 + 20 + 25 reaches 50 on the third shot.
    EXPECT_EQ(enemy->shotsFired, 3);
    EXPECT_EQ(attacks, 3);
    EXPECT_FLOAT_EQ(target->hits.back().amount, 25.0f);
}

}  // namespace
}  // namespace platform::test
