// The order in which scripts hear about their lives, the frame order, and what a handle says
// about an object around its destruction.

#include <string>
#include <vector>

#include "platform/test_fixture.h"

namespace platform::test {
namespace {

using EngineLifecycleTest = EngineTest;
using EngineHandleTest = EngineTest;

TEST_F(EngineLifecycleTest, SceneWakesAfterItsBuilderParentsFirstAndStartsNextFrame) {
    Load([](Scene&) {
        GameObject* root = GameObject::Create("Root");
        root->AddComponent<Probe>();
        GameObject::Create("Child", root)->AddComponent<Probe>();
        // Awake runs for a disabled component too; OnEnable and Start do not.
        GameObject::Create("Sleeper")->AddComponent<Probe>()->SetEnabled(false);
        GameObject::Create("Other")->AddComponent<Probe>();
        Note("built");
    });
    // "built" comes first because waking waits for the builder to return. Each object then gets
    // Awake and OnEnable together before the next one wakes; there is no separate pass for each
    // call.
    EXPECT_EQ(TakeEvents(), (Events{"built", "/Root.Awake", "/Root.OnEnable", "/Root/Child.Awake",
                                    "/Root/Child.OnEnable", "/Sleeper.Awake", "/Other.Awake",
                                    "/Other.OnEnable"}));

    engine.Frame();
    // Every pending Start runs before the first Update, so a script can rely in Update on what the
    // others set up in Start.
    EXPECT_EQ(TakeEvents(), (Events{"/Root.Start", "/Root/Child.Start", "/Other.Start",
                                    "/Root.Update", "/Root/Child.Update", "/Other.Update"}));
    engine.Frame();
    EXPECT_EQ(TakeEvents(), (Events{"/Root.Update", "/Root/Child.Update", "/Other.Update"}));
}

TEST_F(EngineLifecycleTest, ObjectSwitchedOnLaterWakesThenAndOnlyOnce) {
    GameObject* door = nullptr;
    GameObject* bolt = nullptr;
    Load([&](Scene&) {
        door = GameObject::Create("Door");
        door->AddComponent<Probe>();
        GameObject::Create("Hinge", door)->AddComponent<Probe>();
        bolt = GameObject::Create("Bolt", door);
        bolt->AddComponent<Probe>();
        // The bolt is switched off itself as well as through the door, so turning the door on
        // later must not be enough to wake it.
        bolt->SetActive(false);
        door->SetActive(false);
    });
    EXPECT_TRUE(FramesNoting(engine, 2).empty());

    door->SetActive(true);  // the bolt stays off: it is inactive itself
    EXPECT_EQ(TakeEvents(), (Events{"/Door.Awake", "/Door.OnEnable", "/Door/Hinge.Awake",
                                    "/Door/Hinge.OnEnable"}));
    // The hinge was never switched off itself, so it wakes and starts along with the door.
    EXPECT_EQ(FramesNoting(engine, 1), (Events{"/Door.Start", "/Door/Hinge.Start", "/Door.Update",
                                               "/Door/Hinge.Update"}));

    door->SetActive(false);
    EXPECT_EQ(TakeEvents(), (Events{"/Door.OnDisable", "/Door/Hinge.OnDisable"}));
    EXPECT_TRUE(FramesNoting(engine, 1).empty());

    bolt->SetActive(true);  // still under an inactive parent: nothing wakes
    EXPECT_TRUE(TakeEvents().empty());
    door->SetActive(true);
    // Door and hinge have been awake before and get OnEnable only. The bolt is now active along
    // its whole path for the first time, so it gets Awake too.
    EXPECT_EQ(TakeEvents(), (Events{"/Door.OnEnable", "/Door/Hinge.OnEnable", "/Door/Bolt.Awake",
                                    "/Door/Bolt.OnEnable"}));
    // Only the bolt still owes a Start; the other two had theirs before they were switched off.
    EXPECT_EQ(FramesNoting(engine, 1), (Events{"/Door/Bolt.Start", "/Door.Update",
                                               "/Door/Hinge.Update", "/Door/Bolt.Update"}));
}

TEST_F(EngineLifecycleTest, CopiesOfAnInactiveTemplateEachLiveTheirOwnLife) {
    GameObject* enemy = nullptr;
    Load([&](Scene&) {
        enemy = GameObject::Create("Enemy");
        enemy->AddComponent<Probe>();
        GameObject::Create("Gun", enemy)->AddComponent<Probe>();
        enemy->SetActive(false);
    });

    // The copy takes over the template's inactive state, so it can be renamed and set up before
    // any of its scripts run.
    GameObject* a = Instantiate(*enemy);
    EXPECT_EQ(a->Name(), "Enemy(Clone)");
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_TRUE(TakeEvents().empty());
    // Renamed before it is switched on, so the notes carry the short path. Only the copied root
    // gets "(Clone)" in its name; the gun keeps its own.
    a->SetName("A");
    a->SetActive(true);
    EXPECT_EQ(TakeEvents(), (Events{"/A.Awake", "/A.OnEnable", "/A/Gun.Awake", "/A/Gun.OnEnable"}));

    // The notes of this frame are not taken until B has woken, which is why the next list holds
    // A's first frame followed by B's waking.
    engine.Frame();
    GameObject* b = Instantiate(*enemy);
    b->SetName("B");
    b->SetActive(true);
    EXPECT_EQ(TakeEvents(), (Events{"/A.Start", "/A/Gun.Start", "/A.Update", "/A/Gun.Update",
                                    "/B.Awake", "/B.OnEnable", "/B/Gun.Awake", "/B/Gun.OnEnable"}));
    // B's Start calls come before A's Update although A is older: starting is a pass of its own
    // over all new scripts.
    EXPECT_EQ(FramesNoting(engine, 1), (Events{"/B.Start", "/B/Gun.Start", "/A.Update",
                                               "/A/Gun.Update", "/B.Update", "/B/Gun.Update"}));

    // A copy of a running object is a new script: it is awake at once and starts again.
    GameObject* c = Instantiate(*a);
    // The copied object is active, so waking happens inside Instantiate, under the name it has at
    // that moment.
    EXPECT_EQ(TakeEvents(), (Events{"/A(Clone).Awake", "/A(Clone).OnEnable", "/A(Clone)/Gun.Awake",
                                    "/A(Clone)/Gun.OnEnable"}));
    EXPECT_EQ(FramesNoting(engine, 1),
              (Events{"/A(Clone).Start", "/A(Clone)/Gun.Start", "/A.Update", "/A/Gun.Update",
                      "/B.Update", "/B/Gun.Update", "/A(Clone).Update", "/A(Clone)/Gun.Update"}));
    EXPECT_TRUE(c->GetComponent<Probe>()->IsActiveAndEnabled());

    // The template itself never woke: none of the lists above names it.
    EXPECT_FALSE(enemy->GetComponent<Probe>()->IsActiveAndEnabled());
}

// Notes where it stands when it wakes.
class Placed : public Script<Placed> {
public:
    static constexpr std::string_view kTypeName = "Placed";
    void Awake() override {
        // Reads the world position at the moment of waking, so the note tells whether the pose was
        // set before Awake or after it. The casts drop fractions, so the test places its copy at
        // whole numbers.
        const Vec3 p = GetTransform().Position();
        Note("awake at " + std::to_string(static_cast<int>(p.x)) + "," +
             std::to_string(static_cast<int>(p.y)) + "," + std::to_string(static_cast<int>(p.z)));
    }
    void OnEnable() override { Note(GetGameObject().Name() + ".OnEnable"); }
    void OnDisable() override { Note(GetGameObject().Name() + ".OnDisable"); }
};

TEST_F(EngineLifecycleTest, PlacedCopyAlreadyStandsInPlaceWhenItWakes) {
    LiveScene();
    GameObject* crate = GameObject::Create("Crate");
    crate->AddComponent<Placed>();
    // The crate woke at its own place when the script was added; that note must not be mistaken
    // for the copy's.
    TakeEvents();

    // If the pose were applied after waking, the note would read "awake at 0,0,0", the crate's
    // position.
    GameObject* copy = Instantiate(*crate, Vec3{5, 0, 2}, Quat::Identity());
    // The template is neither switched off nor on around the copy.
    EXPECT_EQ(TakeEvents(), (Events{"awake at 5,0,2", "Crate(Clone).OnEnable"}));
    EXPECT_TRUE(crate->ActiveSelf());
    EXPECT_TRUE(copy->ActiveSelf());
}

TEST_F(EngineLifecycleTest, ComponentDisabledBeforeItsFirstFrameStartsWhenEnabledAgain) {
    LiveScene();
    // In a live scene the component wakes as it is added, so Awake and OnEnable are noted before
    // the next line can disable it.
    Probe* gate = GameObject::Create("Gate")->AddComponent<Probe>();
    gate->SetEnabled(false);
    EXPECT_EQ(TakeEvents(), (Events{"/Gate.Awake", "/Gate.OnEnable", "/Gate.OnDisable"}));
    // A disabled component gets neither Start nor Update, but its Start stays owed and is paid in
    // the first frame after it is enabled.
    EXPECT_TRUE(FramesNoting(engine, 2).empty());

    gate->SetEnabled(true);
    EXPECT_EQ(TakeEvents(), (Events{"/Gate.OnEnable"}));
    EXPECT_EQ(FramesNoting(engine, 1), (Events{"/Gate.Start", "/Gate.Update"}));

    // Both calls are made between frames, yet neither is swallowed: each change is reported at
    // once, not worked out at the next frame.
    gate->SetEnabled(false);
    gate->SetEnabled(true);
    EXPECT_EQ(TakeEvents(), (Events{"/Gate.OnDisable", "/Gate.OnEnable"}));
    EXPECT_EQ(FramesNoting(engine, 1), (Events{"/Gate.Update"}));  // Start only ever once
}

TEST_F(EngineLifecycleTest, ScriptMadeDuringUpdateWaitsForTheNextFrame) {
    LiveScene();
    Probe* spawner = GameObject::Create("Spawner")->AddComponent<Probe>();
    // Gets the spawner's own Start out of the way, so the frames below show only the effect of
    // spawning.
    engine.Frame();
    bool spawned = false;
    spawner->onUpdate = [&spawned](Probe&) {
        // onUpdate runs in each frame, so without this guard the second frame would spawn another
        // object and its notes would join the list.
        if (spawned) return;
        spawned = true;
        GameObject::Create("Spawned")->AddComponent<Probe>();
    };
    // The new script wakes in the middle of the Update pass but is not updated in it. FramesNoting
    // gives only the notes of its own frames: the spawner's earlier ones are absent.
    EXPECT_EQ(FramesNoting(engine, 1),
              (Events{"/Spawner.Update", "/Spawned.Awake", "/Spawned.OnEnable"}));
    EXPECT_EQ(FramesNoting(engine, 1),
              (Events{"/Spawned.Start", "/Spawner.Update", "/Spawned.Update"}));
}

// Notes each per-frame call while `noting` is on.
class FrameWatcher : public Script<FrameWatcher> {
public:
    static constexpr std::string_view kTypeName = "FrameWatcher";
    // Registers Ring under the name that Invoke is given in the test below.
    static void DeclareOperations(OperationTable& t) { t.Add("Ring", &FrameWatcher::Ring); }

    // Off at first, so the warm-up frame leaves no notes. OnDestroy ignores it and notes in any
    // case.
    bool noting = false;
    void FixedUpdate() override {
        if (noting) Note("FixedUpdate");
    }
    void Update() override {
        if (noting) Note("Update");
    }
    void LateUpdate() override {
        if (noting) Note("LateUpdate");
    }
    void OnDestroy() override { Note("Clock.OnDestroy"); }
    void Ring() { Note("delayed call"); }
    // Suspends once and notes on resuming, which marks where in a frame waiting routines go on.
    Routine Waits() {
        co_await NextFrame{};
        Note("step routine");
    }
};

class Latecomer : public Script<Latecomer> {
public:
    static constexpr std::string_view kTypeName = "Latecomer";
    // Noted apart from Update, to show that a script made before the Update stage gets both in the
    // same frame.
    void Start() override { Note("Latecomer.Start"); }
    void Update() override { Note("Latecomer.Update"); }
};

class Mortal : public Script<Mortal> {
public:
    static constexpr std::string_view kTypeName = "Mortal";
    // Uses the object's name, so the object must still be whole when OnDestroy is called.
    void OnDestroy() override { Note(GetGameObject().Name() + ".OnDestroy"); }
};

TEST_F(EngineLifecycleTest, OneFrameRunsItsPartsInTheDocumentedOrder) {
    FrameWatcher* clock = nullptr;
    GameObject* victim = nullptr;
    engine.scenes.SetBuildList({
        {"First",
         [&](Scene&) {
             clock = GameObject::Create("Clock")->AddComponent<FrameWatcher>();
             victim = GameObject::Create("Victim");
             victim->AddComponent<Mortal>();
         }},
        {"Second", [](Scene&) { Note("build Second"); }},
    });
    engine.scenes.LoadScene("First");
    // Loading only files a request; this carries it out at once, between frames. Inside the
    // watched frame the same kind of request waits until the frame's end.
    engine.scenes.ApplyPendingSwitch();
    engine.Frame();  // the clock starts; the second frame is the one under test

    bool noting = false;
    for (FrameStage stage : AllStages()) {
        // The stage is captured by value because the loop variable changes. The rest is by
        // reference, so setting `noting` later switches on all hooks together.
        engine.AddFrameHook(stage, [&, stage] {
            if (!noting) return;
            Note("hook " + std::string(StageName(stage)));
            // Acts at the Input stage only: the fixed step is already over, and the later stages
            // have yet to run, so each request can land at its own place.
            if (stage != FrameStage::Input) return;
            // What a tap handler may do: all of it lands at its own place in this frame.
            clock->Invoke("Ring", 0.0f);
            // The victim outlives the rest of the frame and goes after LateUpdate, before the
            // scene switch destroys the clock and builds Second.
            Destroy(victim);
            engine.scenes.LoadScene("Second");
            // Made ahead of the Update stage, so it starts and updates in this very frame, unlike
            // an object made during Update.
            GameObject::Create("Spawned")->AddComponent<Latecomer>();
        });
    }
    // Started before the watched frame, so its one wait ends at that frame's Routines stage, after
    // the delayed call.
    clock->StartCoroutine(clock->Waits());
    clock->noting = true;
    noting = true;

    // 2/60 s of game time: exactly one fixed step of 0.02 s is due in this frame.
    EXPECT_EQ(FramesNoting(engine, 1),
              (Events{"hook FrameStart", "FixedUpdate", "hook FixedUpdate", "hook PhysicsStep",
                      "hook Input", "hook TouchInput", "hook AdDelivery", "hook UiEvents",
                      "hook PhysicsSync", "Latecomer.Start", "Update", "Latecomer.Update",
                      "hook Update", "delayed call", "hook DelayedCalls", "step routine",
                      "hook Routines", "hook Tweens", "hook Navigation", "hook Animation",
                      "hook Particles", "hook Audio", "LateUpdate", "hook LateUpdate",
                      "Victim.OnDestroy", "Clock.OnDestroy", "build Second", "hook EndOfFrame",
                      "hook Render"}));
}

TEST_F(EngineHandleTest, DestroyedObjectAnswersUntilTheEndOfItsFrame) {
    LiveScene();
    GameObject* victim = GameObject::Create("Victim");
    Probe* probe = victim->AddComponent<Probe>();
    GameObject* child = GameObject::Create("Child", victim);
    child->AddComponent<Probe>();
    const Handle<GameObject> victimHandle = victim;
    // Held as the base type, to check that a handle notices the destruction whatever type it
    // points through.
    const Handle<Behaviour> probeHandle = probe;
    const Handle<GameObject> childHandle = child;
    const Handle<Probe> childProbe = child->GetComponent<Probe>();
    const Handle<Transform> childTransform = &child->GetTransform();
    // Lets both probes start now, so no Start call appears in the list for the watched frame.
    engine.Frame();

    // The script asks for the end of its own object while its Update is still running, so the
    // object cannot go at once.
    probe->onUpdate = [](Probe& self) { Destroy(&self.GetGameObject()); };
    std::vector<bool> lateInFrame;
    // Runs after the request in the same frame. It copies the handles' answers into plain bools,
    // since the handles themselves will be empty by the time the test looks.
    engine.AddFrameHook(FrameStage::LateUpdate, [&] {
        lateInFrame = {bool(victimHandle), bool(probeHandle), bool(childHandle), bool(childProbe),
                       bool(childTransform)};
    });
    // OnDestroy waits for the end of the frame; the child still updates after the parent
    // asked for its own destruction.
    EXPECT_EQ(FramesNoting(engine, 1),
              (Events{"/Victim.Update", "/Victim/Child.Update", "/Victim.OnDisable",
                      "/Victim/Child.OnDisable", "/Victim.OnDestroy", "/Victim/Child.OnDestroy"}));
    EXPECT_EQ(lateInFrame, (std::vector<bool>{true, true, true, true, true}));
    // Destroying the object takes its components, its child, and the child's components and
    // transform with it, so every handle must turn empty.
    EXPECT_FALSE(victimHandle);
    EXPECT_FALSE(probeHandle);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(childProbe);
    EXPECT_FALSE(childTransform);
    EXPECT_EQ(GameObject::Find("Victim"), nullptr);
}

TEST_F(EngineHandleTest, DestroyingAComponentLeavesItsObject) {
    LiveScene();
    GameObject* tank = GameObject::Create("Tank");
    Probe* probe = tank->AddComponent<Probe>();
    const Handle<Probe> probeHandle = probe;
    // Uses up Start, and the next line drops the notes so far.
    engine.Frame();
    TakeEvents();

    // Asked for between frames, so the component still gets one full Update and goes at the end of
    // that frame; its handle holds until then.
    Destroy(probe);
    EXPECT_TRUE(probeHandle);
    EXPECT_EQ(FramesNoting(engine, 1), (Events{"/Tank.Update", "/Tank.OnDisable", "/Tank.OnDestroy"}));
    EXPECT_FALSE(probeHandle);
    EXPECT_EQ(tank->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(GameObject::Find("Tank"), tank);
    // The tank lives on, but with its only probe gone nothing is left to note.
    EXPECT_TRUE(FramesNoting(engine, 1).empty());
}

TEST(EngineDelayedDestroyTest, WaitsForScaledSeconds) {
    struct Case {
        float timeScale;
        float delay;
        int frame;  // the frame at whose end the object goes; -1 for not within four seconds
    };
    // A frame is 1/60 s, so 0.5 scaled seconds take 30 frames at scale 1, 60 at 0.5 and 15 at 2.
    // At scale 0 the delay never runs down, and a delay of 0 ends with the first frame.
    const Case cases[] = {
        {1.0f, 0.5f, 30},
        {0.5f, 0.5f, 60},
        {2.0f, 0.5f, 15},
        {0.0f, 0.5f, -1},
        {1.0f, 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.timeScale) + ", delay " + std::to_string(c.delay));
        // A new engine for each case, so neither the time scale nor the time passed carries over.
        Engine engine;
        engine.scenes.CreateEmptyScene("Test");
        engine.time.SetTimeScale(c.timeScale);
        const Handle<GameObject> mine = GameObject::Create("Mine");
        Destroy(mine.Get(), c.delay);
        int gone = -1;
        // 240 frames are the four seconds allowed. The loop stops at the first frame that leaves
        // the handle empty, and -1 remains if none does.
        for (int frame = 1; frame <= 240 && gone < 0; ++frame) {
            engine.Frame();
            if (!mine) gone = frame;
        }
        EXPECT_EQ(gone, c.frame);
    }
}

// Points at parts of its own object and at something outside it.
class Turret : public Script<Turret> {
public:
    static constexpr std::string_view kTypeName = "Turret";
    Handle<GameObject> barrel;
    Handle<Transform> barrelTransform;
    Handle<Probe> barrelProbe;
    // Points at the very component that holds it, so a plain copy of the value would leave the new
    // turret pointing at the old one.
    Handle<Turret> self;
    // Points outside the copied objects, so there is no counterpart to move it to and the copy
    // must keep the same target.
    Handle<GameObject> target;
};

TEST_F(EngineHandleTest, CopyPointsAtItsOwnPartsAndSharesOutsideTargets) {
    GameObject* tank = nullptr;
    GameObject* base = nullptr;
    Load([&](Scene&) {
        base = GameObject::Create("Base");
        GameObject* templates = GameObject::Create("Templates");
        // Keeps the tank asleep through its parent while it stays active itself.
        templates->SetActive(false);
        tank = GameObject::Create("Tank", templates);
        GameObject* barrel = GameObject::Create("Barrel", tank);
        barrel->AddComponent<Probe>();
        Turret* turret = tank->AddComponent<Turret>();
        // The handles are set once the barrel and its probe exist; they cover an object, a
        // transform, a component, the turret itself and an outsider.
        turret->barrel = barrel;
        turret->barrelTransform = &barrel->GetTransform();
        turret->barrelProbe = barrel->GetComponent<Probe>();
        turret->self = turret;
        turret->target = base;
    });

    GameObject* copy = Instantiate(*tank);
    GameObject* copyBarrel = copy->FindChild("Barrel");
    // The checks below dereference the barrel, so the test has to stop here if the child was not
    // copied.
    ASSERT_NE(copyBarrel, nullptr);
    const Turret& turret = *copy->GetComponent<Turret>();
    // Each handle into the tank's own tree must now name the matching part of the copy, not the
    // template's part.
    EXPECT_EQ(turret.barrel.Get(), copyBarrel);
    EXPECT_EQ(turret.barrelTransform.Get(), &copyBarrel->GetTransform());
    EXPECT_EQ(turret.barrelProbe.Get(), copyBarrel->GetComponent<Probe>());
    EXPECT_EQ(turret.self.Get(), &turret);
    EXPECT_EQ(turret.target.Get(), base);
    // The template's own handles are untouched by the copy.
    EXPECT_EQ(tank->GetComponent<Turret>()->barrel.Get(), tank->FindChild("Barrel"));

    // Removing the template shows that the copy does not lean on it: a handle still naming one of
    // the template's parts would be empty afterwards.
    Destroy(tank);
    // Destruction lands at the end of a frame, so one has to run before the handles are read
    // again.
    engine.Frame();
    EXPECT_EQ(turret.barrel.Get(), copyBarrel);
    EXPECT_EQ(turret.barrelProbe.Get(), copyBarrel->GetComponent<Probe>());
    EXPECT_EQ(turret.self.Get(), &turret);
}

}  // namespace
}  // namespace platform::test
