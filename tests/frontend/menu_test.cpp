// The small main menu: the starting coins, the back key over its dialogs, the loading wait
// before the weapon panel, and the privacy, mode and link buttons.
#include "frontend/menu.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/store/prefs_store.h"
#include "platform/test_fixture.h"
#include "platform/ui/ui.h"
#include "state/saved_keys.h"

using platform::GameObject;

namespace {

// Each test calls Build() first, which leaves the menu created but not started; the first
// engine.Frame() then runs its start. The helpers read through the menu handle, so Clicks() before
// Build() would follow an empty handle.
class MenuTest : public platform::test::EngineTest {
protected:
    /// The menu's scene: its panels under one canvas, the main menu showing and the dialogs
    /// hidden, the way the scene opens. Nothing has started yet.
    Menu& Build() {
        LiveScene();
        GameObject* canvas = GameObject::Create("Canvas");
        auto panel = [&](const char* name, bool shown) {
            GameObject* o = GameObject::Create(name, canvas);
            o->SetActive(shown);
            return o;
        };
        menu = canvas->AddComponent<Menu>();
        menu->MainMenuPanel = panel("MainMenuPanel", true);
        menu->loading = panel("loading", false);
        menu->GunSelectionPanel = panel("GunSelectionPanel", false);
        menu->exitPanel = panel("exitPanel", false);
        menu->privacyPolicyPanel = panel("privacyPolicyPanel", false);
        menu->WatchVideo = panel("WatchVideo", false);
        menu->playbutton = panel("playbutton", false);
        menu->quitbutton = panel("quitbutton", false);
        GameObject* coins = panel("totalearning", true);
        menu->totalearning = coins->AddComponent<platform::Text>();
        auto* click = canvas->AddComponent<platform::AudioSource>();
        // Keeps the source from playing by itself, so that each entry in its history is a click
        // the menu asked for.
        click->playOnAwake = false;
        click->SetClip(platform::MakeClip("click", 0.2f));
        menu->MusicButton = click;
        return *menu;
    }

    // An unset handle counts as not shown. A false result therefore does not prove that the panel
    // exists, while a true one does.
    bool Shown(const platform::Handle<GameObject>& o) const { return o && o->ActiveSelf(); }
    // The tap is only queued here; the frame that follows delivers it to the menu. One press
    // therefore also moves the game on by one frame.
    void BackKey() {
        engine.Get<platform::Input>().QueueKeyTap(platform::Key::Escape);
        engine.Frame();
    }
    // Counts plays since the source was made, not since the last call, so a test that has already
    // pressed buttons takes the count before and compares the difference.
    std::size_t Clicks() const { return menu->MusicButton->History().size(); }

    platform::Handle<Menu> menu;
};

TEST_F(MenuTest, StartGivesAFreshInstallItsCoinsOnceAndKeepsAStoredBalance) {
    struct Case {
        std::optional<int> stored;
        int expected;
    };
    // A stored 0 is a spent balance, not a fresh install.
    for (const Case c : {Case{std::nullopt, 300}, Case{0, 0}, Case{1234, 1234}}) {
        // The pass before has left a balance in the store (300 after the first case), so it is
        // wiped before each case sets up its own.
        engine.prefs->DeleteAll();
        if (c.stored) engine.prefs->SetInt(keys::TotalEarning, *c.stored);
        Build();
        // Frozen between building and the first frame, so the scale of 1 read below can only come
        // from the menu's start.
        engine.time.SetTimeScale(0.0f);
        engine.Frame();
        // The fallback of -1 differs from each expected balance. In the fresh case it shows that
        // 300 was really written to the store, not just put on the label.
        EXPECT_EQ(engine.prefs->GetInt(keys::TotalEarning, -1), c.expected);
        EXPECT_EQ(menu->totalearning->text, std::to_string(c.expected));
        EXPECT_EQ(engine.time.TimeScale(), 1.0f);
    }
}

TEST_F(MenuTest, BackKeyWithNoDialogTogglesTheExitPanel) {
    Build();
    engine.Frame();
    BackKey();
    EXPECT_TRUE(menu->isExit);
    EXPECT_TRUE(Shown(menu->exitPanel));
    BackKey();
    EXPECT_FALSE(menu->isExit);
    EXPECT_FALSE(Shown(menu->exitPanel));
    EXPECT_TRUE(Shown(menu->MainMenuPanel));
    // Two presses open and close the panel, and neither asks the application to quit. That is left
    // to the panel's own button.
    EXPECT_FALSE(engine.application.QuitRequested());
}

TEST_F(MenuTest, BackKeyClosesOnlyTheOpenDialogAndBringsTheMainMenuBack) {
    struct Case {
        const char* name;
        // Member pointers let one loop body open each dialog through its own button method and
        // then look at the panel that belongs to it.
        void (Menu::*open)();
        platform::Handle<GameObject> Menu::*dialog;
    };
    const Case cases[] = {
        {"watch video", &Menu::shop, &Menu::WatchVideo},
        {"exit button", &Menu::ExitFun, &Menu::exitPanel},
        {"privacy policy", &Menu::PrivacyPolicyShowPanel, &Menu::privacyPolicyPanel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        engine.Frame();
        ((*menu).*c.open)();
        // These two checks stop the test if the button did not swap the panels. Otherwise the
        // checks after the key could pass without the key having done anything.
        ASSERT_FALSE(Shown(menu->MainMenuPanel));
        ASSERT_TRUE(Shown((*menu).*c.dialog));
        BackKey();
        EXPECT_FALSE(Shown((*menu).*c.dialog));
        EXPECT_TRUE(Shown(menu->MainMenuPanel));
        EXPECT_FALSE(menu->isExit || menu->isWatchVideo || menu->isPrivacyPolicy);
        // The key closed the dialog; it did not open the exit panel as well.
        EXPECT_FALSE(Shown(menu->exitPanel));
    }
}

TEST_F(MenuTest, BackKeyLeavesTwoOpenDialogsToTheirButtons) {
    Build();
    engine.Frame();
    // Neither method closes the other's dialog, so both flags are up when the key arrives, and the
    // key then changes neither the flags nor the panels.
    menu->shop();
    menu->ExitFun();
    BackKey();
    EXPECT_TRUE(menu->isWatchVideo && menu->isExit);
    EXPECT_TRUE(Shown(menu->WatchVideo));
    EXPECT_TRUE(Shown(menu->exitPanel));
}

TEST_F(MenuTest, PlayShowsTheLoadingForSevenGameSecondsThenTheWeaponPanel) {
    Build();
    engine.Frame();
    menu->Play();
    EXPECT_EQ(Clicks(), 1u);
    EXPECT_FALSE(Shown(menu->MainMenuPanel));
    EXPECT_TRUE(Shown(menu->loading));
    // 7 * 60 - 5 is 415 frames, about 6.9 seconds at 60 frames a second. The 10 frames further
    // down make it 425, about 7.1, so the switch has to fall in between without being tied to an
    // exact frame.
    engine.Frames(7 * 60 - 5);
    EXPECT_TRUE(Shown(menu->loading));
    EXPECT_FALSE(Shown(menu->GunSelectionPanel));
    engine.Frames(10);
    EXPECT_FALSE(Shown(menu->loading));
    EXPECT_TRUE(Shown(menu->GunSelectionPanel));
}

TEST_F(MenuTest, ButtonsStoreTheirKeysAndOpenTheirAddresses) {
    Build();
    engine.Frame();

    menu->ModeSelection(2);
    EXPECT_EQ(engine.prefs->GetInt(keys::ModeIndex, -1), 2);

    menu->PrivacyPolicyShowPanel();
    menu->PrivacyPolicyHidePanel();
    EXPECT_FALSE(menu->isPrivacyPolicy);
    EXPECT_FALSE(Shown(menu->privacyPolicyPanel));
    EXPECT_EQ(engine.prefs->GetInt(keys::privacypolicy, 0), 1);
    // Tests for the key itself, since a fallback value could not tell an unwritten key from a
    // stored 0. It has to come before the second way of closing the panel, which does write this
    // key.
    EXPECT_FALSE(engine.prefs->HasKey(keys::IsfirstTime));

    menu->PrivacyPolicyShowPanel();
    menu->HidePrivacyPolicypanel();
    EXPECT_EQ(engine.prefs->GetInt(keys::IsfirstTime, 0), 1);
    EXPECT_TRUE(Shown(menu->MainMenuPanel));

    // Closing the panel has already stored privacypolicy as 1. Clearing the store makes sure the 1
    // read below was written by PrivacyPolicy().
    engine.prefs->DeleteAll();
    const std::size_t before = Clicks();
    menu->PrivacyPolicy("https://example.com/policy");
    EXPECT_EQ(engine.application.OpenedAddresses().back(), "https://example.com/policy");
    EXPECT_EQ(engine.prefs->GetInt(keys::privacypolicy, 0), 1);
    menu->visitPrivacyPolicy();
    EXPECT_EQ(engine.application.OpenedAddresses().back(), menu->privacyPolicyAddress);
    menu->MoreApps();
    menu->RateUs();
    // Four methods were called since the count was taken, and three clicks were added. Only the
    // two policy calls opened an address; MoreApps() and RateUs() opened none.
    EXPECT_EQ(Clicks(), before + 3);
    EXPECT_EQ(engine.application.OpenedAddresses().size(), 2u);

    menu->Back_To_MainMenu();
    EXPECT_TRUE(Shown(menu->playbutton) && Shown(menu->quitbutton));
    // Refusing comes before accepting, because a quit request that is already up would hide what
    // NoQuit() does.
    menu->NoQuit();
    EXPECT_FALSE(engine.application.QuitRequested());
    menu->YesExit();
    EXPECT_TRUE(engine.application.QuitRequested());
}

}  // namespace
