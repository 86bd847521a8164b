// The tracker dog on a baked yard: how it steers by distance, sniffs when sent, picks the
// nearest enemy, loses a target, answers the player's body switches and keeps up with a player
// put somewhere else at once.

#include "companion/dog_pet.h"

#include <ostream>
#include <string>
#include <vector>

#include "companion/dog_fixture.h"

namespace companion::test {
namespace {

struct DistanceCase {
    const char* what;
    float distance;
    float agentSpeed;  // after the frame
    float animatorSpeed;
    bool pressable;
    bool canPunchAfter;  // canPunch was set before the frame
    bool facesPlayer;

    friend void PrintTo(const DistanceCase& c, std::ostream* os) {
        *os << c.what << " at " << c.distance;
    }
};

class TrackerDistance : public DogYard, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(TrackerDistance, StepsByDistanceToItsTarget) {
    const DistanceCase& c = GetParam();
    PlacePlayer({0.0f, 0.0f, c.distance});
    DogPet* pet = Dog<DogPet>({0.0f, 0.0f, 0.0f});
    pet->canPunch = true;
    pet->punchRate = 100.0f;  // no attack in the way
    agent->speed = 3.5f;
    Bake();
    engine.Frame();

    EXPECT_FLOAT_EQ(pet->distance, c.distance);
    EXPECT_FLOAT_EQ(agent->speed, c.agentSpeed);
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), c.animatorSpeed);
    EXPECT_EQ(sendButton->interactable, c.pressable);
    EXPECT_EQ(pet->canPunch, c.canPunchAfter);
    EXPECT_NEAR(Heading(), c.facesPlayer ? 90.0f : 0.0f, 1e-3f);
    if (c.distance >= pet->max_followdistance) {
        EXPECT_FALSE(agent->HasPath());
        EXPECT_FALSE(pet->IsInvoking("changeAnimation"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    DefaultStoppingDistance, TrackerDistance,
    ::testing::Values(
        // stopping distance 2: walking below 6, running from 6, standing within 3
        DistanceCase{"walks", 5.9f, 1.0f, 0.5f, true, false, false},
        DistanceCase{"runs", 6.0f, 5.0f, 1.0f, false, false, false},
        DistanceCase{"stands", 3.0f, 1.0f, 0.0f, true, true, true},
        DistanceCase{"just out of reach", 3.01f, 1.0f, 0.5f, true, false, false},
        // beyond the follow distance nothing is steered: speed, animator, heading untouched
        DistanceCase{"too far", 30.0f, 3.5f, 0.0f, false, false, false}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(DogYard, SentTrackerSniffsThenRunsToTheNearestEnemy) {
    PlacePlayer({0.0f, 0.0f, -2.5f});
    GameObject* gone = Enemy("Gone", {2.0f, 0.0f, 0.0f});
    GameObject* hidden = Enemy("Hidden", {0.0f, 0.0f, 4.0f});
    Enemy("Corpse", {0.0f, 0.0f, 5.0f}, 0.0f);
    GameObject* east = Enemy("East", {12.0f, 0.0f, 0.0f});
    Enemy("West", {-12.0f, 0.0f, 0.0f});
    Enemy("Far", {0.0f, 0.0f, -20.0f});
    hidden->SetActive(false);
    DogPet* pet = Dog<DogPet>({0.0f, 0.0f, 0.0f});
    Bake();
    engine.Frame();
    Destroy(gone);
    engine.Frame();
    ASSERT_TRUE(sendButton->interactable);  // close to the player

    pet->FollowTarget();
    // East and West tie; the earlier of the list wins. The destroyed, the switched-off and the
    // dead are passed over.
    EXPECT_EQ(pet->EnemyTarget.Get(), east);
    EXPECT_EQ(pet->Target.Get(), east);
    EXPECT_TRUE(pet->snifmood);
    EXPECT_TRUE(pet->isEnemyMood);
    EXPECT_TRUE(animator->GetBool("Snif"));
    EXPECT_FLOAT_EQ(agent->speed, 1.0f);
    EXPECT_FALSE(sendButton->interactable);
    EXPECT_TRUE(Logged("Dog: /East is 12"));

    // Two seconds of sniffing at walking pace, the button still not pressable.
    engine.Frames(118);
    EXPECT_TRUE(pet->snifmood);
    EXPECT_FLOAT_EQ(agent->speed, 1.0f);
    EXPECT_FALSE(sendButton->interactable);
    engine.Frames(2);
    EXPECT_FALSE(pet->snifmood);
    EXPECT_FALSE(animator->GetBool("Snif"));
    EXPECT_FLOAT_EQ(agent->speed, 5.0f);

    // Once within three stopping distances the dog walks and the button comes back.
    ASSERT_TRUE(RunUntil([&] { return sendButton->interactable; }, 10.0f));
    EXPECT_FLOAT_EQ(agent->speed, 1.0f);
    ASSERT_TRUE(RunUntil([&] { return animator->GetFloat("speed") == 0.0f; }, 10.0f));
    EXPECT_LE(Vec3::Distance(DogPosition(), east->GetTransform().Position()), 3.0f + 1e-3f);
}

TEST_F(DogYard, TrackerWithNoEnemyLeftSniffsAndStaysWithThePlayer) {
    PlacePlayer({0.0f, 0.0f, 4.0f});
    GameObject* only = Enemy("Only", {10.0f, 0.0f, 0.0f});
    DogPet* pet = Dog<DogPet>({0.0f, 0.0f, 0.0f});
    Bake();
    engine.Frame();
    Destroy(only);
    engine.Frame();

    pet->FollowTarget();
    EXPECT_EQ(pet->Target.Get(), player);
    EXPECT_TRUE(pet->snifmood);
}

TEST_F(DogYard, LostEnemyAndBodySwitches) {
    GameObject* tps = GameObject::Create("TPSObject");
    tps->GetTransform().SetPosition({-4.0f, 0.0f, 0.0f});
    PlacePlayer({0.0f, 0.0f, 4.0f});
    GameObject* enemy = Enemy("Enemy", {10.0f, 0.0f, 0.0f});
    DogPet* pet = Dog<DogPet>({0.0f, 0.0f, 0.0f});
    pet->tps_player = tps;
    Bake();
    engine.Frame();
    ASSERT_EQ(pet->Target.Get(), tps);

    // The first-person body while tracking leaves the dog on its enemy.
    pet->FollowTarget();
    pet->FpsPlayer();
    EXPECT_EQ(pet->PlayerTarget.Get(), player);
    EXPECT_EQ(pet->Target.Get(), enemy);
    EXPECT_TRUE(Logged("Fps Payer True"));

    // The enemy gone, the dog goes back to its player body but stays in the hunting mood.
    Destroy(enemy);
    engine.Frames(2);
    EXPECT_EQ(pet->Target.Get(), player);
    EXPECT_TRUE(pet->isEnemyMood);
    EXPECT_TRUE(Logged("Move to Player Call"));

    // The third-person body calls even a hunting dog back.
    GameObject* other = Enemy("Other", {-10.0f, 0.0f, 0.0f});
    pet->FollowTarget();
    ASSERT_EQ(pet->Target.Get(), other);
    pet->TpsPlayer();
    EXPECT_EQ(pet->Target.Get(), tps);
    EXPECT_TRUE(Logged("TPS Payer True"));
}

TEST_F(DogYard, AttackCycleOpensTheBiteThenBarksInALoop) {
    PlacePlayer({0.0f, 0.0f, 2.0f});
    DogPet* pet = Dog<DogPet>({0.0f, 0.0f, 0.0f});
    pet->punchRate = 0.5f;
    Bake();
    engine.Frame();
    pet->canPunch = true;  // the tracker never raises it; the scene may

    // The timer passes punchRate after half a second, then the attack starts.
    ASSERT_TRUE(RunUntil([&] { return animator->GetBool("Attack"); }, 1.0f));
    EXPECT_FLOAT_EQ(pet->rate, 0.0f);
    ASSERT_NE(audio->LastPlayed(), nullptr);
    EXPECT_EQ(audio->LastPlayed()->clip, "Attack");
    EXPECT_FLOAT_EQ(audio->LastPlayed()->volume, 0.6f);
    EXPECT_TRUE(audio->LastPlayed()->oneShot);

    // The bite is open from 0.5 s to 1.5 s after the start, then the bark loops.
    engine.Frames(29);
    EXPECT_FALSE(bite->Enabled());
    engine.Frames(2);
    EXPECT_TRUE(bite->Enabled());
    pet->canPunch = false;  // no second attack to stop the bark
    engine.Frames(60);
    EXPECT_FALSE(bite->Enabled());
    EXPECT_EQ(audio->LastPlayed()->clip, "Bark");
    EXPECT_TRUE(audio->loop);
    EXPECT_TRUE(audio->IsPlaying());
}

TEST_F(DogYard, DeadDogStandsStill) {
    PlacePlayer({0.0f, 0.0f, 10.0f});
    DogPet* pet = Dog<DogPet>({0.0f, 0.0f, 0.0f});
    Bake();
    engine.Frames(10);
    pet->dead = true;
    engine.Frame();
    EXPECT_FALSE(agent->Enabled());
    const Vec3 stoppedAt = DogPosition();
    engine.Frames(30);
    EXPECT_TRUE(Near(DogPosition(), stoppedAt));

    pet->dead = false;
    engine.Frames(30);
    EXPECT_TRUE(agent->Enabled());
    EXPECT_FALSE(Near(DogPosition(), stoppedAt, 0.1f));
}

float Apart(Vec3 a, Vec3 b) {
    return Vec3::Distance(Vec3{a.x, 0.0f, a.z}, Vec3{b.x, 0.0f, b.z});
}

TEST_F(DogYard, PlayerPutElsewhereAtOnceTakesTheFollowingDogAlong) {
    PlacePlayer({0.0f, 0.0f, -10.0f});
    DogPet* pet = Dog<DogPet>({1.5f, 0.0f, -11.5f});
    Bake();
    engine.Frames(30);

    // A mission's start point 28 units off: beside the player in that very frame, on the mesh.
    PlacePlayer({4.0f, 0.0f, 18.0f});
    engine.Frame();
    EXPECT_LE(Apart(DogPosition(), player->GetTransform().Position()), 3.0f);
    EXPECT_TRUE(agent->IsOnNavMesh());
    engine.Frames(60);
    EXPECT_LE(Apart(DogPosition(), player->GetTransform().Position()), 3.0f);

    // While time stands still (a menu) a move is a jump all the same.
    engine.time.SetTimeScale(0.0f);
    PlacePlayer({-20.0f, 0.0f, 18.0f});
    engine.Frame();
    engine.time.SetTimeScale(1.0f);
    EXPECT_LE(Apart(DogPosition(), player->GetTransform().Position()), 3.0f);

    // A dog held still stays where it is.
    pet->dead = true;
    engine.Frame();
    const Vec3 heldAt = DogPosition();
    PlacePlayer({20.0f, 0.0f, -20.0f});
    engine.Frames(5);
    EXPECT_TRUE(Near(DogPosition(), heldAt));
}

TEST_F(DogYard, PlayerCarriedFastButWithoutBreaksIsRunAfter) {
    // Carried at 30 units a second, in steady frames and in a long one: the dog runs, never
    // further in a frame than its top speed takes it.
    PlacePlayer({0.0f, 0.0f, -30.0f});
    Dog<DogPet>({1.5f, 0.0f, -31.5f});
    Bake();
    engine.Frames(30);
    const float carry = 30.0f;
    float z = -30.0f;
    for (int i = 0; i < 91; ++i) {
        const float frame = i == 45 ? 0.25f : 1.0f / 60.0f;
        z += carry * frame;
        PlacePlayer({0.0f, 0.0f, z});
        const Vec3 before = DogPosition();
        engine.Frame(frame);
        ASSERT_LE(Apart(DogPosition(), before), agent->speed * frame + 0.01f) << "frame " << i;
    }
    EXPECT_GT(Apart(DogPosition(), player->GetTransform().Position()), 10.0f);
}

TEST_F(DogYard, DogAfterAnEnemyIsNotCalledOffByAJump) {
    PlacePlayer({0.0f, 0.0f, -2.0f});
    GameObject* enemy = Enemy("Enemy", {0.0f, 0.0f, 12.0f});
    DogPet* pet = Dog<DogPet>({0.0f, 0.0f, 0.0f});
    Bake();
    engine.Frame();
    pet->FollowTarget();
    engine.Frames(150);

    const Vec3 before = DogPosition();
    PlacePlayer({-25.0f, 0.0f, -25.0f});
    engine.Frame();
    EXPECT_LE(Apart(DogPosition(), before), 0.2f);
    EXPECT_EQ(pet->Target.Get(), enemy);
}

}  // namespace
}  // namespace companion::test
