// The animator's state machine, the legacy clip player and particle emitters: what a camera
// flight, a dog's parameters, a menu clip and a block effect rely on.

#include "platform/animation/animation.h"

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/view/particles.h"
#include "platform/test_fixture.h"

namespace platform::test {
namespace {

using Mode = AnimatorConditionMode;

// One fixture object is built for each test, so every test starts with its own engine. The tests
// drive time by frame count: the expected values work out at 60 frames a second, so 30 frames are
// half a second, and changing the frame step would shift nearly every number below.
class AnimatorTest : public EngineTest {
protected:
    // A live scene must exist before a test creates objects. The clip and particle fixtures are
    // plain aliases of EngineTest, so their tests call LiveScene themselves.
    AnimatorTest() { LiveScene(); }

    /// The cut-scene camera's machine: waits in "Start" until a level's trigger, flies for 2 s,
    /// then blends for 0.25 s into "Idle".
    Animator* FlightCamera() {
        // The first state added is the one the machine starts in, so the order of these AddState
        // calls matters.
        auto* animator = GameObject::Create("AnimCamera")->AddComponent<Animator>();
        animator->AddState("Start", 1.0f, true);
        animator->AddState("Flight02", 2.0f, false);
        animator->AddState("Idle", 1.0f, true);
        // With no duration given, this move is a cut rather than a blend: the flight is current as
        // soon as the trigger is taken.
        animator->AddTransition(
            {.from = "Start", .to = "Flight02", .conditions = {{Mode::If, "Level02"}}});
        // The two times have different units. exitTime is a share of the state's length, so 1.0
        // means 2 s into the flight, while duration is in seconds, so the blend lasts 15 frames.
        animator->AddTransition(
            {.from = "Flight02", .to = "Idle", .exitTime = 1.0f, .duration = 0.25f});
        return animator;
    }

    /// Two states, "A" (looping, 1 s) and "B", with one transition A -> B.
    Animator* TwoStates(std::vector<AnimatorCondition> conditions,
                        std::optional<float> exitTime = std::nullopt) {
        // Without an exit time the conditions alone decide, so a condition that holds moves the
        // machine on the very next frame. Both states loop, which keeps the machine running
        // however many frames a test needs.
        auto* animator = GameObject::Create("Body")->AddComponent<Animator>();
        animator->AddState("A", 1.0f, true);
        animator->AddState("B", 1.0f, true);
        animator->AddTransition(
            {.from = "A", .to = "B", .conditions = std::move(conditions), .exitTime = exitTime});
        return animator;
    }

    /// What the cut-scene camera asks each frame.
    static bool Finished(const Animator& animator, float threshold) {
        // Both halves are needed. The outgoing state stays current during a blend with its time
        // still growing, so the time test alone would report the end too early. The comparison is
        // strict: exactly at the threshold does not count.
        return animator.GetCurrentState().normalizedTime > threshold && !animator.IsInTransition();
    }
};

// Follows one flight from trigger to rest. The frame that takes the trigger leaves the flight at
// time 0, so the later frames count from there: 84 frames are 1.4 s, or 0.7 of the 2 s state.
TEST_F(AnimatorTest, TriggeredFlightRunsToItsEndThenBlendsIntoIdle) {
    Animator* camera = FlightCamera();
    EXPECT_TRUE(camera->GetCurrentState().IsName("Start"));
    engine.Frames(10);
    EXPECT_TRUE(camera->GetCurrentState().IsName("Start"));

    camera->SetTrigger("Level02");
    engine.Frame();
    EXPECT_TRUE(camera->GetCurrentState().IsName("Flight02"));
    EXPECT_FALSE(camera->GetBool("Level02"));  // taken by the transition
    EXPECT_FLOAT_EQ(camera->GetCurrentState().length, 2.0f);

    engine.Frames(83);
    EXPECT_FALSE(Finished(*camera, 0.7f));
    engine.Frame();  // 1.4 s in
    EXPECT_NEAR(camera->GetCurrentState().normalizedTime, 0.7f, 1e-4f);
    // Frame 85 gives 85/120, about 0.708, which is clearly above the threshold. The frame before
    // sits on 0.7 itself, where rounding could tip a strict comparison either way, so it is only
    // checked with a tolerance.
    engine.Frame();
    EXPECT_TRUE(Finished(*camera, 0.7f));

    // The flight's end starts the blend; during it the flight is still current, past 1, but
    // the animator is in a transition, so a camera waiting for "above 1" keeps waiting.
    engine.Frames(35);
    EXPECT_TRUE(camera->GetCurrentState().IsName("Flight02"));
    EXPECT_GE(camera->GetCurrentState().normalizedTime, 1.0f);
    EXPECT_TRUE(camera->IsInTransition());
    EXPECT_TRUE(camera->GetNextState().IsName("Idle"));
    EXPECT_FALSE(Finished(*camera, 1.0f));

    engine.Frames(15);  // the 0.25 s blend is over
    EXPECT_TRUE(camera->GetCurrentState().IsName("Idle"));
    EXPECT_FALSE(camera->IsInTransition());
    EXPECT_TRUE(camera->GetNextState().name.empty());
    // The next state's clock runs from the start of the blend, not from its end. After 15 frames
    // of blending Idle is already 0.25 s into its 1 s length.
    EXPECT_NEAR(camera->GetCurrentState().normalizedTime, 0.25f, 1e-3f);
}

TEST_F(AnimatorTest, FlightWithoutAnExitHoldsAndItsTimeGoesPastOne) {
    auto* animator = GameObject::Create("AnimCamera")->AddComponent<Animator>();
    animator->AddState("Flight01", 2.0f, false);
    // 119 of the 120 frames give about 0.992, and two more give about 1.008. Stepping over frame
    // 120 keeps the test clear of rounding at exactly 1.
    engine.Frames(119);
    EXPECT_FALSE(Finished(*animator, 1.0f));
    engine.Frames(2);
    EXPECT_TRUE(Finished(*animator, 1.0f));
    // 240 frames in all are 4 s on a 2 s state. For a state that does not loop the time is neither
    // clamped at 1 nor wrapped, which is what lets a strict "above 1" test ever come true.
    engine.Frames(119);
    EXPECT_NEAR(animator->GetCurrentState().normalizedTime, 2.0f, 1e-4f);
}

// Runs a table of single conditions through the A to B machine. A parameter that is missing, or of
// a type the test does not fit, makes the condition fail rather than pass by default.
TEST_F(AnimatorTest, ConditionsTestTheirParameters) {
    struct Case {
        std::string label;
        AnimatorCondition condition;
        // Runs after the machine is built and before its only frame, so it alone decides which
        // parameters exist when the condition is tested.
        std::function<void(Animator&)> set;
        bool moves;
    };
    const std::vector<Case> cases = {
        {"bool true", {Mode::If, "Snif"}, [](Animator& a) { a.SetBool("Snif", true); }, true},
        {"bool false", {Mode::If, "Snif"}, [](Animator& a) { a.SetBool("Snif", false); }, false},
        {"bool not", {Mode::IfNot, "Snif"}, [](Animator& a) { a.SetBool("Snif", false); }, true},
        {"float above",
         {Mode::Greater, "speed", 0.5f},
         [](Animator& a) { a.SetFloat("speed", 1.0f); },
         true},
        {"float at is not above",
         {Mode::Greater, "speed", 0.5f},
         [](Animator& a) { a.SetFloat("speed", 0.5f); },
         false},
        {"float below",
         {Mode::Less, "speed", 0.1f},
         [](Animator& a) { a.SetFloat("speed", 0.0f); },
         true},
        {"int equal",
         {Mode::Equals, "weapon", 2.0f},
         [](Animator& a) { a.SetInteger("weapon", 2); },
         true},
        {"int not equal",
         {Mode::NotEqual, "weapon", 2.0f},
         [](Animator& a) { a.SetInteger("weapon", 2); },
         false},
        {"int above",
         {Mode::Greater, "weapon", 1.0f},
         [](Animator& a) { a.SetInteger("weapon", 2); },
         true},
        {"trigger reset",
         {Mode::If, "Attack"},
         [](Animator& a) {
             // Set and reset with no frame between them: the trigger leaves nothing behind, so the
             // following frame must find the condition unmet.
             a.SetTrigger("Attack");
             a.ResetTrigger("Attack");
         },
         false},
        {"missing parameter", {Mode::If, "Nothing"}, [](Animator&) {}, false},
        {"number test on a bool",
         {Mode::Greater, "Snif", 0.0f},
         [](Animator& a) { a.SetBool("Snif", true); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Animator* animator = TwoStates({c.condition});
        c.set(*animator);
        engine.Frame();
        EXPECT_EQ(animator->GetCurrentState().IsName("B"), c.moves);
        // The object is removed before the next case, so later frames do not keep updating the
        // machines of finished cases.
        Destroy(&animator->GetGameObject());
    }
}

// A transition with an exit time is tested when the state's time crosses that point, not at any
// moment after it. Conditions that come good between two crossings have to wait for the next one,
// if there is one.
TEST_F(AnimatorTest, AllConditionsAndTheExitTimeMustHold) {
    Animator* animator = TwoStates({{Mode::If, "grounded"}, {Mode::Less, "speed", 0.5f}}, 0.5f);
    animator->SetBool("grounded", true);
    animator->SetFloat("speed", 0.2f);
    // 29 frames reach 0.483, just short of the exit time of 0.5, so the conditions already hold
    // and only the time keeps the machine in A.
    engine.Frames(29);
    EXPECT_TRUE(animator->GetCurrentState().IsName("A"));
    animator->SetFloat("speed", 0.9f);
    engine.Frames(20);  // past the exit time, but too fast
    EXPECT_TRUE(animator->GetCurrentState().IsName("A"));
    // Right again, but the exit time went by while it was too fast: on a looping state it
    // comes round again in the next loop.
    animator->SetFloat("speed", 0.2f);
    // 29 + 20 + 40 frames make 89, or 1.483 loops. The crossing in the second loop is at 1.5,
    // which the 90th frame reaches.
    engine.Frames(40);  // 1.48
    EXPECT_TRUE(animator->GetCurrentState().IsName("A"));
    engine.Frame();  // 1.5
    EXPECT_TRUE(animator->GetCurrentState().IsName("B"));

    // A state that does not loop reaches its exit time once; a condition met after that is
    // too late.
    auto* once = GameObject::Create("Once")->AddComponent<Animator>();
    once->AddState("Wave", 1.0f, false);
    once->AddState("Rest", 1.0f, true);
    once->AddTransition(
        {.from = "Wave", .to = "Rest", .conditions = {{Mode::If, "go"}}, .exitTime = 0.5f});
    // 40 frames put Wave at 0.667, past its exit time of 0.5, before the trigger is set. The 120
    // frames that follow never cross 0.5 again, and as no transition takes the trigger it stays
    // set.
    engine.Frames(40);
    once->SetTrigger("go");
    engine.Frames(120);
    EXPECT_TRUE(once->GetCurrentState().IsName("Wave"));
    EXPECT_TRUE(once->GetBool("go"));
}

// Covers two rules together: a trigger is used up only by the transition that takes it, and a
// transition from any state is skipped when its target is already current.
TEST_F(AnimatorTest, TriggersWaitToBeTakenAndAnyStateNeverRestartsItself) {
    auto* dog = GameObject::Create("Dog")->AddComponent<Animator>();
    dog->AddState("Idle", 1.0f, true);
    dog->AddState("Attack", 1.0f, false);
    dog->AddTransition({.from = std::string(Animator::kAnyState),
                        .to = "Attack",
                        .conditions = {{Mode::If, "Attack"}}});
    dog->AddTransition({.from = std::string(Animator::kAnyState),
                        .to = "Idle",
                        .conditions = {{Mode::If, "Calm"}}});
    dog->AddTransition({.from = "Attack", .to = "Idle", .exitTime = 1.0f});

    dog->SetBool("Calm", true);  // holds in every frame, yet Idle does not restart each frame
    engine.Frames(30);
    EXPECT_TRUE(dog->GetCurrentState().IsName("Idle"));
    EXPECT_NEAR(dog->GetCurrentState().normalizedTime, 0.5f, 1e-4f);
    // Cleared before the attack, since the any-state move to Idle also applies while Attack is
    // current and would compete with it.
    dog->SetBool("Calm", false);

    dog->SetTrigger("Attack");
    engine.Frame();
    EXPECT_TRUE(dog->GetCurrentState().IsName("Attack"));
    EXPECT_FALSE(dog->GetBool("Attack"));

    // Fired again mid-attack, the trigger waits until a transition can take it: the attack
    // runs out, Idle comes back, and the next frame attacks again.
    dog->SetTrigger("Attack");
    engine.Frames(30);
    EXPECT_TRUE(dog->GetCurrentState().IsName("Attack"));
    EXPECT_TRUE(dog->GetBool("Attack"));
    // These 30 frames complete the 60 of a 1 s attack counted from its first start. Had the second
    // trigger restarted it halfway, it would still be running here.
    engine.Frames(30);
    EXPECT_TRUE(dog->GetCurrentState().IsName("Idle"));
    engine.Frame();
    EXPECT_TRUE(dog->GetCurrentState().IsName("Attack"));
    EXPECT_FALSE(dog->GetBool("Attack"));
}

TEST_F(AnimatorTest, TimeFollowsTheUpdateModeSpeedAndEnabledState) {
    // The parameter "never" is not set anywhere in this test, so the transition cannot fire and
    // both machines stay in A with only their clocks changing.
    Animator* scaled = TwoStates({{Mode::If, "never"}});
    Animator* unscaled = TwoStates({{Mode::If, "never"}});
    unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
    engine.time.SetTimeScale(0.0f);
    engine.Frames(30);
    EXPECT_EQ(scaled->GetCurrentState().normalizedTime, 0.0f);
    EXPECT_NEAR(unscaled->GetCurrentState().normalizedTime, 0.5f, 1e-4f);

    engine.time.SetTimeScale(1.0f);
    scaled->speed = 2.0f;
    // 15 frames are 0.25 s, doubled by the speed to 0.5. The scaled machine starts this stretch at
    // exactly 0 because the frozen time scale gave it nothing before.
    engine.Frames(15);
    EXPECT_NEAR(scaled->GetCurrentState().normalizedTime, 0.5f, 1e-4f);

    scaled->SetEnabled(false);
    engine.Frames(15);
    EXPECT_NEAR(scaled->GetCurrentState().normalizedTime, 0.5f, 1e-4f);
    // Enabled again, it starts over in its default state (a claim animation replays).
    scaled->Play("B");
    // Enabling resets the machine at once, without a frame, and overrides the Play made while it
    // was disabled. To start in another state, Play has to come after enabling.
    scaled->SetEnabled(true);
    EXPECT_TRUE(scaled->GetCurrentState().IsName("A"));
    EXPECT_EQ(scaled->GetCurrentState().normalizedTime, 0.0f);
}

// A parameter's type is fixed by its first set or by AddParameter. A setter of another type is
// logged and changes nothing, and a getter of another type returns false or 0 instead of
// converting the value.
TEST_F(AnimatorTest, ParametersKeepTheirTypes) {
    auto* animator = GameObject::Create("Dog")->AddComponent<Animator>();
    animator->SetFloat("Idles", 0.42f);  // declared by its first set
    EXPECT_TRUE(animator->HasParameter("Idles"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Idles"), 0.42f);

    animator->SetBool("Idles", true);
    animator->SetInteger("Idles", 3);
    EXPECT_FLOAT_EQ(animator->GetFloat("Idles"), 0.42f);
    EXPECT_FALSE(animator->GetBool("Idles"));
    EXPECT_EQ(animator->GetInteger("Idles"), 0);
    EXPECT_TRUE(Logged("\"Idles\" is a float, not a bool"));
    EXPECT_EQ(animator->GetFloat("unknown"), 0.0f);

    animator->AddParameter("Snif", AnimatorParameterType::Bool);
    EXPECT_FALSE(animator->GetBool("Snif"));
    // A trigger also reads back through GetBool, so this shows that the two types stay distinct
    // even though both hold a yes or no.
    animator->SetTrigger("Snif");
    EXPECT_FALSE(animator->GetBool("Snif"));

    // A damped float eases towards its target without passing it.
    float last = 0.0f;
    animator->SetFloat("speed", 0.0f);
    for (int step = 0; step < 40; ++step) {
        // The last two arguments are the damping time and the time step. The step is passed in, so
        // no engine frames are needed: 40 steps of 0.1 s are 4 s, twice the damping time, yet the
        // target is still not quite reached.
        animator->SetFloat("speed", 1.0f, 2.0f, 0.1f);
        const float now = animator->GetFloat("speed");
        ASSERT_GE(now, last);
        ASSERT_LE(now, 1.0f);
        last = now;
    }
    EXPECT_GT(last, 0.5f);
    EXPECT_LT(last, 1.0f);
}

TEST_F(AnimatorTest, PlayJumpsAtOnceAndMistakesAreLoggedNotTaken) {
    Animator* camera = FlightCamera();
    camera->Play("Flight02", 0.5f);
    EXPECT_TRUE(camera->GetCurrentState().IsName("Flight02"));
    EXPECT_FLOAT_EQ(camera->GetCurrentState().normalizedTime, 0.5f);
    // A cross-fade of zero length acts like Play and leaves no transition running, unlike the
    // half-second one that follows.
    camera->CrossFade("Start", 0.0f);
    EXPECT_TRUE(camera->GetCurrentState().IsName("Start"));
    camera->CrossFade("Idle", 0.5f);
    EXPECT_TRUE(camera->IsInTransition());

    camera->Play("Nowhere");
    camera->AddTransition({.from = "Start", .to = "Nowhere", .exitTime = 1.0f});
    camera->AddTransition({.from = "Start", .to = "Idle"});
    camera->AddState("Broken", 0.0f, false);
    EXPECT_TRUE(Logged("no state \"Nowhere\" to play"));
    EXPECT_TRUE(Logged("names a missing state"));
    EXPECT_TRUE(Logged("neither a condition nor an exit time"));
    EXPECT_TRUE(Logged("\"Broken\" needs a positive length"));
    // A state with a bad length is reported but still added, with a length of 1 s in place of 0.
    // That is why 30 frames read as 0.5; a real zero would leave normalized time undefined.
    camera->Play("Broken");
    engine.Frames(30);
    EXPECT_NEAR(camera->GetCurrentState().normalizedTime, 0.5f, 1e-4f);  // taken as 1 s

    EXPECT_TRUE(camera->GetCurrentState(1).name.empty());
    EXPECT_TRUE(Logged("only layer 0"));

    auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    engine.Frame();
    EXPECT_TRUE(bare->GetCurrentState().name.empty());
    // An animator with no states reports an empty state name, but IsName must not match it even
    // when asked for an empty name.
    EXPECT_FALSE(bare->GetCurrentState().IsName(""));
}

// ---------------------------------------------------------------- legacy clip player

using AnimationClipTest = EngineTest;

// Covers the direction of play and what a clip leaves behind. Play starts from the time the clip
// already has, so the caller picks the starting point, and a clip that ends goes back to 0
// whichever way it ran.
TEST_F(AnimationClipTest, ClipPlaysForwardsThenBackwardsFromItsEnd) {
    LiveScene();
    auto* player = GameObject::Create("Robot")->AddComponent<Animation>();
    AnimationState& clip = player->AddClip("RobotIntocar", 1.0f);
    EXPECT_EQ(player->State("RobotIntocar"), &clip);
    EXPECT_EQ(player->State("missing"), nullptr);

    clip.speed = 1.0f;
    ASSERT_TRUE(player->Play("RobotIntocar"));
    engine.Frames(30);
    EXPECT_TRUE(player->IsPlaying("RobotIntocar"));
    EXPECT_NEAR(clip.time, 0.5f, 1e-4f);
    engine.Frames(30);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(clip.time, 0.0f);

    clip.speed = -1.0f;
    // The forward run left the clip at 0, so a backward run has to be placed at the end first. 15
    // frames then bring it to 0.75, and 59 leave one frame to go.
    clip.time = clip.Length();
    player->Play("RobotIntocar");
    engine.Frames(15);
    EXPECT_NEAR(clip.NormalizedTime(), 0.75f, 1e-4f);
    engine.Frames(44);
    EXPECT_TRUE(player->IsPlaying("RobotIntocar"));
    engine.Frame();
    EXPECT_FALSE(player->IsPlaying("RobotIntocar"));
    EXPECT_EQ(clip.time, 0.0f);

    // Backwards from 0 has nowhere to go: over at the first step.
    player->Play("RobotIntocar");
    engine.Frame();
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(AnimationClipTest, OneClipAtATimeOnScaledTime) {
    LiveScene();
    auto* player = GameObject::Create("Menu")->AddComponent<Animation>();
    AnimationState& spin = player->AddClip("spin", 1.0f, WrapMode::Loop);
    // The reference to "spin" is used after this second AddClip, so adding a clip must not move
    // the states already handed out.
    AnimationState& wave = player->AddClip("wave", 2.0f);
    player->Play("spin");
    engine.Frames(90);
    EXPECT_NEAR(spin.time, 0.5f, 1e-4f);  // looped once

    engine.time.SetTimeScale(0.0f);
    engine.Frames(30);
    EXPECT_NEAR(spin.time, 0.5f, 1e-4f);
    engine.time.SetTimeScale(1.0f);

    // Starting a clip stops the one that is playing and rewinds it, so no two clips overlap. An
    // unknown name, tried below, returns false and leaves the current clip running.
    EXPECT_TRUE(player->Play("wave"));
    EXPECT_FALSE(player->IsPlaying("spin"));
    EXPECT_EQ(spin.time, 0.0f);
    engine.Frames(30);
    EXPECT_NEAR(wave.NormalizedTime(), 0.25f, 1e-4f);

    EXPECT_FALSE(player->Play("dance"));
    EXPECT_TRUE(player->IsPlaying("wave"));
    EXPECT_TRUE(Logged("has no clip \"dance\""));
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(wave.time, 0.0f);
}

// ---------------------------------------------------------------- particles

using ParticleTest = EngineTest;

// A rate seldom gives whole particles per frame: at 10 a second each frame is owed one sixth. The
// remainder must carry over, or the count would stay at 0; 30 frames then give 5, while 3 a second
// for 10 frames is only half a particle and gives 0.
TEST_F(ParticleTest, EmissionRateOverTimeCarriesFractions) {
    LiveScene();
    struct Case {
        float rate;
        int frames;
        long long emitted;
    };
    for (const Case c : {Case{10.0f, 60, 10}, Case{10.0f, 30, 5}, Case{3.0f, 60, 3},
                         Case{3.0f, 10, 0}, Case{90.0f, 1, 1}, Case{-5.0f, 60, 0},
                         Case{std::numeric_limits<float>::quiet_NaN(), 60, 0}}) {
        SCOPED_TRACE("rate " + std::to_string(c.rate) + " for " + std::to_string(c.frames));
        auto* fire = GameObject::Create("fireparticle")->AddComponent<ParticleSystem>();
        fire->emissionRate = c.rate;
        EXPECT_TRUE(fire->IsPlaying());  // plays on awake
        engine.Frames(c.frames);
        EXPECT_EQ(fire->EmittedCount(), c.emitted);
        Destroy(&fire->GetGameObject());
    }
}

TEST_F(ParticleTest, EmitBurstsAndWhatStopsEmission) {
    LiveScene();
    auto* block = GameObject::Create("blockParticles")->AddComponent<ParticleSystem>();
    block->emissionRate = 60.0f;
    // The system plays on awake, so it is stopped before anything is counted. Emit still works
    // while stopped, and a negative count adds nothing, which leaves exactly the 60 of the burst.
    block->Stop();
    block->Emit(mathf::RoundToInt(block->emissionRate));
    block->Emit(-3);
    EXPECT_EQ(block->EmittedCount(), 60);
    engine.Frames(30);
    EXPECT_EQ(block->EmittedCount(), 60);  // stopped: bursts only

    block->Play();
    engine.Frames(30);
    EXPECT_EQ(block->EmittedCount(), 90);

    engine.time.SetTimeScale(0.0f);
    engine.Frames(30);
    EXPECT_EQ(block->EmittedCount(), 90);
    // With the time scale still at 0, only this switch lets emission go on: 30 frames at 60 a
    // second add 30, from 90 to 120.
    block->useUnscaledTime = true;
    engine.Frames(30);
    EXPECT_EQ(block->EmittedCount(), 120);

    block->GetGameObject().SetActive(false);
    EXPECT_FALSE(block->IsPlaying());
    // On an inactive object both Emit and Play are refused with a log line. The count made so far
    // is kept, not cleared.
    block->Emit(10);
    block->Play();
    EXPECT_EQ(block->EmittedCount(), 120);
    EXPECT_TRUE(Logged("ParticleSystem on /blockParticles is not active and enabled"));

    // Switched on again, it plays on awake as a loading screen's effect does.
    block->GetGameObject().SetActive(true);
    EXPECT_TRUE(block->IsPlaying());
    block->playOnAwake = false;
    block->look = ParticleLook::Sparks;
    // A copy takes the settings but not the running state. Play on awake is turned off first,
    // since otherwise the twin would start by itself and hide whether "playing" had been copied.
    GameObject* copy = Instantiate(block->GetGameObject());
    auto* twin = copy->GetComponent<ParticleSystem>();
    EXPECT_FALSE(twin->IsPlaying());
    EXPECT_EQ(twin->EmittedCount(), 0);
    EXPECT_EQ(twin->emissionRate, 60.0f);
    EXPECT_EQ(twin->look, ParticleLook::Sparks);
}

}  // namespace
}  // namespace platform::test
