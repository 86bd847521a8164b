// The tactical kit: grenade blasts by distance, a soldier that closes in and fires at an AiTarget
// and drops it when its marker goes off, health at creation and the kill routine, the bullet
// rule, and a squad sharing its captain's enemy.

#include <string>
#include <vector>

#include "platform/kits/combat/combat_hooks.h"
#include "platform/kits/combat/ai_target.h"
#include "platform/physics/collider.h"
#include "platform/kits/combat/damage.h"
#include "platform/navigation/navigation.h"
#include "platform/kits/tactical/squad.h"
#include "platform/kits/tactical/tactical_ai.h"
#include "platform/test_fixture.h"

namespace platform::test {
namespace {

class Crate : public Script<Crate>, public Damageable {
public:
    static constexpr std::string_view kTypeName = "Crate";
    float hitPoints = 1000.0f;
    std::vector<DamageInfo> hits;
    void ApplyDamage(const DamageInfo& hit) override {
        hits.push_back(hit);
        hitPoints -= hit.amount;
    }
    float HitPoints() const override { return hitPoints; }
};

class TacticalTest : public EngineTest {
protected:
    void SetUp() override {
        LiveScene();
        GameObject* floor = GameObject::Create("Floor");
        floor->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor->AddComponent<BoxCollider>()->size = {40.0f, 1.0f, 40.0f};
    }
    KitRules& Rules() { return engine.Get<KitRules>(); }

    /// A unit cube that takes damage, standing on the floor at (x, 0, z).
    Crate* AddCrate(std::string_view name, Vec3 at, bool marked = false) {
        GameObject* crate = GameObject::Create(name);
        crate->GetTransform().SetPosition(at);
        crate->AddComponent<BoxCollider>()->center = {0.0f, 0.5f, 0.0f};
        if (marked) crate->AddComponent<AiTarget>()->aimOffset = {0.0f, 0.5f, 0.0f};
        return crate->AddComponent<Crate>();
    }

    TacticalSoldier* AddSoldier(std::string_view name, Vec3 at) {
        GameObject* soldier = GameObject::Create(name);
        soldier->GetTransform().SetPosition(at);
        auto* body = soldier->AddComponent<CapsuleCollider>();
        body->center = {0.0f, 1.0f, 0.0f};
        body->radius = 0.3f;
        soldier->AddComponent<TacticalHealth>();
        auto* s = soldier->AddComponent<TacticalSoldier>();
        s->grenades = 0;
        return s;
    }
};

TEST_F(TacticalTest, GrenadeDamagesByDistanceOnceEachAfterItsFuse) {
    // It drops onto OnTop and rests 0.05 above its lid; Near's nearest face is then 2 away, Edge's
    // 4, and Away is out of reach. Radius 5, 60 damage.
    Crate* onTop = AddCrate("OnTop", {0.0f, 0.0f, 0.0f});
    Crate* near = AddCrate("Near", {2.5f, 0.0f, 0.0f});
    Crate* edge = AddCrate("Edge", {0.0f, 0.0f, -4.5f});
    Crate* away = AddCrate("Away", {8.0f, 0.0f, 0.0f});
    // A second collider of the same receiver: still one hit.
    GameObject* lid = GameObject::Create("Lid", &near->GetGameObject());
    lid->GetTransform().SetLocalPosition({0.0f, 1.2f, 0.0f});
    lid->AddComponent<BoxCollider>();

    GameObject* grenade = GameObject::Create("Grenade");
    grenade->GetTransform().SetPosition({0.0f, 1.2f, 0.0f});
    auto* g = grenade->AddComponent<TacticalGrenade>();
    g->fuse = 1.0f;
    g->radius = 5.0f;
    g->damage = 60.0f;
    int blasts = 0;
    Vec3 blastAt;
    Rules().onAnyExplosion = [&](TacticalGrenade&, Vec3 at) {
        ++blasts;
        blastAt = at;
    };

    engine.Frames(50);
    EXPECT_TRUE(onTop->hits.empty()) << "nothing before the fuse";
    engine.Frames(20);
    ASSERT_EQ(blasts, 1);

    struct Expect { Crate* crate; float amount; };
    for (const Expect& e : {Expect{onTop, 60.0f * (1.0f - 0.05f / 5.0f)}, Expect{near, 60.0f * (1.0f - 2.0f / 5.0f)},
                            Expect{edge, 60.0f * (1.0f - 4.0f / 5.0f)}}) {
        SCOPED_TRACE(e.crate->GetGameObject().Name() + " blast at y " + std::to_string(blastAt.y));
        ASSERT_EQ(e.crate->hits.size(), 1u);
        EXPECT_NEAR(e.crate->hits[0].amount, e.amount, 0.05f);
        EXPECT_TRUE(e.crate->hits[0].explosion);
    }
    EXPECT_TRUE(away->hits.empty());
    engine.Frame();
    EXPECT_EQ(GameObject::Find("Grenade"), nullptr);
}

TEST_F(TacticalTest, SoldierClosesInFiresAndThrowsAtAMarkedTarget) {
    Crate* target = AddCrate("Target", {0.0f, 0.0f, 12.0f}, true);
    TacticalSoldier* soldier = AddSoldier("Soldier", {0.0f, 0.0f, -12.0f});
    soldier->attackRange = 10.0f;
    soldier->grenades = 1;
    soldier->grenadeRange = 12.0f;
    ASSERT_TRUE(engine.Get<NavMesh>().Bake());

    engine.Frames(60 * 8);
    EXPECT_EQ(soldier->State(), TacticalState::Engage);
    EXPECT_LE(Vec3::Distance(soldier->GetTransform().Position(), target->GetTransform().Position()),
              10.5f);
    EXPECT_GT(soldier->bulletsFired, 5);
    EXPECT_EQ(soldier->grenadesThrown, 1);
    EXPECT_EQ(soldier->grenades, 0);
    // Every bullet that landed did its damage, and the grenade did some too.
    float bullets = 0.0f;
    bool blasted = false;
    for (const DamageInfo& hit : target->hits) {
        if (hit.explosion) blasted = true;
        else bullets += hit.amount;
        EXPECT_EQ(hit.attacker.Get(), &soldier->GetGameObject());
    }
    EXPECT_TRUE(blasted);
    EXPECT_GE(bullets, 10.0f * static_cast<float>(soldier->bulletsFired - 1));
    EXPECT_TRUE(Logged("TacticalSoldier /Soldier: idle -> engage"));

    // The game switches the marker off: the soldier lets go and stops firing.
    target->GetComponent<AiTarget>()->SetEnabled(false);
    engine.Frame();
    const int fired = soldier->bulletsFired;
    engine.Frames(60);
    EXPECT_EQ(soldier->State(), TacticalState::Idle);
    EXPECT_EQ(soldier->bulletsFired, fired);
}

TEST_F(TacticalTest, WallBlocksTheSoldiersSight) {
    Crate* target = AddCrate("Target", {0.0f, 0.0f, 5.0f}, true);
    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform().SetPosition({0.0f, 1.5f, 0.0f});
    wall->AddComponent<BoxCollider>()->size = {10.0f, 3.0f, 1.0f};
    TacticalSoldier* soldier = AddSoldier("Soldier", {0.0f, 0.0f, -5.0f});
    ASSERT_TRUE(engine.Get<NavMesh>().Bake());
    engine.Frames(120);
    EXPECT_EQ(soldier->State(), TacticalState::Idle);
    EXPECT_EQ(soldier->bulletsFired, 0);
    EXPECT_TRUE(target->hits.empty());
}

TEST_F(TacticalTest, HealthAtCreationBarAndKillRoutine) {
    Rules().creationHealth = [](TacticalHealth&) { return 158.0f; };
    int kills = 0;
    Rules().onAnyKill = [&](TacticalHealth&, const DamageInfo&) { ++kills; };
    GameObject* bar = GameObject::Create("Bar");
    bar->GetTransform().SetLocalScale({1.0f, 0.8f, 1.0f});
    TacticalSoldier* soldier = AddSoldier("Soldier", {0.0f, 0.0f, 0.0f});
    auto* health = soldier->GetComponent<TacticalHealth>();
    // The bar given after creation shows from the next hit on.
    health->healthBar = &bar->GetTransform();
    EXPECT_FLOAT_EQ(health->startHealth, 158.0f);
    EXPECT_FLOAT_EQ(health->health, 158.0f);

    DamageInfo hit;
    hit.amount = 79.0f;
    health->ApplyDamage(hit);
    EXPECT_TRUE(Near(bar->GetTransform().LocalScale(), {0.5f, 0.8f, 1.0f}));
    health->ApplyDamage(hit);
    health->ApplyDamage(hit);
    EXPECT_EQ(kills, 1);
    EXPECT_FLOAT_EQ(health->health, 0.0f);
    EXPECT_EQ(soldier->State(), TacticalState::Dead);
    EXPECT_TRUE(soldier->Agent()->isStopped);
}

TEST_F(TacticalTest, BulletRuleSetsTheDamageOfWhatItHits) {
    Crate* target = AddCrate("Target", {0.0f, 0.0f, 5.0f});
    Rules().bulletDamageRule = [](TacticalBullet& b, GameObject& hit) {
        return hit.Name() == "Target" ? b.damage + 2.1f : b.damage;
    };
    GameObject* bullet = GameObject::Create("Bullet");
    bullet->GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    bullet->AddComponent<TacticalBullet>()->damage = 10.0f;
    engine.Frames(10);
    ASSERT_EQ(target->hits.size(), 1u);
    EXPECT_FLOAT_EQ(target->hits[0].amount, 12.1f);
    EXPECT_EQ(GameObject::Find("Bullet"), nullptr);
}

TEST_F(TacticalTest, SquadTakesTheCaptainsEnemyAndKeepsFormation) {
    AddCrate("Target", {0.0f, 0.0f, 10.0f}, true);
    TacticalSoldier* lead = AddSoldier("Captain", {0.0f, 0.0f, 0.0f});
    auto* captain = lead->GetGameObject().AddComponent<SquadCaptain>();
    TacticalSoldier* member = AddSoldier("Member", {-6.0f, 0.0f, -6.0f});
    member->sightRange = 0.0f;  // blind: it can only learn of the enemy from its captain
    auto* follower = member->GetGameObject().AddComponent<SquadFollower>();
    follower->captain = captain;
    // Given its captain after it woke, as a spawner does; joining twice must not double it.
    follower->Awake();
    follower->Awake();
    ASSERT_EQ(captain->squadMembers.size(), 1u);
    ASSERT_TRUE(engine.Get<NavMesh>().Bake());

    // Out of a fight the member walks to its place behind the captain.
    lead->sightRange = 0.0f;
    engine.Frames(60 * 4);
    EXPECT_TRUE(Near(member->GetTransform().Position(), captain->FormationPlace(0), 0.6f));

    lead->sightRange = 40.0f;
    engine.Frames(30);
    EXPECT_EQ(lead->State(), TacticalState::Engage);
    EXPECT_EQ(member->State(), TacticalState::Engage);
    EXPECT_EQ(member->Target(), lead->Target());
}

}  // namespace
}  // namespace platform::test
