// The trailer on its own timeline: the opening shot, the attack sound, the dog let loose, and
// the ending told once when the dog first reaches the zone, with the game scene asked for
// 11 s later.

#include "companion/trailer_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "app/process_state.h"
#include "companion/aggrasive_dog_pet.h"
#include "platform/audio/audio.h"
#include "platform/physics/collider.h"
#include "platform/test_fixture.h"

namespace platform::test {
namespace {

// Sets a small stage by hand: two cameras, the cast, a dog with its own collider, and a trigger
// zone that carries the trailer. The tests then only move time with RunTo and the dog with PutDog,
// and read the result off the objects' active flags.
class TrailerSceneTest : public EngineTest {
protected:
    TrailerSceneTest() {
        ResetProcessState();
        LiveScene();
        mainCamera = GameObject::Create("Main Camera");
        trailerCamera = GameObject::Create("TrailerCamera");
        alive = GameObject::Create("SoldierAlive");
        dead = GameObject::Create("SoldierDead");
        // The fallen soldier, the attack sound and the loading screen begin switched off, so
        // finding one active later shows that the trailer switched it on.
        dead->SetActive(false);
        player = GameObject::Create("Player");
        chased = GameObject::Create("SoldierDogObj");
        attackAudio = GameObject::Create("AttackAudio");
        attackAudio->SetActive(false);
        loading = GameObject::Create("Loading");
        loading->SetActive(false);
        tps = GameObject::Create("TPSObject");

        dog = GameObject::Create("Dog");
        dog->SetTag("Dog");
        dog->GetTransform().SetPosition(kAway);
        dog->AddComponent<BoxCollider>();
        dogAudio = dog->AddComponent<AudioSource>();
        dogAudio->playOnAwake = false;
        pet = dog->AddComponent<AggrasiveDogPet>();
        pet->tps_player = tps;

        GameObject* zone = GameObject::Create("Trailer");
        auto* trigger = zone->AddComponent<BoxCollider>();
        trigger->isTrigger = true;
        trigger->size = {4.0f, 4.0f, 4.0f};
        trailer = zone->AddComponent<TrailerScene>();
        // The fields are filled before the first frame below, so whatever the trailer does in that
        // frame already finds its cast.
        trailer->MainCamera = mainCamera;
        trailer->Camera = trailerCamera;
        trailer->Dog = dog;
        trailer->soliderAlive = alive;
        trailer->soliderDead = dead;
        trailer->player = player;
        trailer->soliderDogObj = chased;
        trailer->AttackAudio = attackAudio;
        trailer->Loading = loading;
        engine.Frame();
        // Taken after the first frame, so RunTo(0.0) runs no further frame and every mark in the
        // tests counts from here.
        start = engine.time.time;
    }
    ~TrailerSceneTest() override { ResetProcessState(); }

    /// Runs frames until `seconds` of game time have passed since the trailer started.
    void RunTo(double seconds) {
        while (engine.time.time - start < seconds - 1e-9) engine.Frame();
    }

    /// The dog walks into the zone (or out of it), seen at the next fixed step.
    void PutDog(Vec3 at) {
        dog->GetTransform().SetPosition(at);
        // This frame moves game time on as well, which is why the tests read the time of the touch
        // after PutDog and not before.
        engine.Frame();
    }

    // A count is needed because Logged only tells whether a line was written, not whether the load
    // was asked for twice.
    std::size_t GameSceneErrors() const {
        std::size_t count = 0;
        for (const Log::Line& line : engine.log.Lines())
            if (line.level == LogLevel::Error && line.text.find("GameScene") != std::string::npos)
                ++count;
        return count;
    }

    // Well clear of the zone: its box is 4 wide, so it reaches 2 from its centre, while the dog
    // waits 50 away along x.
    static constexpr Vec3 kAway{50.0f, 0.0f, 0.0f};

    GameObject* mainCamera = nullptr;
    GameObject* trailerCamera = nullptr;
    GameObject* alive = nullptr;
    GameObject* dead = nullptr;
    GameObject* player = nullptr;
    GameObject* chased = nullptr;
    GameObject* attackAudio = nullptr;
    GameObject* loading = nullptr;
    GameObject* tps = nullptr;
    GameObject* dog = nullptr;
    AudioSource* dogAudio = nullptr;
    AggrasiveDogPet* pet = nullptr;
    TrailerScene* trailer = nullptr;
    double start = 0.0;
};

TEST_F(TrailerSceneTest, OpensOnTheMainCameraAndLetsTheDogLooseOnTime) {
    // Each change is looked at 0.05 s before it is due and again at its own second: 22 for the cut
    // to the cast, 26 for the attack sound, 28 for the hunt. The rows must stay in rising time,
    // since RunTo cannot go back.
    struct Step {
        double at;
        bool mainCamera, cast, attackAudio, hunting;
    };
    // The cast is the trailer camera, the dog, the standing soldier and the player.
    const Step steps[] = {
        {0.0, true, false, false, false},  {21.95, true, false, false, false},
        {22.0, false, true, false, false}, {25.95, false, true, false, false},
        {26.0, false, true, true, false},  {27.95, false, true, true, false},
        {28.0, false, true, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        RunTo(s.at);
        EXPECT_EQ(mainCamera->ActiveSelf(), s.mainCamera);
        for (GameObject* member : {trailerCamera, dog, alive, player})
            EXPECT_EQ(member->ActiveSelf(), s.cast) << member->Name();
        EXPECT_EQ(attackAudio->ActiveSelf(), s.attackAudio);
        // Comparing the result with the flag checks both ways: the dog must not have its quarry at
        // 27.95 s, and must have it at 28.
        EXPECT_EQ(pet->Target.Get() == chased, s.hunting);
        EXPECT_EQ(pet->snifmood, s.hunting);
    }
    EXPECT_FLOAT_EQ(pet->navstopdistance, 3.0f);
    EXPECT_FALSE(dead->ActiveSelf());
}

TEST_F(TrailerSceneTest, TheDogsFirstTouchTellsTheEndingOnce) {
    // Past the release at 28 s, so the dog is already hunting when it touches the zone.
    RunTo(30.0);
    PutDog(Vec3::Zero());
    const double touched = engine.time.time - start;
    EXPECT_FALSE(trailer->onetime);
    // Out and back in again: nothing more is scheduled.
    RunTo(31.0);
    // Leaving first makes the return a fresh entry into the trigger, about two seconds after the
    // first one.
    PutDog(kAway);
    RunTo(32.0);
    PutDog(Vec3::Zero());
    // Slowed on purpose, so that the scale of 1 expected at the end can only come from the
    // trailer. RunTo counts game time, so the marks below stay the same.
    engine.time.SetTimeScale(0.5f);

    // The pairs of times close in on each step of the ending: 2.35 and 2.45 around 2.4 s, 4.45 and
    // 4.55 around 4.5 s.
    RunTo(touched + 2.35);
    EXPECT_TRUE(alive->ActiveSelf());
    RunTo(touched + 2.45);
    EXPECT_FALSE(alive->ActiveSelf());
    EXPECT_TRUE(dead->ActiveSelf());
    EXPECT_EQ(pet->Target.Get(), tps);

    RunTo(touched + 4.45);
    EXPECT_TRUE(dogAudio->Enabled());
    RunTo(touched + 4.55);
    EXPECT_FALSE(dogAudio->Enabled());

    // The game scene is not in this build: asking for it is a clear error, made once.
    RunTo(touched + 10.95);
    EXPECT_FALSE(loading->ActiveSelf());
    EXPECT_EQ(GameSceneErrors(), 0u);
    RunTo(touched + 11.05);
    EXPECT_GE(touched + 11.0, 39.0);
    EXPECT_TRUE(loading->ActiveSelf());
    EXPECT_FLOAT_EQ(engine.time.TimeScale(), 1.0f);
    EXPECT_EQ(GameSceneErrors(), 1u);
    EXPECT_TRUE(Logged("Scene \"GameScene\" couldn't be loaded"));
    // Long enough to catch a second ending: one started by the return at about 32 s would ask for
    // the scene at about 43 s, and this runs to about 50 s.
    RunTo(touched + 20.0);
    EXPECT_EQ(GameSceneErrors(), 1u);
}

TEST_F(TrailerSceneTest, LoadsTheGameSceneWhenTheBuildHasIt) {
    // An empty scene of that name is enough for the load to succeed.
    engine.scenes.SetBuildList({{"GameScene", [](Scene&) {}}});
    RunTo(30.0);
    PutDog(Vec3::Zero());
    const double touched = engine.time.time - start;
    RunTo(touched + 10.95);
    EXPECT_NE(engine.scenes.ActiveScene().Name(), "GameScene");
    // Only the active scene's name is read from here on, none of the objects the fixture points
    // at.
    RunTo(touched + 11.2);
    EXPECT_EQ(engine.scenes.ActiveScene().Name(), "GameScene");
}

}  // namespace
}  // namespace platform::test
