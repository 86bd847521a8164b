// Scene switches: when they happen, what they refuse, and what survives them.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/test_fixture.h"

namespace platform::test {
namespace {

// Two scenes, each with one probed object named after it.
class EngineSceneTest : public EngineTest {
protected:
    void SetUp() override {
        // The position in the list is the build index: Alpha is 0 and Beta is 1. The tests load by
        // index and compare ActiveBuildIndex with these numbers.
        engine.scenes.SetBuildList({
            {"Alpha", [](Scene&) { GameObject::Create("InAlpha")->AddComponent<Probe>(); }},
            {"Beta", [](Scene&) { GameObject::Create("InBeta")->AddComponent<Probe>(); }},
        });
        engine.scenes.LoadScene("Alpha");
        // LoadScene just records the request; this carries it out without waiting for the end of a
        // frame.
        engine.scenes.ApplyPendingSwitch();
        // Gets the first frame's Start out of the way, so the tests begin with an object that
        // notes nothing but Update.
        engine.Frame();
        TakeEvents();
    }
};

TEST_F(EngineSceneTest, UnknownSceneIsRefusedAndTheCurrentOneStays) {
    struct Case {
        const char* what;
        // LoadScene answers with a bool and LoadSceneAsync with a pointer that is null on refusal;
        // the lambdas bring both to one form.
        std::function<bool(SceneManager&)> ask;  // true when the request was taken
        const char* logPart;
    };
    const Case cases[] = {
        {"unknown name", [](SceneManager& s) { return s.LoadScene("Gamma"); },
         "Scene \"Gamma\" couldn't be loaded because it is not in the build list"},
        {"index past the end", [](SceneManager& s) { return s.LoadScene(2); },
         "build index 2 couldn't be loaded"},
        {"negative index", [](SceneManager& s) { return s.LoadScene(-1); },
         "build index -1 couldn't be loaded"},
        {"unknown name, async", [](SceneManager& s) { return s.LoadSceneAsync("Gamma") != nullptr; },
         "Scene \"Gamma\" couldn't be loaded"},
        {"bad index, async", [](SceneManager& s) { return s.LoadSceneAsync(7) != nullptr; },
         "build index 7 couldn't be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.log.Clear();
        EXPECT_FALSE(c.ask(engine.scenes));
        EXPECT_TRUE(Logged(c.logPart));
        EXPECT_EQ(engine.log.ErrorCount(), 1u);
        EXPECT_FALSE(engine.scenes.HasPendingSwitch());
        // A frame is run because switches happen at its end: a request wrongly kept would show
        // here as another scene or as a torn-down InAlpha.
        engine.Frame();
        EXPECT_EQ(engine.scenes.ActiveScene().Name(), "Alpha");
        EXPECT_EQ(engine.scenes.ActiveBuildIndex(), 0);
        EXPECT_EQ(TakeEvents(), (Events{"/InAlpha.Update"}));
    }
}

TEST_F(EngineSceneTest, LoadSwitchesAtTheEndOfTheFrame) {
    std::string seenLate;
    std::string seenAtRender;
    // The two hooks look at the same frame from both sides of the switch, which falls after
    // LateUpdate and before Render.
    engine.AddFrameHook(FrameStage::LateUpdate,
                        [&] { seenLate = engine.scenes.ActiveScene().Name(); });
    engine.AddFrameHook(FrameStage::Render,
                        [&] { seenAtRender = engine.scenes.ActiveScene().Name(); });
    ASSERT_TRUE(engine.scenes.LoadScene("Beta"));
    EXPECT_TRUE(engine.scenes.HasPendingSwitch());
    EXPECT_EQ(engine.scenes.ActiveScene().Name(), "Alpha");

    // The old scene gets its full Update and is torn down completely before the new one wakes.
    // Start and Update of the new object wait for the next frame.
    EXPECT_EQ(FramesNoting(engine, 1),
              (Events{"/InAlpha.Update", "/InAlpha.OnDisable", "/InAlpha.OnDestroy",
                      "/InBeta.Awake", "/InBeta.OnEnable"}));
    EXPECT_EQ(seenLate, "Alpha");
    EXPECT_EQ(seenAtRender, "Beta");
    EXPECT_EQ(engine.scenes.ActiveBuildIndex(), 1);
    EXPECT_FALSE(engine.scenes.HasPendingSwitch());
    EXPECT_EQ(FramesNoting(engine, 1), (Events{"/InBeta.Start", "/InBeta.Update"}));

    // By index, and the same scene again: a fresh copy of it.
    ASSERT_TRUE(engine.scenes.LoadScene(1));
    // Loading the active scene is not skipped: the old InBeta is destroyed and a new one wakes in
    // the same frame.
    EXPECT_EQ(FramesNoting(engine, 1),
              (Events{"/InBeta.Update", "/InBeta.OnDisable", "/InBeta.OnDestroy", "/InBeta.Awake",
                      "/InBeta.OnEnable"}));
}

TEST_F(EngineSceneTest, LaterRequestInTheSameFrameWins) {
    ASSERT_TRUE(engine.scenes.LoadScene("Beta"));
    ASSERT_TRUE(engine.scenes.LoadScene(0));
    // Logged at the second request, before any frame has run.
    EXPECT_TRUE(Logged("Load of scene \"Beta\" replaced by a load of \"Alpha\""));
    engine.Frame();
    EXPECT_EQ(engine.scenes.ActiveScene().Name(), "Alpha");
    // The replaced request must be dropped, not carried out first and then overwritten.
    EXPECT_FALSE(Logged("Loaded scene \"Beta\""));
}

TEST_F(EngineSceneTest, AsyncLoadIsDoneExactlyWhenTheNewSceneIsActive) {
    const std::shared_ptr<AsyncOperation> load = engine.scenes.LoadSceneAsync("Beta");
    ASSERT_NE(load, nullptr);
    EXPECT_FALSE(load->IsDone());
    struct Seen {
        bool done;
        float progress;
        std::string scene;
    };
    std::vector<Seen> seen;
    // Render comes after the switch, so each entry holds the state in which its frame ends.
    engine.AddFrameHook(FrameStage::Render, [&] {
        seen.push_back({load->IsDone(), load->Progress(), engine.scenes.ActiveScene().Name()});
    });
    // One frame more than the load needs, to show that the finished state lasts.
    engine.Frames(SceneManager::kAsyncLoadFrames + 1);

    // An assertion that stops the test, because the loops below index seen up to this size.
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(SceneManager::kAsyncLoadFrames + 1));
    float last = 0.0f;
    // Entries before kAsyncLoadFrames - 1 are still loading. If the constant were 3, entries 0 and
    // 1 would be unfinished and entries 2 and 3 done. Progress must rise in each of them, starting
    // above 0, and stay below 1 until the switch.
    for (int i = 0; i + 1 < SceneManager::kAsyncLoadFrames; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(seen[i].done);
        EXPECT_EQ(seen[i].scene, "Alpha");
        EXPECT_GT(seen[i].progress, last);
        EXPECT_LT(seen[i].progress, 1.0f);
        last = seen[i].progress;
    }
    for (int i = SceneManager::kAsyncLoadFrames - 1; i < SceneManager::kAsyncLoadFrames + 1; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(seen[i].done);
        EXPECT_EQ(seen[i].progress, 1.0f);
        EXPECT_EQ(seen[i].scene, "Beta");
    }
    EXPECT_EQ(engine.scenes.ActiveBuildIndex(), 1);
}

// Keeps itself across loads as it wakes, which takes it out of its scene's roots mid-walk.
class KeepsItself : public Script<KeepsItself> {
public:
    static constexpr std::string_view kTypeName = "KeepsItself";
    void Awake() override { DontDestroyOnLoad(&GetGameObject()); }
};

TEST_F(EngineSceneTest, ARootThatKeepsItselfAsItWakesSkipsNoneAfterIt) {
    engine.scenes.SetBuildList({
        {"Alpha",
         [](Scene&) {
             GameObject* first = GameObject::Create("First");
             first->AddComponent<KeepsItself>();
             first->AddComponent<Probe>();
             GameObject::Create("Second")->AddComponent<Probe>();
             GameObject::Create("Third")->AddComponent<Probe>();
         }},
    });
    engine.scenes.LoadScene("Alpha");
    engine.Frame();
    const Events events = TakeEvents();
    for (const char* woken : {"/First.Awake", "/Second.Awake", "/Third.Awake"}) {
        EXPECT_NE(std::find(events.begin(), events.end(), woken), events.end()) << woken;
    }
    EXPECT_EQ(GameObject::Find("First")->GetScene(), &engine.scenes.PersistentScene());
}

TEST_F(EngineSceneTest, KeptObjectSurvivesALoadAndEverythingElseIsDropped) {
    // Kept from inside a builder: it wakes with its scene, not while the builder still runs.
    engine.scenes.SetBuildList({
        {"Alpha",
         [](Scene&) {
             GameObject* keeper = GameObject::Create("Keeper");
             // Called before the Probe and the child are added, so both join an object that is
             // already kept.
             DontDestroyOnLoad(keeper);
             keeper->AddComponent<Probe>();
             GameObject::Create("Radio", keeper)->AddComponent<Probe>();
             GameObject::Create("Local")->AddComponent<Probe>();
             // Marks the end of the builder; the Awake notes must come after it.
             Note("built");
         }},
        {"Beta", [](Scene&) { Note("built Beta"); }},
    });
    engine.scenes.LoadScene("Alpha");
    engine.Frame();
    // The InAlpha torn down here was made by the fixture's builder. Replacing the build list does
    // not touch the active scene, and the new builder runs once the old objects are gone.
    EXPECT_EQ(TakeEvents(), (Events{"/InAlpha.Update", "/InAlpha.OnDisable", "/InAlpha.OnDestroy",
                                    "built", "/Keeper.Awake", "/Keeper.OnEnable",
                                    "/Keeper/Radio.Awake", "/Keeper/Radio.OnEnable",
                                    "/Local.Awake", "/Local.OnEnable"}));
    GameObject* keeper = GameObject::Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->GetScene(), &engine.scenes.PersistentScene());

    // Kept at run time from below a parent: it moves to the root first and outlives the parent.
    GameObject* local = GameObject::Find("Local");
    // Flag has no Probe and so adds no notes; its fate is read from its handle and its parent.
    GameObject* flag = GameObject::Create("Flag", local);
    DontDestroyOnLoad(flag);
    EXPECT_EQ(flag->Parent(), nullptr);
    // After the load the raw pointer to Local must not be followed. A handle can still be asked
    // whether its object lives.
    const Handle<GameObject> keeperHandle = keeper;
    const Handle<GameObject> flagHandle = flag;
    const Handle<GameObject> localHandle = local;
    // Lets the new objects get through Start, so the next list begins with plain updates.
    engine.Frame();
    TakeEvents();

    engine.scenes.LoadScene("Beta");
    EXPECT_EQ(FramesNoting(engine, 1),
              (Events{"/Keeper.Update", "/Keeper/Radio.Update", "/Local.Update",
                      "/Local.OnDisable", "/Local.OnDestroy", "built Beta"}));
    EXPECT_FALSE(localHandle);
    EXPECT_TRUE(keeperHandle);
    EXPECT_TRUE(flagHandle);
    // The child was never marked itself; it stays because it hangs below a kept object.
    EXPECT_EQ(GameObject::Find("Keeper/Radio"), keeper->FindChild("Radio"));
    EXPECT_EQ(GameObject::Find("Flag"), flag);
    // The kept objects go on updating without a second Awake or Start, and nothing of Local is
    // left.
    EXPECT_EQ(FramesNoting(engine, 1), (Events{"/Keeper.Update", "/Keeper/Radio.Update"}));
}

}  // namespace
}  // namespace platform::test
