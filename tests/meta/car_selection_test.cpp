// The vehicle carousel in the shipped lobby's vehicle panel: wrap-around, the lift on the stand,
// the bars, the saved vehicle number, and the lock and purchase rules the screen holds.
#include "meta/car_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/process_state.h"
#include "content/scenes.h"
#include "frontend/main_menu_script.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "state/saved_keys.h"

using platform::GameObject;

namespace {

// Test code counts vehicles from 0, while scene objects and saved keys count from 1: index 1 is
// "Stand/Vehicle2", "Price2" and the key "Vehicle2".
constexpr int kVehicles = 4;

class CarSelectionTest : public ::testing::Test {
protected:
    platform::Engine engine;

    // The engine member is already built when this body runs, and it still exists while the
    // destructor body resets the process state again.
    CarSelectionTest() {
        ResetProcessState();
        engine.scenes.SetBuildList(content::BuildList());
    }
    ~CarSelectionTest() override { ResetProcessState(); }

    // Saved values and the time scale a test wants the screen to meet must be set before this
    // call. The panel is brought up through the menu's own EnableMenu, and one more frame runs
    // before the component is handed back.
    CarSelection& Open() {
        engine.scenes.LoadScene(content::kLobby);
        engine.Frames(2);
        MainMenuScript& menu = *MainMenuScript::instance;
        menu.EnableMenu(Panel());
        engine.Frame();
        return *Panel()->GetComponent<CarSelection>();
    }
    // Looked up through the menu's current instance at each call, so the result follows a reload
    // of the lobby. The lobby has to be loaded first.
    static GameObject* Panel() { return MainMenuScript::instance->UIMenu[6].Get(); }
    // A missing path is recorded as a test failure and comes back as null. Callers use the result
    // directly, so a path must name an object of the shipped panel.
    static GameObject* At(std::string_view path) {
        GameObject* object = Panel()->FindChild(path);
        EXPECT_NE(object, nullptr) << path;
        return object;
    }
    static bool Press(std::string_view path) {
        return At(path)->GetComponent<platform::Button>()->Press();
    }
    /// The one vehicle on show, with its price tag and no details panel; -1 otherwise.
    static int OnShow() {
        int shown = -1;
        for (int i = 0; i < kVehicles; ++i) {
            const std::string number = std::to_string(i + 1);
            const bool vehicle = At("Stand/Vehicle" + number)->ActiveSelf();
            EXPECT_EQ(vehicle, At("Prices/Price" + number)->ActiveSelf()) << i;
            EXPECT_FALSE(At("Specs/Details" + number)->ActiveSelf()) << i;
            if (!vehicle) continue;
            // A second active vehicle makes the answer -1, the same as none at all, so comparing
            // with an index also proves that the others are hidden.
            if (shown != -1) return -1;
            shown = i;
        }
        return shown;
    }
    // Takes the index from 0 and reads the world position, not the local one.
    static float Height(int vehicle) {
        return At("Stand/Vehicle" + std::to_string(vehicle + 1))->GetTransform().Position().y;
    }
};

TEST_F(CarSelectionTest, TheScreenStartsOnTheFirstVehicleAndMarksItOwned) {
    engine.prefs->SetInt(keys::TotalEarning, 730);
    // Time is stopped beforehand so that the scale of 1 checked below can only come from opening
    // the screen.
    engine.time.SetTimeScale(0.0f);
    Open();
    EXPECT_TRUE(engine.log.Contains("thisval"));
    EXPECT_EQ(engine.prefs->GetInt("Vehicle1"), 1);
    EXPECT_EQ(At("CoinText")->GetComponent<platform::Text>()->text, "730");
    EXPECT_EQ(engine.application.sleepTimeout, -1);
    EXPECT_EQ(engine.time.TimeScale(), 1.0f);
    EXPECT_EQ(OnShow(), 0);
}

TEST_F(CarSelectionTest, TheArrowsWrapAroundBothEnds) {
    CarSelection& cars = Open();
    ASSERT_TRUE(Press("LeftButton"));
    EXPECT_EQ(cars.activeObjectIdx, 3);
    EXPECT_EQ(OnShow(), 3);
    ASSERT_TRUE(Press("RightButton"));
    EXPECT_EQ(cars.activeObjectIdx, 0);
    EXPECT_EQ(OnShow(), 0);
    // From index 0, four presses show 1, 2, 3 and then 0 again.
    for (int step = 1; step <= kVehicles; ++step) {
        ASSERT_TRUE(Press("RightButton"));
        EXPECT_EQ(OnShow(), step % kVehicles);
    }
}

TEST_F(CarSelectionTest, AVehicleOnShowStandsALiftAboveItsPlaceHoweverOftenItComesRound) {
    Open();
    const float rest = Height(1);
    Press("RightButton");
    EXPECT_FLOAT_EQ(Height(1), rest + CarSelection::kShowLift);
    // Four more presses go 2, 3, 0 and back to 1. A lift added on every showing would leave the
    // vehicle two lifts above its rest height here.
    for (int step = 0; step < kVehicles; ++step) Press("RightButton");
    EXPECT_EQ(OnShow(), 1);
    EXPECT_FLOAT_EQ(Height(1), rest + CarSelection::kShowLift);
}

TEST_F(CarSelectionTest, TheBarsSlideToTheVehiclesValuesAfterTheirDelay) {
    CarSelection& cars = Open();
    Press("RightButton");
    Press("RightButton");  // a quick second press: the bars go to the third vehicle's values
    const CarSpecs& figures = cars.carspec[2];
    // Read after both presses, as the place the bars must still hold 15 frames later. By 55 frames
    // in all they have arrived.
    const float start = At("Bars/Acceleration")->GetTransform().LocalPosition().x;
    engine.Frames(15);
    EXPECT_FLOAT_EQ(At("Bars/Acceleration")->GetTransform().LocalPosition().x, start);
    engine.Frames(40);
    // A bar's local x is the vehicle's figure divided by 100, so a figure of 80 would put it at
    // 0.8.
    EXPECT_FLOAT_EQ(At("Bars/Acceleration")->GetTransform().LocalPosition().x, figures.accel / 100.0f);
    EXPECT_FLOAT_EQ(At("Bars/Handling")->GetTransform().LocalPosition().x, figures.handling / 100.0f);
    EXPECT_FLOAT_EQ(At("Bars/Grip")->GetTransform().LocalPosition().x, figures.grip / 100.0f);
}

TEST_F(CarSelectionTest, PlaySavesTheVehicleNumberAndOpensTheLobbysLevelScreen) {
    Open();
    Press("RightButton");
    Press("RightButton");
    ASSERT_TRUE(Press("PlayButton"));
    // Two presses from the first vehicle show index 2, and the saved number counts from 1.
    EXPECT_EQ(engine.prefs->GetInt(keys::Vehicle), 3);
    EXPECT_TRUE(At("Loading")->ActiveSelf());
    engine.Frames(2);
    EXPECT_EQ(engine.log.ErrorCount(), 0u);
    EXPECT_EQ(engine.scenes.ActiveScene().Name(), content::kLobby);
    // The menu is fetched only after the two frames, so the checks see the lobby as it stands once
    // Play has taken effect.
    const MainMenuScript& menu = *MainMenuScript::instance;
    EXPECT_TRUE(menu.UIMenu[MainMenuScript::kLevelSelectionPanel]->ActiveSelf());
    EXPECT_FALSE(menu.UIMenu[6]->ActiveSelf());
}

TEST_F(CarSelectionTest, FreeCashMarksTheAdvertAndBuyDoesNothingWhileUnlocked) {
    engine.prefs->SetInt(keys::TotalEarning, 9000);
    Open();
    ASSERT_TRUE(Press("FreeCashButton"));
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine.prefs->GetInt(keys::freeCash, -1), 0);
    EXPECT_EQ(engine.prefs->GetInt(keys::FreeCashAdds), 1);
    // Paging alone does not lock the second vehicle, so Buy must leave both the coins and the key
    // untouched, although 9000 would cover the price of 1500.
    Press("RightButton");
    Press("BuyButton");
    EXPECT_EQ(engine.prefs->GetInt(keys::TotalEarning), 9000);
    EXPECT_FALSE(engine.prefs->HasKey("Vehicle2"));
}

TEST_F(CarSelectionTest, TheHeldLockAndPurchaseRules) {
    struct Case {
        const char* what;
        int coins;
        bool bought;
    };
    for (const Case c :
         {Case{"more than the price", 1501, true},
          Case{"exactly the price is not enough", 1500, false}, Case{"too few", 20, false}}) {
        SCOPED_TRACE(c.what);
        // The first case buys the second vehicle. Without this wipe its key would carry over and
        // the later cases would not find it locked.
        engine.prefs->DeleteAll();
        engine.prefs->SetInt(keys::TotalEarning, c.coins);
        CarSelection& cars = Open();
        cars.RightFun();
        // The locks are applied by a direct call, since paging with the arrows does not do it.
        cars.ApplyLocks();
        ASSERT_TRUE(cars.isLocked);
        EXPECT_TRUE(At("BuyButton")->ActiveSelf());
        EXPECT_FALSE(At("PlayButton")->ActiveSelf());
        cars.BuyFun();
        EXPECT_EQ(cars.isLocked, !c.bought);
        EXPECT_EQ(engine.prefs->GetInt("Vehicle2"), c.bought ? 1 : 0);
        // The price is 1500 and the balance must exceed it: 1501 leaves 1, while 1500 is refused
        // and stays whole.
        EXPECT_EQ(engine.prefs->GetInt(keys::TotalEarning), c.bought ? 1 : c.coins);
        EXPECT_EQ(At("PlayButton")->ActiveSelf(), c.bought);
        if (c.bought) continue;
        // The notice slides in, stays, and slides back out.
        GameObject* cash = At("InsufficientCash");
        // After 62 frames the notice rests at x 0, and 240 frames later it is back at its outer
        // place.
        engine.Frames(62);
        EXPECT_NEAR(cash->GetTransform().LocalPosition().x, 0.0f, 1e-3f);
        engine.Frames(4 * 60);
        EXPECT_NEAR(cash->GetTransform().LocalPosition().x, CarSelection::kCashPanelOut, 1e-3f);
    }
}

}  // namespace
