// The lobby's weapon store in the shop panel of the shipped lobby: paging that stops at the ends,
// one price label, purchases mirrored to the top bar, and the weapon remembered only on select.
#include "frontend/gun_selection_script.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/process_state.h"
#include "content/scenes.h"
#include "frontend/main_menu_script.h"
#include "platform/ads/ads.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "state/saved_keys.h"

using platform::GameObject;

namespace {

// Weapon indexes count from 0, so nine weapons run from 0 to kLast. The weapon at 0 is free and
// has no ownership key, so weapon n is saved under keys::ShopWeapons[n - 1], which puts the SMG
// (6) at entry 5.
constexpr int kLast = 8;
constexpr int kMp5 = 5;
constexpr int kSmg = 6;

// Each test calls OpenStore first, because Store() reaches the panel through
// MainMenuScript::instance and Page() uses store_, and both need a loaded lobby. Tests then drive
// the store through its buttons or its public methods and read the result from three places: the
// panel's children, the top bar's label and the saved prefs.
class LobbyStoreTest : public ::testing::Test {
protected:
    platform::Engine engine;

    LobbyStoreTest() {
        // Static state such as GunSelectionScript::TotalEarningM outlives a fixture, so it is
        // reset both before and after each test to stop one test leaking into the next.
        ResetProcessState();
        engine.scenes.SetBuildList(content::BuildList());
    }
    ~LobbyStoreTest() override { ResetProcessState(); }

    /// The lobby with its shop panel open and the store started, the save as `coins` leaves it.
    GunSelectionScript& OpenStore(int coins = 0) {
        // Saved before the scene loads, so that the lobby and the store already find the amount
        // when they start.
        engine.prefs->SetInt(keys::TotalEarning, coins);
        engine.scenes.LoadScene(content::kLobby);
        engine.Frames(2);
        MainMenuScript& menu = *MainMenuScript::instance;
        menu.EnableMenu(menu.UIMenu[3].Get());
        // The panel has only just been shown, so the store needs this frame to start before a test
        // reads it.
        engine.Frame();
        store_ = Store()->GetComponent<GunSelectionScript>();
        return *store_;
    }
    static GameObject* Store() {
        return MainMenuScript::instance->UIMenu[3]->FindChild("WeaponStore");
    }
    static bool Shown(std::string_view child) {
        // A misspelt child name fails the test here. Without this check, EXPECT_FALSE(Shown(...))
        // would pass for an object that does not exist.
        GameObject* object = Store()->FindChild(child);
        EXPECT_NE(object, nullptr) << child;
        // Visibility in the hierarchy also counts the parents, so a model under a hidden "Models"
        // node is not shown.
        return object && object->ActiveInHierarchy();
    }
    static bool Press(std::string_view child) {
        return Store()->FindChild(child)->GetComponent<platform::Button>()->Press();
    }
    static std::string Text(std::string_view child) {
        return Store()->FindChild(child)->GetComponent<platform::Text>()->text;
    }
    // Walks with the same arrows a player uses and stops as soon as a press is refused, so an
    // arrow missing too early shows up in the final assertion instead of looping forever. That
    // assertion leaves only this helper, not the calling test.
    void Page(int to) {
        while (store_->index < to && Press("NextButton")) {
        }
        while (store_->index > to && Press("PreviousButton")) {
        }
        ASSERT_EQ(store_->index, to);
    }
    int Coins() const { return engine.prefs->GetInt(keys::TotalEarning, 0); }

    // Null until OpenStore runs. A test that opens the lobby again gets a new pointer here, and
    // the one from the earlier visit must not be used.
    GunSelectionScript* store_ = nullptr;
};

TEST_F(LobbyStoreTest, PagingStopsAtBothEndsWithTheArrowsHidden) {
    GunSelectionScript& store = OpenStore();
    EXPECT_EQ(store.index, 0);
    EXPECT_FALSE(Shown("PreviousButton"));
    EXPECT_TRUE(Shown("NextButton"));
    // The free weapon shows the price "0" with the select button, as a weapon already paid for
    // does.
    EXPECT_EQ(Text("PriceofGun"), "0");
    EXPECT_TRUE(Shown("SelectButton"));
    EXPECT_FALSE(Shown("BuyButton"));
    EXPECT_TRUE(Shown("Images/M1991_img"));

    Page(kLast);
    EXPECT_FALSE(Shown("NextButton"));
    EXPECT_TRUE(Shown("PreviousButton"));
    EXPECT_TRUE(Shown("Models/HMG"));
    EXPECT_TRUE(Shown("Images/HMG_img"));
    EXPECT_EQ(Text("PriceofGun"), "2500");
    // No wrap: a step past either end keeps the weapon on show.
    store.ChangeWeapon(1);
    EXPECT_EQ(store.index, kLast);
    EXPECT_TRUE(Shown("Models/HMG"));
    EXPECT_FALSE(Shown("Models/M1991"));

    Page(0);
    EXPECT_FALSE(Shown("PreviousButton"));
    // The arrow is hidden at this end, so the step is made by a direct call to reach the method's
    // own bound.
    store.ChangeWeapon(-1);
    EXPECT_EQ(store.index, 0);
    EXPECT_TRUE(Shown("Models/M1991"));
    // Counting the models that are switched on catches one left behind by any earlier step, which
    // checking single names would miss.
    int modelsShown = 0;
    for (const auto& model : Store()->FindChild("Models")->Children())
        modelsShown += model->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(modelsShown, 1);
}

TEST_F(LobbyStoreTest, APurchaseNeedsTheCoinsAndAWeaponStillForSale) {
    struct Case {
        const char* what;
        int coins;
        int index;
        int keyBefore;  // -1 absent
        bool sold;
        int coinsAfter;
    };
    // The SMG costs 1900, so 2000 coins leave 100 and exactly 1900 leave 0, which shows that the
    // price itself is enough. A key that is absent or 0 means for sale, while 1 and 2 both block
    // the purchase.
    for (const Case c : {
             Case{"MP5 costs more than 2000", 2000, kMp5, -1, false, 2000},
             Case{"SMG leaves 100", 2000, kSmg, -1, true, 100},
             Case{"exactly the price", 1900, kSmg, 0, true, 0},
             Case{"already owned", 5000, kSmg, 1, false, 5000},
             Case{"a key some other writer set to 2", 5000, kSmg, 2, false, 5000},
             Case{"the M1991 is never sold", 5000, 0, -1, false, 5000},
         }) {
        SCOPED_TRACE(c.what);
        // Wipes the coins, ownership and GunIndex left by the previous row. It has to come before
        // the row's own key is written.
        engine.prefs->DeleteAll();
        // Writes only the SMG's key, which is enough because each row with a keyBefore of 0 or
        // more is an SMG row.
        if (c.keyBefore >= 0) engine.prefs->SetInt(keys::ShopWeapons[kSmg - 1], c.keyBefore);
        GunSelectionScript& store = OpenStore(c.coins);
        Page(c.index);
        // Called directly because the buy button is hidden for a weapon that is not for sale, such
        // as the M1991, and the refusal inside the method must still be reached.
        store.Buy_Weapon();
        EXPECT_EQ(Coins(), c.coinsAfter);
        EXPECT_EQ(Text("TotalEarning"), std::to_string(c.coinsAfter));
        EXPECT_EQ(MainMenuScript::instance->EarningText->text, std::to_string(c.coinsAfter));
        // The notice is expected after each refusal, including the rows with 5000 coins where the
        // weapon is owned or free.
        EXPECT_EQ(Shown("NoEnoughCoins"), !c.sold);
        if (c.sold) {
            // Only rows with a sale get here, and their index is at least 1, so the subtraction
            // cannot go below zero.
            const auto key = keys::ShopWeapons[static_cast<std::size_t>(c.index - 1)];
            EXPECT_EQ(engine.prefs->GetInt(key), 1);
            EXPECT_TRUE(Shown("SelectButton"));
            EXPECT_FALSE(Shown("BuyButton"));
            EXPECT_EQ(GunSelectionScript::TotalEarningM, c.coinsAfter);
        }
        // Buying must not also select: GunIndex stays absent whether or not the sale went through.
        EXPECT_FALSE(engine.prefs->HasKey(keys::GunIndex));
    }
}

TEST_F(LobbyStoreTest, TheNoticeStaysAFullSecondAfterEachPress) {
    GunSelectionScript& store = OpenStore(100);
    Page(kMp5);
    store.Buy_Weapon();
    // At 60 frames a second the notice would end 60 frames after the first press. The second press
    // comes at frame 40, so at frame 80 the notice is still up only if that press restarted the
    // second. Another 22 frames make 62 since the second press, and it is gone.
    engine.Frames(40);
    store.Buy_Weapon();
    engine.Frames(40);
    EXPECT_TRUE(Shown("NoEnoughCoins"));
    engine.Frames(22);
    EXPECT_FALSE(Shown("NoEnoughCoins"));
    EXPECT_EQ(Coins(), 100);
}

TEST_F(LobbyStoreTest, OnlySelectRemembersTheWeaponAndAnOwnedOneShowsNoPrice) {
    // Entry 2 belongs to weapon 3, and it is set before the store opens so that the store finds it
    // owned.
    engine.prefs->SetInt(keys::ShopWeapons[2], 1);  // the sniper
    GunSelectionScript& store = OpenStore();
    Page(2);
    EXPECT_EQ(Text("PriceofGun"), "1200");
    Page(3);
    EXPECT_EQ(Text("PriceofGun"), "0");
    EXPECT_TRUE(Shown("SelectButton"));
    // Paging across four weapons has written nothing; the key appears only after the press below.
    EXPECT_FALSE(engine.prefs->HasKey(keys::GunIndex));
    ASSERT_TRUE(Press("SelectButton"));
    EXPECT_EQ(engine.prefs->GetInt(keys::GunIndex, -1), 3);

    // Leaving by the shop's back button puts the panel away and forgets nothing.
    GameObject* back = MainMenuScript::instance->UIMenu[3]->FindChild("BackButton");
    ASSERT_TRUE(back->GetComponent<platform::Button>()->Press());
    EXPECT_FALSE(MainMenuScript::instance->UIMenu[3]->ActiveSelf());
    EXPECT_TRUE(MainMenuScript::instance->UIMenu[0]->ActiveSelf());
    // The default of -1 differs from every weapon index, so a lost key could not pass for a saved
    // choice.
    EXPECT_EQ(engine.prefs->GetInt(keys::GunIndex, -1), 3);
    EXPECT_EQ(store.index, 3);
}

TEST_F(LobbyStoreTest, AWatchedVideoPaysOnceToBothCoinLabels) {
    GunSelectionScript& store = OpenStore(40);
    platform::VideoCompleteArgs args;
    // The handler is called directly with default arguments, without playing a video. One call
    // adds 100, so 40 becomes 140 in the save and on both labels.
    store.earningtext(platform::Ads(), args);
    EXPECT_EQ(Coins(), 140);
    EXPECT_EQ(Text("TotalEarning"), "140");
    EXPECT_EQ(MainMenuScript::instance->EarningText->text, "140");
}

TEST_F(LobbyStoreTest, OnLoadingSwapsTheModelsForTheLoadingPanel) {
    GunSelectionScript& store = OpenStore();
    store.OnLoading();
    EXPECT_TRUE(MainMenuScript::instance->loadingPanel->ActiveSelf());
    // The whole "Models" node is checked, so no single weapon can remain visible beside the
    // loading panel.
    EXPECT_FALSE(Shown("Models"));
}

}  // namespace
