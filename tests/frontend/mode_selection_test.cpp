// The two-mode chooser: what its start sets, the back key over its exit dialog, the mode it
// saves and the scene each choice loads.
#include "frontend/mode_selection.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/store/prefs_store.h"
#include "platform/core/scene.h"
#include "platform/test_fixture.h"
#include "state/saved_keys.h"

using platform::GameObject;

namespace {

// Build() makes a chooser that has not started yet, and the first frame after it runs the start.
// Scene() tells by name whether a load has finished, since the scenes in the list are empty.
class ModeSelectionTest : public platform::test::EngineTest {
protected:
    ModeSelectionTest() {
        engine.scenes.SetBuildList({
            {"Modes", [](platform::Scene&) {}},
            {std::string(ModeSelection::kTrainingScene), [](platform::Scene&) {}},
            {std::string(ModeSelection::kCarrierScene), [](platform::Scene&) {}},
        });
    }

    ModeSelection& Build() {
        // Returns to a scene named "Modes" on each call. The mode test relies on this, as its
        // first pass ends in the scene that the chooser loaded.
        engine.scenes.CreateEmptyScene("Modes");
        GameObject* canvas = GameObject::Create("Canvas");
        chooser = canvas->AddComponent<ModeSelection>();
        chooser->loading = GameObject::Create("loading", canvas);
        chooser->loading->SetActive(false);
        chooser->exitDlg = GameObject::Create("exitDlg", canvas);
        chooser->exitDlg->SetActive(false);
        return *chooser;
    }
    void BackKey() {
        engine.Get<platform::Input>().QueueKeyTap(platform::Key::Escape);
        engine.Frame();
    }
    std::string Scene() const { return engine.scenes.ActiveScene().Name(); }

    platform::Handle<ModeSelection> chooser;
};

TEST_F(ModeSelectionTest, StartKeepsTheScreenAwakeAndUnfreezes) {
    Build();
    // Set after the build and before the first frame, so the change back to 1 is the work of the
    // start.
    engine.time.SetTimeScale(0.0f);
    engine.Frame();
    EXPECT_EQ(engine.application.sleepTimeout, -1);
    EXPECT_EQ(engine.time.TimeScale(), 1.0f);
}

TEST_F(ModeSelectionTest, BackKeyTogglesTheExitDialog) {
    Build();
    engine.Frame();
    BackKey();
    EXPECT_TRUE(chooser->isExit);
    EXPECT_TRUE(chooser->exitDlg->ActiveSelf());
    BackKey();
    EXPECT_FALSE(chooser->isExit);
    EXPECT_FALSE(chooser->exitDlg->ActiveSelf());

    BackKey();
    // NoExit() has to clear the flag as well as hide the dialog. With the flag left up, the next
    // press would count as a close and show nothing.
    chooser->NoExit();
    EXPECT_FALSE(chooser->isExit);
    EXPECT_FALSE(chooser->exitDlg->ActiveSelf());
    // After the dialog's own close the key opens it again rather than closing nothing.
    BackKey();
    EXPECT_TRUE(chooser->exitDlg->ActiveSelf());
    // Four key presses and NoExit() have gone by without a quit request, so the one below comes
    // from YesExit().
    EXPECT_FALSE(engine.application.QuitRequested());
    chooser->YesExit();
    EXPECT_TRUE(engine.application.QuitRequested());
}

TEST_F(ModeSelectionTest, EachModeIsSavedAsTextAndLoadsItsScene) {
    struct Case {
        void (ModeSelection::*choose)();
        std::string_view mode;
        std::string_view scene;
    };
    // The scene names are spelled out here, while the build list takes them from the class
    // constants. Changing a constant therefore fails this test instead of passing unnoticed.
    for (const Case c : {Case{&ModeSelection::TrainingMode, "Training", "Vehicle Selection"},
                         Case{&ModeSelection::CarrierMode, "Carrier", "LevelSelection"}}) {
        SCOPED_TRACE(c.mode);
        Build();
        engine.Frame();
        ((*chooser).*c.choose)();
        EXPECT_TRUE(chooser->loading->ActiveSelf());
        // Read before any frame has run: the mode is already saved while the load is still under
        // way, so the next scene can find it.
        EXPECT_EQ(engine.prefs->GetString(keys::Mode), c.mode);
        // In the background: the chooser stays until the load is done.
        engine.Frame();
        EXPECT_EQ(Scene(), "Modes");
        // Waits by the scene manager's own constant, with one frame to spare, so the test keeps
        // working if the length of a background load changes.
        engine.Frames(platform::SceneManager::kAsyncLoadFrames + 1);
        EXPECT_EQ(Scene(), c.scene);
    }
}

TEST_F(ModeSelectionTest, AMissingSceneIsLoggedAndTheChooserStays) {
    // Leaves out both target scenes, so the choice has nowhere to go. The mode is saved all the
    // same, as the last check shows.
    engine.scenes.SetBuildList({{"Modes", [](platform::Scene&) {}}});
    Build();
    engine.Frame();
    chooser->CarrierMode();
    engine.Frames(10);
    EXPECT_EQ(Scene(), "Modes");
    EXPECT_TRUE(Logged("LevelSelection"));
    EXPECT_EQ(engine.prefs->GetString(keys::Mode), "Carrier");
}

}  // namespace
