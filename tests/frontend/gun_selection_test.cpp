// The ten-weapon store as the shipped lobby holds it, opened from the shop: the lock that the
// buttons follow a frame late, buying with exactly the price, the insufficient-cash toggle, and
// playing a weapon that the next visit shows again.
#include "frontend/gun_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/process_state.h"
#include "content/scenes.h"
#include "frontend/main_menu_script.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/store/prefs_store.h"
#include "platform/ui/ui.h"
#include "state/saved_keys.h"

using platform::GameObject;

namespace {

// An index into MainMenuScript::UIMenu, unrelated to the number of weapons, which happens to be
// equal.
constexpr int kGunStorePanel = 10;
constexpr int kWeapons = 10;

// Each test starts with Open(), which goes through the lobby and the shop's own button, and then
// picks weapons by index. Purchases are saved at once but the buttons catch up over later frames,
// so tests that look at the lock run two frames first. Prefs belong to the engine and last across
// several Open() calls in one test, while the lobby is loaded afresh by each.
class GunStoreTest : public ::testing::Test {
protected:
    platform::Engine engine;

    GunStoreTest() {
        ResetProcessState();
        engine.scenes.SetBuildList(content::BuildList());
    }
    ~GunStoreTest() override { ResetProcessState(); }

    /// A fresh visit: the lobby loaded, the shop shown and its store button pressed.
    GunSelection& Open() {
        engine.scenes.LoadScene(content::kLobby);
        engine.Frames(2);
        MainMenuScript& menu = *MainMenuScript::instance;
        menu.EnableMenu(menu.UIMenu[3].Get());
        EXPECT_TRUE(Press(menu.UIMenu[3]->FindChild("GunStoreButton")));
        EXPECT_TRUE(Panel()->ActiveSelf());
        EXPECT_FALSE(menu.UIMenu[3]->ActiveSelf());
        // Gives the newly shown panel a frame to start before its component is handed out.
        engine.Frame();
        return *Panel()->GetComponent<GunSelection>();
    }
    static GameObject* Panel() { return MainMenuScript::instance->UIMenu[kGunStorePanel].Get(); }
    static GameObject* At(std::string_view path) {
        GameObject* object = Panel()->FindChild(path);
        EXPECT_NE(object, nullptr) << path;
        return object;
    }
    static bool Shown(std::string_view path) { return At(path)->ActiveInHierarchy(); }
    // A null button gives false instead of a crash, so a missing store button in Open() is
    // reported as a failed press.
    static bool Press(GameObject* button) {
        return button && button->GetComponent<platform::Button>()->Press();
    }
    static bool Press(std::string_view path) { return Press(At(path)); }
    static bool LooksLocked() {
        // Exactly one of the two buttons must be up at any moment, so each call also checks that
        // they are never shown or hidden together.
        EXPECT_NE(Shown("WeaponSelection/BuyButton"), Shown("WeaponSelection/PlayButton"));
        return Shown("WeaponSelection/Lock") && Shown("WeaponSelection/BuyButton");
    }
    static void Pick(int weapon) {
        // Weapons count from 0 but the scene's names count from 1, so weapon 9 is "GunButton10".
        ASSERT_TRUE(Press("WeaponSelection/WeaponButtons/GunButton" + std::to_string(weapon + 1)));
    }
    int Coins() const { return engine.prefs->GetInt(keys::TotalEarning, 0); }
};

TEST_F(GunStoreTest, AFreshInstallOpensOnlyTheFirstWeapon) {
    GunSelection& store = Open();
    // Opening the store on an empty save writes the first weapon's ownership itself.
    EXPECT_EQ(engine.prefs->GetInt("Gun1"), 1);
    EXPECT_EQ(GunSelection::activeObjectIdx, 0);
    engine.Frame();
    EXPECT_FALSE(LooksLocked());
    for (int weapon = 1; weapon < kWeapons; ++weapon) {
        SCOPED_TRACE(weapon);
        Pick(weapon);
        // One frame updates the lock flag and the next one moves the buttons, so a check after a
        // single frame could still see the previous weapon's state.
        engine.Frames(2);
        EXPECT_TRUE(LooksLocked());
        EXPECT_EQ(At("WeaponSelection/GunPrice")->GetComponent<platform::Text>()->text,
                  std::to_string(store.GunsPrice[static_cast<std::size_t>(weapon)]));
        const std::string number = std::to_string(weapon + 1);
        EXPECT_TRUE(Shown("WeaponSelection/Models/Gun" + number));
        EXPECT_TRUE(Shown("WeaponSelection/Specifications/Details" + number));
        EXPECT_TRUE(Shown("WeaponSelection/WeaponButtons/GunButton" + number + "/Glow"));
        // Gun1 was on show when the loop began, so this fails if picking another weapon only adds
        // a model without hiding the old one.
        EXPECT_FALSE(Shown("WeaponSelection/Models/Gun1"));
    }
}

TEST_F(GunStoreTest, BuyingTheLastWeaponWithExactlyItsPriceOpensItOnTheSecondFrame) {
    engine.prefs->SetInt(keys::TotalEarning, 3000);
    GunSelection& store = Open();
    Pick(9);
    engine.Frames(2);
    ASSERT_TRUE(LooksLocked());
    ASSERT_TRUE(Press("WeaponSelection/BuyButton"));
    // Coins and ownership are checked before any frame runs: the press itself saves both. The
    // price is 3000, so 3000 coins leave 0 and count as enough.
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(engine.prefs->GetInt("Gun10"), 1);
    EXPECT_FALSE(Shown("InsufficientCash"));
    engine.Frame();
    EXPECT_TRUE(LooksLocked());
    // After one frame the flag is already open while the buttons still look locked. The second
    // frame brings them into line.
    EXPECT_FALSE(store.isLocked);
    engine.Frame();
    EXPECT_FALSE(LooksLocked());
    EXPECT_EQ(At("WeaponSelection/CoinText")->GetComponent<platform::Text>()->text, "0");
}

TEST_F(GunStoreTest, WhatCannotBeBoughtOpensTheInsufficientCashPanelWhichToggles) {
    // An owned weapon is no purchase: its buy button, still up for a frame after the purchase,
    // answers a second press with nothing rather than a coins notice.
    struct Case {
        const char* what;
        int weapon;
        int coins;
        bool owned;
    };
    // Weapon 5 costs 1500, so 1499 is one coin short. The two owned rows have plenty of coins,
    // which leaves ownership as the only reason for no sale.
    for (const Case c :
         {Case{"too few coins", 5, 1499, false}, Case{"already owned", 5, 5000, true},
          Case{"the free weapon", 0, 5000, true}}) {
        SCOPED_TRACE(c.what);
        // Clears the ownership and coins of the previous row before this row sets its own.
        engine.prefs->DeleteAll();
        engine.prefs->SetInt(keys::TotalEarning, c.coins);
        if (c.owned) engine.prefs->SetInt(GunSelection::KeyOf(c.weapon), 1);
        GunSelection& store = Open();
        Pick(c.weapon);
        // Called straight after picking, with no frame between, so the outcome cannot depend on
        // which buttons are up.
        store.ShowDialogs();
        EXPECT_EQ(Shown("InsufficientCash"), !c.owned);
        // The panel replaces the weapon view: when one is shown the other is hidden.
        EXPECT_EQ(Shown("WeaponSelection"), c.owned);
        EXPECT_EQ(Coins(), c.coins);
        if (c.owned) continue;
        // Asking for the panel that is already open closes it, which is the toggle.
        store.EnableMenu(store.insuficientCash.Get());
        EXPECT_FALSE(Shown("InsufficientCash"));
    }
    // No puts the panel away and brings the weapon back.
    engine.prefs->SetInt(keys::TotalEarning, 0);
    // The last row's DeleteAll left weapon 5 unowned, so with 0 coins the next attempt opens the
    // panel again.
    GunSelection& store = Open();
    Pick(5);
    store.ShowDialogs();
    // Switched off by hand so that the last check passes only if the No button turns the model on
    // again.
    At("WeaponSelection/Models/Gun6")->SetActive(false);
    ASSERT_TRUE(Press("InsufficientCash/NoButton"));
    EXPECT_FALSE(Shown("InsufficientCash"));
    EXPECT_TRUE(At("WeaponSelection/Models/Gun6")->ActiveSelf());
}

TEST_F(GunStoreTest, TwoQuickPressesOfBuyPayOnceAndSayNothingOfCoins) {
    engine.prefs->SetInt(keys::TotalEarning, 5000);
    Open();
    Pick(5);
    engine.Frames(2);
    ASSERT_TRUE(LooksLocked());
    ASSERT_TRUE(Press("WeaponSelection/BuyButton"));
    // Just one frame, because the buy button is still up then. A second frame would replace it
    // with the play button and the next press would test nothing.
    engine.Frame();
    ASSERT_TRUE(Press("WeaponSelection/BuyButton"));
    // One payment leaves 3500; a second would have left 2000.
    EXPECT_EQ(Coins(), 5000 - 1500);
    EXPECT_FALSE(Shown("InsufficientCash"));
    EXPECT_TRUE(Shown("WeaponSelection"));
}

TEST_F(GunStoreTest, PlayingAWeaponRemembersItForTheNextVisit) {
    // Owned before the store opens, so that the play button is offered for it.
    engine.prefs->SetInt(GunSelection::KeyOf(4), 1);
    Open();
    Pick(4);
    engine.Frames(2);
    ASSERT_FALSE(LooksLocked());
    ASSERT_TRUE(Press("WeaponSelection/PlayButton"));
    // The saved value is the index from 0, so 4 stands for the model named "Gun5".
    EXPECT_EQ(engine.prefs->GetInt(keys::Gun), 4);
    EXPECT_TRUE(engine.log.Contains("Gun :4"));
    EXPECT_TRUE(Shown("LoadingPanel"));
    EXPECT_FALSE(Shown("WeaponSelection"));
    // The level screen it heads for is the lobby's own: the lobby opens again on it.
    engine.Frames(10 * 60 + 2);
    EXPECT_EQ(engine.log.ErrorCount(), 0u);
    EXPECT_EQ(engine.scenes.ActiveScene().Name(), content::kLobby);
    EXPECT_TRUE(MainMenuScript::instance->UIMenu[MainMenuScript::kLevelSelectionPanel]
                    ->ActiveSelf());
    EXPECT_FALSE(Panel()->ActiveSelf());

    // The static would still hold 4 from the first visit. Setting it to 0 makes the check below
    // depend on the saved weapon.
    GunSelection::activeObjectIdx = 0;
    Open();
    EXPECT_EQ(GunSelection::activeObjectIdx, 4);
    EXPECT_TRUE(Shown("WeaponSelection/Models/Gun5"));
    EXPECT_FALSE(Shown("WeaponSelection/Models/Gun1"));
}

TEST_F(GunStoreTest, AWeaponOutsideTheListIsRefused) {
    // Valid indexes are 0 to 9. A saved 15 falls back to the first weapon when the store opens.
    engine.prefs->SetInt(keys::Gun, 15);  // from a longer list than this store's
    GunSelection& store = Open();
    EXPECT_EQ(GunSelection::activeObjectIdx, 0);
    // Tries the first index past the end, 10, and then one below the start. Both must leave the
    // selection and the model on show as they were.
    store.SelectGun(kWeapons);
    store.SelectGun(-1);
    EXPECT_EQ(GunSelection::activeObjectIdx, 0);
    EXPECT_TRUE(Shown("WeaponSelection/Models/Gun1"));
    engine.Frame();
    EXPECT_FALSE(LooksLocked());
}

}  // namespace
