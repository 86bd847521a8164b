// Delayed calls, step routines and the game clock: when each runs, what freezes them and what
// ends them.

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "platform/test_fixture.h"

namespace platform::test {
namespace {

using EngineInvokeTest = EngineTest;
using EngineRoutineTest = EngineTest;
using EngineTimeTest = EngineTest;

// Notes "<what>@<frame>" for each call and routine step.
class Walker : public Script<Walker> {
public:
    static constexpr std::string_view kTypeName = "Walker";
    // These names are what Invoke, StartCoroutine and StopCoroutine look up. Sleeps and AwaitsLoad
    // are not listed, so the tests start them by value.
    static void DeclareOperations(OperationTable& t) {
        t.Add("Ping", &Walker::Ping);
        t.Add("Pong", &Walker::Pong);
        t.Add("Hit", &Walker::Hit);
        t.Add("Ticks", &Walker::Ticks);
        t.Add("StopsItself", &Walker::StopsItself);
    }

    void Ping() { NoteAtFrame("Ping"); }
    void Pong() { NoteAtFrame("Pong"); }
    // Does nothing; it is here for its int parameter, which makes it an operation that Invoke has
    // to refuse.
    void Hit(int) {}

    // Never returns by itself, so it ticks until something stops it. The label is taken by value:
    // the routine keeps its own copy across waits, where a reference to a caller's temporary would
    // dangle.
    Routine Ticks(std::string label) {
        for (;;) {
            NoteAtFrame(label);
            co_await NextFrame{};
        }
    }
    // "begin" is noted before the first wait and so falls inside StartCoroutine itself; "end"
    // tells which frame the wait ran out in.
    Routine Sleeps(float seconds, bool realtime) {
        NoteAtFrame("begin");
        if (realtime) {
            co_await WaitForSecondsRealtime{seconds};
        } else {
            co_await WaitForSeconds{seconds};
        }
        NoteAtFrame("end");
    }
    /// 0 stops by name, 1 by reference, 2 stops all.
    Routine StopsItself(int how) {
        NoteAtFrame("a");
        co_await NextFrame{};
        if (how == 0) StopCoroutine("StopsItself");
        // The test fills mine from what StartCoroutine returns, which is after "a" has run. It can
        // therefore be used only past the first wait.
        if (how == 1) StopCoroutine(mine);
        if (how == 2) StopAllCoroutines();
        NoteAtFrame("b");  // a stopped routine still runs on to its next wait
        co_await NextFrame{};
        NoteAtFrame("c");
    }
    Routine AwaitsLoad(std::string scene) {
        // The routine holds its own share of the operation, so it can still ask IsDone after it
        // has been resumed.
        std::shared_ptr<AsyncOperation> load = Scenes().LoadSceneAsync(scene);
        co_await load;
        NoteAtFrame(load->IsDone() ? "loaded" : "resumed early");
    }

    RoutineRef mine;
};

Walker* MakeWalker(const char* name = "W", GameObject* parent = nullptr) {
    return GameObject::Create(name, parent)->AddComponent<Walker>();
}

// ---------------------------------------------------------------- delayed calls

TEST(EngineInvokeTimingTest, RunsOnceTheDelayHasPassedInScaledTime) {
    struct Case {
        float timeScale;
        float delay;
        Events expected;  // over four seconds of frames
    };
    // The delay counts game seconds: at scale 2 a frame of 1/60 s adds 1/30 s, so 0.5 s takes 15
    // frames. At scale 0 it never passes. Zero and negative delays run in the first frame, not
    // inside Invoke.
    const Case cases[] = {
        {1.0f, 0.5f, {"Ping@30"}},
        {2.0f, 0.5f, {"Ping@15"}},
        {0.5f, 0.5f, {"Ping@60"}},
        {0.0f, 0.5f, {}},
        {1.0f, 0.0f, {"Ping@1"}},
        {1.0f, -3.0f, {"Ping@1"}},
        // Six frames of 1/60 s are 0.1 s, although 0.1f itself is a hair above a tenth.
        {1.0f, 0.1f, {"Ping@6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.timeScale) + ", delay " + std::to_string(c.delay));
        // A new engine for each case starts the frame count at 0, so the numbers in the table are
        // both frame numbers and counts of frames.
        Engine engine;
        engine.scenes.CreateEmptyScene("Test");
        engine.time.SetTimeScale(c.timeScale);
        MakeWalker()->Invoke("Ping", c.delay);
        // Running on for 240 frames also shows that the call does not come a second time.
        EXPECT_EQ(FramesNoting(engine, 240), c.expected);
    }
}

TEST_F(EngineInvokeTest, RepeatsUntilCancelledAndAnswersIsInvoking) {
    LiveScene();
    Walker* w = MakeWalker();
    // The first call comes after 0.25 s, in frame 15, and then one every 0.5 s, or 30 frames: 45,
    // 75 and so on. A run of 50 frames sees two of them.
    w->InvokeRepeating("Ping", 0.25f, 0.5f);
    w->Invoke("Pong", 1.0f);
    EXPECT_TRUE(w->IsInvoking("Ping"));
    EXPECT_TRUE(w->IsInvoking("Pong"));
    EXPECT_FALSE(w->IsInvoking("Hit"));

    EXPECT_EQ(FramesNoting(engine, 50), (Events{"Ping@15", "Ping@45"}));
    w->CancelInvoke("Ping");
    EXPECT_FALSE(w->IsInvoking("Ping"));
    EXPECT_TRUE(w->IsInvoking());
    // This run covers frames 51 to 110, where Ping would have come at 75 and 105 had it not been
    // cancelled. Pong keeps its own time of 1 s from the start.
    EXPECT_EQ(FramesNoting(engine, 60), (Events{"Pong@60"}));
    EXPECT_FALSE(w->IsInvoking());  // a one-shot call is over once it ran

    w->Invoke("Ping", 0.5f);
    w->InvokeRepeating("Pong", 0.5f, 0.5f);
    // Without a name it drops every waiting call, the single and the repeating one alike.
    w->CancelInvoke();
    EXPECT_FALSE(w->IsInvoking());
    EXPECT_TRUE(FramesNoting(engine, 60).empty());
}

TEST_F(EngineInvokeTest, OutlivesDeactivationButNotDestruction) {
    LiveScene();
    Walker* hidden = MakeWalker("Hidden");
    Walker* doomed = MakeWalker("Doomed");
    Walker* stripped = MakeWalker("Stripped");
    hidden->Invoke("Ping", 0.5f);
    doomed->Invoke("Pong", 0.5f);
    stripped->InvokeRepeating("Pong", 0.5f, 0.5f);
    hidden->GetGameObject().SetActive(false);
    Destroy(&doomed->GetGameObject());
    // Destroys the component alone and leaves its object in the scene, which is enough to end the
    // calls. Of the three walkers only the hidden one still pings.
    Destroy(stripped);
    EXPECT_EQ(FramesNoting(engine, 120), (Events{"Ping@30"}));
}

TEST_F(EngineInvokeTest, RefusesOperationsItCannotCall) {
    LiveScene();
    Walker* w = MakeWalker();
    for (const char* name : {"Nope", "Hit", "Ticks"}) {  // unknown, takes an int, a routine
        SCOPED_TRACE(name);
        engine.log.Clear();
        w->Invoke(name, 0.0f);
        EXPECT_TRUE(Logged(std::string("Trying to Invoke method: Walker.") + name))
            << (engine.log.Lines().empty() ? "" : engine.log.Lines().back().text);
        EXPECT_EQ(engine.log.ErrorCount(), 1u);
        // The refusal comes at once and leaves nothing waiting, so there is one error for each bad
        // call and not another when the delay runs out.
        EXPECT_FALSE(w->IsInvoking(name));
    }
}

// ---------------------------------------------------------------- step routines

TEST(EngineRoutineTimingTest, WaitsCountScaledOrRealSeconds) {
    struct Case {
        bool realtime;
        float timeScale;
        float seconds;
        Events expected;  // over four seconds of frames, after "begin@0"
    };
    // The scale changes only the waits in game seconds. A real-time wait of 0.5 s takes 30 frames
    // at scale 0 and at scale 2 alike.
    const Case cases[] = {
        {false, 1.0f, 0.5f, {"end@30"}},
        {false, 2.0f, 0.5f, {"end@15"}},
        {false, 0.0f, 0.5f, {}},
        {true, 0.0f, 0.5f, {"end@30"}},
        {true, 2.0f, 0.5f, {"end@30"}},
        {false, 1.0f, 0.0f, {"end@1"}},  // never twice in the frame it waited in
        {true, 1.0f, 0.1f, {"end@6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.realtime ? "realtime" : "scaled") + ", scale " +
                     std::to_string(c.timeScale) + ", " + std::to_string(c.seconds) + " s");
        Engine engine;
        engine.scenes.CreateEmptyScene("Test");
        engine.time.SetTimeScale(c.timeScale);
        Walker* w = MakeWalker();
        // Calling Sleeps only makes the routine. StartCoroutine runs it up to its first wait,
        // which is why "begin" is noted at frame 0, before any frame has run.
        w->StartCoroutine(w->Sleeps(c.seconds, c.realtime));
        EXPECT_EQ(TakeEvents(), (Events{"begin@0"}));
        EXPECT_EQ(FramesNoting(engine, 240), c.expected);
    }
}

TEST_F(EngineRoutineTest, PauseFreezesScaledWaitsWhereTheyStand) {
    LiveScene();
    Walker* w = MakeWalker();
    engine.Frames(15);  // a quarter second in
    w->StartCoroutine(w->Sleeps(0.5f, false));
    w->Invoke("Ping", 0.5f);
    engine.time.SetTimeScale(0.0f);
    EXPECT_EQ(FramesNoting(engine, 120), Events{});
    engine.time.SetTimeScale(1.0f);
    // Frames go on being counted while time stands still: 15 before the start, 120 frozen, then
    // the 30 that make up 0.5 s give 165. Within that frame the delayed call runs ahead of the
    // routine.
    EXPECT_EQ(FramesNoting(engine, 40), (Events{"Ping@165", "end@165"}));
}

TEST_F(EngineRoutineTest, NextFrameResumesInTheFollowingFramesPassOnly) {
    LiveScene();
    Walker* w = MakeWalker();
    w->StartCoroutine("Ticks", std::string("a"));
    EXPECT_EQ(TakeEvents(), (Events{"a@0"}));
    engine.Frame();
    // One started during Update must not be stepped again by the routine pass of the same frame.
    bool started = false;
    // The hook runs in every frame, so the flag keeps it from starting another routine each time.
    engine.AddFrameHook(FrameStage::Input, [&] {
        if (started) return;
        started = true;
        w->StartCoroutine(w->Ticks("b"));
    });
    // In frame 2 the hook's start notes "b" before the routine pass steps "a", and that pass
    // leaves "b" alone. From frame 3 on both step in the order they were started.
    EXPECT_EQ(FramesNoting(engine, 2), (Events{"b@2", "a@2", "a@3", "b@3"}));
}

TEST_F(EngineRoutineTest, StopByNameReferenceOrAll) {
    LiveScene();
    Walker* w = MakeWalker();
    w->StartCoroutine("Ticks", std::string("a"));
    w->StartCoroutine("Ticks", std::string("b"));
    // Runs the same function as the two before it, but started by value it has no name to be
    // stopped by. The reference returned here is the way to stop it alone.
    const RoutineRef unnamed = w->StartCoroutine(w->Ticks("c"));
    w->StartCoroutine(w->Ticks("d"));
    EXPECT_TRUE(unnamed);
    TakeEvents();

    w->StopCoroutine("Ticks");  // both started under that name; the ones started by value stay
    EXPECT_EQ(FramesNoting(engine, 1), (Events{"c@1", "d@1"}));
    w->StopCoroutine(unnamed);
    EXPECT_EQ(FramesNoting(engine, 1), (Events{"d@2"}));
    w->StartCoroutine("Ticks", std::string("e"));
    w->StopAllCoroutines();
    EXPECT_TRUE(FramesNoting(engine, 2).empty());
}

TEST_F(EngineRoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
    for (int how : {0, 1, 2}) {
        SCOPED_TRACE(how);
        LiveScene();
        Walker* w = MakeWalker();
        TakeEvents();
        // All three rounds share one engine and its frame count keeps rising, so the expected
        // notes are built from the present frame and not from 0.
        const std::string f = std::to_string(engine.time.frameCount);
        const std::string next = std::to_string(engine.time.frameCount + 1);
        w->mine = w->StartCoroutine("StopsItself", how);
        EXPECT_EQ(TakeEvents(), (Events{"a@" + f}));
        // "b" still appears because stopping takes effect at the next wait, whichever way it was
        // asked for; "c" would mean that the routine was resumed after it.
        EXPECT_EQ(FramesNoting(engine, 4), (Events{"b@" + next}));
    }
}

TEST_F(EngineRoutineTest, EndsWithItsObjectAndStaysEnded) {
    struct Case {
        const char* what;
        void (*end)(Walker&);
        void (*after)(Walker&);  // what would bring the object back
        int lastTick;            // the frame of the last tick, counted from the end
    };
    const Case cases[] = {
        {"deactivated", [](Walker& w) { w.GetGameObject().SetActive(false); },
         [](Walker& w) { w.GetGameObject().SetActive(true); }, 0},
        {"parent deactivated", [](Walker& w) { w.GetGameObject().Parent()->SetActive(false); },
         [](Walker& w) { w.GetGameObject().Parent()->SetActive(true); }, 0},
        // Destruction waits for the end of the frame, so the routine steps once more.
        {"destroyed", [](Walker& w) { Destroy(&w.GetGameObject()); }, nullptr, 1},
        {"parent destroyed", [](Walker& w) { Destroy(w.GetGameObject().Parent()); }, nullptr, 1},
        {"component destroyed", [](Walker& w) { Destroy(&w); }, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LiveScene();
        Walker* w = MakeWalker("W", GameObject::Create("Parent"));
        w->StartCoroutine("Ticks", std::string("t"));
        engine.Frame();
        TakeEvents();
        const long long f = engine.time.frameCount;
        c.end(*w);
        // A lastTick of 0 leaves the list empty, for a routine that ended at once; 1 expects a
        // single tick in the frame after f.
        Events expected;
        for (int i = 1; i <= c.lastTick; ++i) expected.push_back("t@" + std::to_string(f + i));
        EXPECT_EQ(FramesNoting(engine, 2), expected);
        // The destroyed cases have no such step, and so w is not touched again once its object may
        // be gone.
        if (c.after) {
            c.after(*w);
            // Switching the object back on does not revive the routine; it would have to be
            // started anew.
            EXPECT_TRUE(FramesNoting(engine, 2).empty());
        }
    }
}

TEST_F(EngineRoutineTest, StartOnAnInactiveObjectIsRefused) {
    LiveScene();
    Walker* w = MakeWalker("Sleeper");
    w->GetGameObject().SetActive(false);
    // Both ways of starting give back an empty reference and log one error each. The second hands
    // over a routine that already exists but has not run, and it is dropped without reaching its
    // first note.
    EXPECT_FALSE(w->StartCoroutine("Ticks", std::string("by name")));
    EXPECT_FALSE(w->StartCoroutine(w->Ticks("by value")));
    EXPECT_TRUE(Logged("couldn't be started because the game object \"Sleeper\" is inactive"));
    EXPECT_EQ(engine.log.ErrorCount(), 2u);
    w->GetGameObject().SetActive(true);
    EXPECT_TRUE(FramesNoting(engine, 2).empty());  // neither body ever ran
}

TEST_F(EngineRoutineTest, StartByNameRefusesWhatIsNotARoutineOfThatShape) {
    LiveScene();
    Walker* w = MakeWalker();
    struct Case {
        const char* name;
        Arg arg;
        const char* logPart;
    };
    // Ping is a declared operation but a plain method, so it gets the same answer as an unknown
    // name. Ticks is found and then refused because its argument is an int where it takes a
    // string.
    const Case cases[] = {
        {"Nope", {}, "has no step routine of that name"},
        {"Ping", {}, "has no step routine of that name"},
        {"Ticks", 3, "takes string, not int"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.log.Clear();
        EXPECT_FALSE(w->StartCoroutine(c.name, c.arg));
        EXPECT_TRUE(Logged(c.logPart));
    }
    EXPECT_TRUE(FramesNoting(engine, 1).empty());
}

class EngineLoadRoutineTest : public EngineTest {
protected:
    // Applying the switch by hand puts Old in place without running a frame, so the frame numbers
    // in these tests still count from 0.
    void SetUp() override {
        engine.scenes.SetBuildList({{"Old", [](Scene&) {}}, {"New", [](Scene&) {}}});
        engine.scenes.LoadScene("Old");
        engine.scenes.ApplyPendingSwitch();
    }
};

TEST_F(EngineLoadRoutineTest, AwaitingALoadResumesTheFrameAfterItIsDone) {
    GameObject* keeper = GameObject::Create("Keeper");
    // A routine lives as long as its object. Without this the walker would go with Old when the
    // switch comes and nothing would be left to resume, as the next test shows.
    DontDestroyOnLoad(keeper);
    Walker* w = keeper->AddComponent<Walker>();
    w->StartCoroutine(w->AwaitsLoad("New"));
    // kAsyncLoadFrames frames later the new scene is active; the routine pass of that frame
    // has already run.
    EXPECT_TRUE(FramesNoting(engine, SceneManager::kAsyncLoadFrames).empty());
    EXPECT_EQ(engine.scenes.ActiveScene().Name(), "New");
    EXPECT_EQ(FramesNoting(engine, 2),
              (Events{"loaded@" + std::to_string(SceneManager::kAsyncLoadFrames + 1)}));
}

TEST_F(EngineLoadRoutineTest, AwaitingALoadEndsWithTheOldScene) {
    Walker* w = MakeWalker();
    w->StartCoroutine(w->AwaitsLoad("New"));
    // Three frames more than the load takes, so a resume in the frame after it would have been
    // seen. Neither "loaded" nor "resumed early" may appear.
    EXPECT_TRUE(FramesNoting(engine, SceneManager::kAsyncLoadFrames + 3).empty());
    EXPECT_EQ(engine.scenes.ActiveScene().Name(), "New");
}

// ---------------------------------------------------------------- time

class Stepper : public Script<Stepper> {
public:
    static constexpr std::string_view kTypeName = "Stepper";
    // Inside a fixed step the clock must say so and report the fixed step as its delta. Misses are
    // counted here and checked by the test once the frames have run.
    void FixedUpdate() override {
        ++steps;
        if (!GameTime().inFixedTimeStep || GameTime().deltaTime != GameTime().FixedDeltaTime()) {
            ++badClock;
        }
    }
    int steps = 0;
    int badClock = 0;
};

TEST(EngineFixedStepTest, RunsOncePerFixedStepOfScaledTime) {
    struct Case {
        float timeScale;
        int frames;
        int steps;
    };
    // Steps are 0.02 s of game time, and what is left over carries on to later frames. One frame
    // of 1/60 s is too short for a step; three make 0.05 s, which is two steps and 0.01 s over.
    // Sixty at half speed make 0.5 s, or 25 steps.
    const Case cases[] = {
        {1.0f, 1, 0}, {1.0f, 3, 2}, {1.0f, 60, 50}, {0.5f, 60, 25}, {2.0f, 60, 100}, {0.0f, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.timeScale) + ", " + std::to_string(c.frames) +
                     " frames");
        Engine engine;
        engine.scenes.CreateEmptyScene("Test");
        engine.time.SetTimeScale(c.timeScale);
        Stepper* s = GameObject::Create("Body")->AddComponent<Stepper>();
        engine.Frames(c.frames);
        EXPECT_EQ(s->steps, c.steps);
        EXPECT_EQ(s->badClock, 0);
        // Outside the steps the flag must be off again, or later code in the frame would take
        // itself for part of one.
        EXPECT_FALSE(engine.time.inFixedTimeStep);
    }
}

TEST_F(EngineTimeTest, LongFrameIsClampedForGameTimeOnly) {
    LiveScene();
    Stepper* s = GameObject::Create("Body")->AddComponent<Stepper>();
    engine.Frame(5.0);
    // Kept as a float because the game clock is compared with it below: the float nearest to a
    // third differs from the double 1.0 / 3.0 by more than that comparison allows.
    const float third = 1.0f / 3.0f;
    EXPECT_FLOAT_EQ(engine.time.deltaTime, third);
    EXPECT_DOUBLE_EQ(engine.time.time, third);
    EXPECT_FLOAT_EQ(engine.time.unscaledDeltaTime, 5.0f);
    EXPECT_DOUBLE_EQ(engine.time.realtimeSinceStartup, 5.0);
    // 0.333 / 0.02 is 16.7, so 16 whole steps run and the rest waits. Without the clamp the 5 s
    // would have asked for 250 in one frame.
    EXPECT_EQ(s->steps, 16);  // a third of a second of 0.02 s steps
}

TEST_F(EngineTimeTest, RefusesATimeScaleBelowZeroOrNotFinite) {
    // Differs from the normal scale of 1, so the loop can tell a refused value that left the scale
    // alone from one that reset it.
    engine.time.SetTimeScale(1.5f);
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(bad);
        engine.log.Clear();
        engine.time.SetTimeScale(bad);
        EXPECT_EQ(engine.time.TimeScale(), 1.5f);
        EXPECT_EQ(engine.log.ErrorCount(), 1u);
        EXPECT_TRUE(Logged("Time scale"));
    }
    // Zero is the lowest scale accepted; it is how the game is frozen.
    engine.time.SetTimeScale(0.0f);
    EXPECT_EQ(engine.time.TimeScale(), 0.0f);
}

// Paused is the scale a script set, not this frame's delta: the two part in the frame a pause
// starts or ends, and in a frame of no real time.
TEST_F(EngineTimeTest, PausedIsTheScaleScriptsSetNotTheFramesDelta) {
    LiveScene();
    Time& time = engine.time;
    engine.Frame();
    EXPECT_FALSE(time.Paused());

    time.SetTimeScale(0.0f);  // as the pause button does mid-frame
    EXPECT_TRUE(time.Paused());
    // The new scale goes into the delta when the next frame starts, so the rest of this frame
    // still sees time moving although the game is already paused.
    EXPECT_GT(time.deltaTime, 0.0f);
    time.SetTimeScale(-1.0f);  // refused: still paused
    EXPECT_TRUE(time.Paused());
    engine.Frame();
    EXPECT_TRUE(time.Paused());
    EXPECT_EQ(time.deltaTime, 0.0f);

    time.SetTimeScale(1e-3f);  // slow motion, however slow, runs
    EXPECT_FALSE(time.Paused());
    // The same lag the other way round: the game runs again, but the delta is still the one of the
    // frozen frame.
    EXPECT_EQ(time.deltaTime, 0.0f);
    // A frame of no real time has a zero delta at whatever scale, so a delta of 0 cannot stand for
    // "paused".
    engine.Frame(0.0);
    EXPECT_FALSE(time.Paused());
    EXPECT_EQ(time.deltaTime, 0.0f);
    engine.Frame();
    // An ordinary frame at this scale adds about 0.0000167 s, which is tiny but must not be
    // rounded down to nothing.
    EXPECT_GT(time.deltaTime, 0.0f);
}

}  // namespace
}  // namespace platform::test
