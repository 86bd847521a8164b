// The attacker dog on a baked yard: sent at an enemy it sniffs, hunts, bites it dead through
// its bite trigger and comes back; it drops dead or vanished targets and keeps hunting when the
// player switches bodies. Its view from behind is on only while it goes for an enemy.

#include "companion/aggrasive_dog_pet.h"

#include <vector>

#include "companion/dog_fixture.h"
#include "platform/core/engine.h"
#include "state/saved_keys.h"

namespace companion::test {
namespace {

class AttackerYard : public DogYard {
protected:
    AggrasiveDogPet* Attacker(Vec3 at) {
        AggrasiveDogPet* pet = Dog<AggrasiveDogPet>(at);
        camera = GameObject::Create("DogCamera", dog);
        camera->SetActive(false);  // as the scene builds it
        pet->DogCamera = camera;
        return pet;
    }
    int Free() const { return Prefs().GetInt(keys::DogBtnValuetwo, -1); }

    GameObject* camera = nullptr;
};

TEST_F(AttackerYard, SentAtAnEnemySniffsHuntsAndBitesWithinItsReach) {
    PlacePlayer({0.0f, 0.0f, -2.0f});
    GameObject* enemy = Enemy("Enemy", {0.0f, 0.0f, 10.0f}, 1000.0f);
    AggrasiveDogPet* pet = Attacker({0.0f, 0.0f, 0.0f});
    Bake();
    engine.Frame();

    pet->FollowTarget();
    EXPECT_EQ(Free(), 0);
    EXPECT_FALSE(send->ActiveSelf());  // hidden, not merely not pressable
    EXPECT_EQ(pet->Target.Get(), enemy);
    EXPECT_FLOAT_EQ(pet->navstopdistance, 3.0f);
    EXPECT_TRUE(camera->ActiveSelf());

    // 10 while sniffing for 2 s, 20 in the frame sniffing ends, then 5.
    std::vector<float> speeds;
    for (int i = 0; i < 123; ++i) {
        engine.Frame();
        speeds.push_back(agent->speed);
    }
    EXPECT_FLOAT_EQ(speeds[0], 10.0f);
    EXPECT_FLOAT_EQ(speeds[118], 10.0f);
    EXPECT_FLOAT_EQ(speeds[119], 20.0f);
    EXPECT_FLOAT_EQ(speeds[120], 5.0f);

    // At 3 it stands next to the enemy, may bite and turns towards it.
    ASSERT_TRUE(RunUntil([&] { return pet->canPunch; }, 5.0f));
    EXPECT_NEAR(pet->distance, 3.0f, 0.005f);
    EXPECT_TRUE(animator->GetBool("canPunch"));
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0.0f);
    ASSERT_TRUE(RunUntil([&] { return animator->GetBool("Attack"); }, 2.0f));
    EXPECT_FLOAT_EQ(audio->LastPlayed()->volume, 0.3f);

    // 3.01 away, "canPunch" drops in the same frame.
    const Vec3 away = enemy->GetTransform().Position() - DogPosition();
    const Vec3 flat = Vec3{away.x, 0.0f, away.z}.Normalized();
    enemy->GetTransform().SetPosition(DogPosition() + flat * 3.01f);
    engine.Frame();
    EXPECT_FALSE(pet->canPunch);
    EXPECT_FALSE(animator->GetBool("canPunch"));
}

TEST_F(AttackerYard, BiteThatKillsSendsTheDogBackWithASingleBark) {
    PlacePlayer({0.0f, 0.0f, -4.0f});
    GameObject* enemy = Enemy("Enemy", {0.0f, 0.0f, 8.0f}, 100.0f);
    AggrasiveDogPet* pet = Attacker({0.0f, 0.0f, 0.0f});
    bite->GetGameObject().AddComponent<damageGiver>()->DamageToGive = 60;
    Bake();
    engine.Frame();
    pet->FollowTarget();

    auto* victim = enemy->GetComponent<NpcDamage>();
    ASSERT_TRUE(RunUntil([&] { return victim->HitPoints() < 100.0f; }, 10.0f));
    EXPECT_EQ(Prefs().GetInt(keys::DogBtnValue, -1), 0);
    ASSERT_TRUE(RunUntil([&] { return victim->HitPoints() <= 0.0f; }, 5.0f));
    // The next frame the corpse is dropped for the player body; the key says the dog is free.
    engine.Frame();
    EXPECT_EQ(pet->Target.Get(), player);
    EXPECT_EQ(Free(), 5);
    EXPECT_FALSE(camera->ActiveSelf());
    ASSERT_TRUE(pet->isEnemyMood);

    // Two seconds after the killing bite: back to the player for good, one bark.
    ASSERT_TRUE(RunUntil([&] { return !pet->isEnemyMood; }, 2.5f));
    EXPECT_TRUE(Logged("Move to Player Call"));
    EXPECT_FALSE(camera->ActiveSelf());
    EXPECT_FLOAT_EQ(pet->navstopdistance, 1.0f);
    EXPECT_EQ(audio->Clip()->name, "Bark");
    EXPECT_FALSE(audio->loop);
    EXPECT_TRUE(RunUntil([&] { return pet->distance <= 1.005f; }, 10.0f));
}

TEST_F(AttackerYard, TargetsThatAreGoneDeadOrPlayerBodies) {
    GameObject* tps = GameObject::Create("TPSObject");
    tps->GetTransform().SetPosition({-4.0f, 0.0f, 0.0f});
    PlacePlayer({4.0f, 0.0f, 0.0f});
    AggrasiveDogPet* pet = Attacker({0.0f, 0.0f, 0.0f});
    pet->tps_player = tps;
    Bake();
    engine.Frame();

    // Neither body carries an NpcDamage; both are kept as targets.
    pet->FpsPlayer();
    engine.Frame();
    EXPECT_EQ(pet->Target.Get(), player);
    Prefs().SetInt(keys::DogBtnValuetwo, 0);

    // A destroyed target: back to the third-person body, key 5, and that frame ends at once.
    GameObject* enemy = Enemy("Enemy", {0.0f, 0.0f, 6.0f});
    pet->Target = enemy;
    camera->SetActive(true);
    engine.Frame();
    Destroy(enemy);
    engine.Frame();
    pet->YPrevAngle = 42.0f;
    engine.Frame();
    EXPECT_EQ(pet->Target.Get(), tps);
    EXPECT_EQ(Free(), 5);
    EXPECT_FLOAT_EQ(pet->YPrevAngle, 42.0f);
    EXPECT_FALSE(camera->ActiveSelf());

    // A dead one (shot by the player, not bitten) is dropped too, and the frame goes on.
    GameObject* corpse = Enemy("Corpse", {0.0f, 0.0f, 6.0f}, 0.0f);
    pet->Target = corpse;
    camera->SetActive(true);
    Prefs().SetInt(keys::DogBtnValuetwo, 0);
    engine.Frame();
    EXPECT_EQ(pet->Target.Get(), tps);
    EXPECT_EQ(Free(), 5);
    EXPECT_FLOAT_EQ(pet->YPrevAngle, Heading());
    EXPECT_FALSE(camera->ActiveSelf());
}

TEST_F(AttackerYard, BodySwitchWhileHuntingOnlyChangesThePlayerBody) {
    GameObject* tps = GameObject::Create("TPSObject");
    PlacePlayer({0.0f, 0.0f, -3.0f});
    GameObject* enemy = Enemy("Enemy", {0.0f, 0.0f, 12.0f});
    AggrasiveDogPet* pet = Attacker({0.0f, 0.0f, 0.0f});
    pet->tps_player = tps;
    Bake();
    engine.Frame();
    pet->FollowTarget();

    pet->FpsPlayer();
    EXPECT_EQ(pet->PlayerTarget.Get(), player);
    pet->TpsPlayer();
    EXPECT_EQ(pet->PlayerTarget.Get(), tps);
    EXPECT_EQ(pet->Target.Get(), enemy);
    EXPECT_FALSE(Logged("Move to Player Call"));
}

TEST_F(AttackerYard, NoLiveEnemyStillHidesTheButtonAndStaysWithThePlayer) {
    PlacePlayer({0.0f, 0.0f, 5.0f});
    Enemy("Corpse", {6.0f, 0.0f, 0.0f}, 0.0f);
    AggrasiveDogPet* pet = Attacker({0.0f, 0.0f, 0.0f});
    Bake();
    engine.Frame();

    pet->FollowTarget();
    EXPECT_FALSE(send->ActiveSelf());
    EXPECT_EQ(Free(), 0);
    EXPECT_EQ(pet->Target.Get(), player);
    EXPECT_FALSE(camera->ActiveSelf());  // nothing to go for, nothing to watch
    ASSERT_TRUE(RunUntil([&] { return animator->GetFloat("speed") == 0.0f; }, 5.0f));
    EXPECT_NEAR(pet->distance, 3.0f, 0.005f);
}

}  // namespace
}  // namespace companion::test
