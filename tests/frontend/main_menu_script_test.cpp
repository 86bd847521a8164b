// The lobby's controller as the shipped lobby holds it: what its start shows, its panels and
// dialogs, the frame-rate test object on real time, the buttons' reveal, the coin videos through
// the real advert loader, the pages it opens, and the random colours and tips.
#include "frontend/main_menu_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "content/scenes.h"
#include "platform/ads/ads.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/store/prefs_store.h"
#include "platform/base/random.h"
#include "platform/input/touch_input.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "state/level_manegs.h"
#include "state/saved_keys.h"

using platform::GameObject;

namespace {

// Frames per simulated second. The helper Seconds and the raw frame counts below both rely on one
// frame moving the clock by 1/60 s.
constexpr int kFps = 60;

/// Counts how often its object's panel was switched on.
class EnableCounter : public platform::Script<EnableCounter> {
public:
    static constexpr std::string_view kTypeName = "EnableCounter";
    // A component added to an inactive object is not enabled yet, so this count stays at 0 until
    // the panel is first shown.
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    int enables = 0;
    int disables = 0;
};

// Time moves only with the frames a test asks for, so delays can be checked to the exact frame
// however fast the machine runs.
app::SessionOptions ScriptedRun() {
    app::SessionOptions options;
    options.manualClock = true;
    return options;
}

class MainMenuTest : public ::testing::Test {
protected:
    // Must stay declared above the engine reference: members are initialised in this order, and
    // the reference is taken from the finished session.
    app::Session session{ScriptedRun()};
    platform::Engine& engine = session.Engine();

    // The switch is static and outlives the session, so it is turned off here to keep one test's
    // setting out of the next.
    ~MainMenuTest() override { LevelManegs::analyticsOn = false; }

    /// The lobby as the app reaches it: through the splash, whose advert loader stays.
    void FromSplash() {
        // Two seconds of frames must be enough for the splash to hand over to the lobby. A failed
        // ASSERT here returns from this helper only; the calling test runs on.
        engine.Frames(2 * kFps);
        ASSERT_EQ(engine.scenes.ActiveScene().Name(), content::kLobby);
        engine.Frame();  // the lobby's start
        ASSERT_TRUE(MainMenuScript::instance);
    }
    /// The lobby loaded at once, with `beforeStart` run after its objects woke.
    void EnterLobby(const std::function<void()>& beforeStart = {}) {
        // Loading only requests the switch and ApplyPendingSwitch carries it out. Doing both by
        // hand, rather than inside a frame, opens the gap between wake and start that
        // `beforeStart` needs.
        ASSERT_TRUE(engine.scenes.LoadScene(content::kLobby));
        engine.scenes.ApplyPendingSwitch();
        if (beforeStart) beforeStart();
        engine.Frame();
        ASSERT_TRUE(MainMenuScript::instance);
    }

    MainMenuScript& Menu() { return *MainMenuScript::instance; }
    // Searches the current scene at each call, so no pointer from an earlier lobby is reused after
    // a reload. Inactive objects are found too, which lets tests switch on hidden panels.
    GameObject* At(std::string_view path) { return engine.scenes.ActiveScene().FindPath(path); }
    // Needs the parents to be active as well, not just the object's own switch. A path without an
    // object also gives false, so a false result alone doesn't show that the object exists.
    bool Active(std::string_view path) {
        GameObject* o = At(path);
        return o && o->ActiveInHierarchy();
    }
    // Press has to report success, so a test first shows the panel that holds the button and, for
    // the main menu, waits for the reveal.
    void Click(std::string_view path) {
        GameObject* o = At(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->GetComponent<platform::Button>()->Press()) << path;
    }
    // Reads the saved total rather than the label, so the label needs a check of its own.
    int Coins() const { return engine.prefs->GetInt(keys::TotalEarning, 0); }
    // Adding 0.5 before the cut to int rounds to the nearest frame. Without it a product such as
    // 5.9 * 60 could land just under 354 and lose a frame.
    void Seconds(double s) { engine.Frames(static_cast<int>(s * kFps + 0.5)); }
};

constexpr std::string_view kMain = "/LobbyCanvas/Panels/MainMenuPanel";
constexpr std::string_view kPrivacy = "/LobbyCanvas/Panels/PrivacyPolicyPanel";

TEST_F(MainMenuTest, StartUnfreezesShowsCoinsATipAndThePrivacyNotice) {
    engine.prefs->SetInt(keys::TotalEarning, 1234);
    EnterLobby([&] {
        // The freeze and the hidden cursors are set after the wake, so the values checked below
        // can only come from the start or the frame that runs it.
        engine.time.SetTimeScale(0.0f);
        engine.Get<platform::TouchInput>().cursorVisible = false;
        engine.Get<platform::Input>().cursorVisible = false;
    });
    EXPECT_EQ(engine.time.TimeScale(), 1.0f);
    EXPECT_EQ(At("/LobbyCanvas/TopBar/EarningText")->GetComponent<platform::Text>()->text, "1234");
    EXPECT_FALSE(Active(kMain));
    EXPECT_TRUE(Active(kPrivacy));
    EXPECT_EQ(engine.Get<platform::Input>().cursorLockState, platform::CursorLockMode::Confined);
    EXPECT_TRUE(engine.Get<platform::Input>().cursorVisible);
    EXPECT_TRUE(engine.Get<platform::TouchInput>().cursorVisible);
    EXPECT_FALSE(Menu().isExit || Menu().isLevelSelection || Menu().isSettingsPanel ||
                 Menu().isPrivacyPolicy);

    // The tip is drawn at random, so the check is that it belongs to the drawable part of the
    // table, not that it equals one text.
    const std::string tip = Menu().LoadingText->text;
    const auto drawn = MainMenuScript::kLoadingTips;
    // find returns the end of the searched range when nothing matches, so being unequal to that
    // end means the tip was found.
    EXPECT_NE(std::find(drawn.begin(), drawn.begin() + MainMenuScript::kDrawnTips, tip),
              drawn.begin() + MainMenuScript::kDrawnTips)
        << tip;
    // Compares component addresses: the controller's text must be the very label in the loading
    // panel, not another one with the same words.
    EXPECT_EQ(At("/LobbyCanvas/LoadingPanel/LoadingText")->GetComponent<platform::Text>(),
              Menu().LoadingText.Get());
}

TEST_F(MainMenuTest, LoadingTipsComeFromTheFirstThreeOnly) {
    EnterLobby();
    std::vector<int> seen(MainMenuScript::kLoadingTips.size(), 0);
    for (int i = 0; i < 200; ++i) {
        // A copy of the generator gives the coming draw without using it up. This holds only while
        // Update_Loading_text makes this draw first, with the same bounds.
        platform::Random next = engine.random;
        const int expected = next.Range(0, MainMenuScript::kDrawnTips);
        Menu().Update_Loading_text();
        ASSERT_EQ(Menu().LoadingText->text, MainMenuScript::kLoadingTips[expected]);
        ++seen[static_cast<std::size_t>(expected)];
    }
    // With 200 draws each of the three tips should turn up, which shows that the range has no dead
    // end.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

TEST_F(MainMenuTest, MainMenuEventOnlyBeforeTheLevelScreenWasSetUpAndWithAnalyticsOn) {
    struct Case {
        bool analyticsOn;
        int startFirsted;  // -1 leaves the key absent
        bool logged;
    };
    // An absent key and a stored 0 both count as not set up yet, while 1 and 2 both suppress the
    // event. With analytics off, even a 0 logs nothing.
    const Case cases[] = {
        {true, -1, true}, {true, 0, true}, {true, 1, false}, {true, 2, false}, {false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.analyticsOn << " " << c.startFirsted);
        // The switch and the key are set before the lobby is entered because the event is decided
        // on the way in.
        LevelManegs::analyticsOn = c.analyticsOn;
        if (c.startFirsted < 0)
            engine.prefs->DeleteKey(keys::StartFirsted);
        else
            engine.prefs->SetInt(keys::StartFirsted, c.startFirsted);
        // Events pile up in the one engine over all cases, so only the difference between the two
        // counts belongs to this entry.
        const auto before = std::count(engine.analytics.Events().begin(),
                                       engine.analytics.Events().end(), "MainMenu");
        EnterLobby();
        const auto after = std::count(engine.analytics.Events().begin(),
                                      engine.analytics.Events().end(), "MainMenu");
        EXPECT_EQ(after - before, c.logged ? 1 : 0);
    }
}

TEST_F(MainMenuTest, AfterAWonStoryMissionTheStoryListOpensOnceAndTheFogGoes) {
    // The flag is static, which is how a request made in one scene reaches the lobby loaded after
    // it.
    LevelManegs::OnStoryLevelSelection = true;
    // Fog is switched on by hand first, so that finding it off afterwards proves the start removed
    // it.
    EnterLobby([&] { At("/LobbyCanvas/Fog")->SetActive(true); });
    EXPECT_TRUE(Active("/LobbyCanvas/Panels/StoryPanel"));
    EXPECT_FALSE(Active("/LobbyCanvas/Fog"));
    EXPECT_FALSE(Active(kPrivacy));
    // The flag is used up by the first entry. If it stayed set, the second entry below would open
    // the story list again instead of the privacy notice.
    EXPECT_FALSE(LevelManegs::OnStoryLevelSelection);

    EnterLobby();
    EXPECT_FALSE(Active("/LobbyCanvas/Panels/StoryPanel"));
    EXPECT_TRUE(Active(kPrivacy));
}

TEST_F(MainMenuTest, EnableMenuShowsOnePanelAndReenablesOneAlreadyShown) {
    EnterLobby();
    GameObject* settings = At("/LobbyCanvas/Panels/SettingsPanel");
    auto* counter = settings->AddComponent<EnableCounter>();  // inactive: wakes when shown
    Menu().EnableMenu(settings);
    EXPECT_EQ(counter->enables, 1);
    // Asking for the panel already showing switches it off and on once, so scripts that refresh in
    // OnEnable run again: disables goes to 1 and enables to 2.
    Menu().EnableMenu(settings);
    EXPECT_EQ(counter->disables, 1);
    EXPECT_EQ(counter->enables, 2);
    // Looks at each panel's own switch: after the call the requested one is on and the rest of the
    // list is off.
    for (const auto& panel : Menu().UIMenu) {
        EXPECT_EQ(panel->ActiveSelf(), panel.Get() == settings) << panel->Name();
    }
    Menu().EnableMenu(nullptr);  // a binding to an object that is gone changes nothing
    EXPECT_TRUE(settings->ActiveSelf());
}

TEST_F(MainMenuTest, FrameRateObjectShowsFifteenRealSecondsOnlyBeforeAProbeResult) {
    struct Case {
        int saved;  // -1 leaves the key absent
        bool shown;
    };
    // Absent and 0 mean no result yet. The -3 case is a marker that stores 30, so a larger result
    // is covered beside the plain 1.
    for (const Case c : {Case{-1, true}, Case{0, true}, Case{1, false}, Case{-3, false}}) {
        SCOPED_TRACE(c.saved);
        if (c.saved == -1)
            engine.prefs->DeleteKey(keys::GM_FPS_D);
        else
            engine.prefs->SetInt(keys::GM_FPS_D, c.saved == -3 ? 30 : c.saved);
        EnterLobby();
        // A freeze does not hold it up: the probe counts real time.
        engine.time.SetTimeScale(0.0f);
        EXPECT_EQ(Active("/FpsGarbage"), c.shown);
        // 15 s are 900 frames. After 899 of them the object is still on, and the single frame
        // below is the 900th, which switches it off.
        engine.Frames(15 * kFps - 1);
        EXPECT_EQ(Active("/FpsGarbage"), c.shown);
        engine.Frame();
        EXPECT_FALSE(Active("/FpsGarbage"));
        engine.time.SetTimeScale(1.0f);
    }
}

/// A lobby controller of its own, with three buttons and no panels.
class SmallMenu : public ::testing::Test {
protected:
    // Declared before the menu and the buttons, since those are objects living in this engine.
    platform::Engine engine;
    MainMenuScript* menu = nullptr;
    std::vector<GameObject*> buttons;

    SmallMenu() {
        // A scene has to exist before the objects are created, as they need one to live in.
        engine.scenes.CreateEmptyScene("T");
        for (int i = 0; i < 3; ++i) {
            buttons.push_back(GameObject::Create("Button" + std::to_string(i)));
        }
        menu = GameObject::Create("Menu")->AddComponent<MainMenuScript>();
        // The list is filled before the first frame because the controller's start runs in that
        // frame. The panel list stays empty on purpose.
        for (GameObject* b : buttons) menu->LobbyBtn.emplace_back(b);
        engine.Frame();
    }
    // The controller's static members would otherwise outlive this engine and reach the next test.
    ~SmallMenu() override { MainMenuScript::ResetStatics(); }

    // One digit per button in list order, so "001" means that only the last button is on.
    std::string Shown() const {
        std::string s;
        for (GameObject* b : buttons) s += b->ActiveSelf() ? '1' : '0';
        return s;
    }
};

TEST_F(SmallMenu, LobbyButtonsAppearFromTheLastEveryPointTwoGameSeconds) {
    menu->AnimateMainMenu();
    EXPECT_EQ(Shown(), "001");
    // The step is 0.2 s, or 12 frames at 60 per second: 11 frames change nothing and the twelfth
    // shows the next button.
    engine.Frames(11);
    EXPECT_EQ(Shown(), "001");
    engine.Frame();
    EXPECT_EQ(Shown(), "011");
    engine.Frames(11);
    EXPECT_EQ(Shown(), "011");
    engine.Frame();
    EXPECT_EQ(Shown(), "111");

    // Game time: a freeze holds the reveal.
    menu->AnimateMainMenu();
    engine.time.SetTimeScale(0.0f);
    engine.Frames(60);
    EXPECT_EQ(Shown(), "001");
    engine.time.SetTimeScale(1.0f);
    // The 60 frozen frames count for nothing, so the full 12 frames are still needed once time
    // runs again.
    engine.Frames(12);
    EXPECT_EQ(Shown(), "011");

    // A second reveal starts over instead of racing the first.
    menu->AnimateMainMenu();
    EXPECT_EQ(Shown(), "001");
    // A first run still alive would switch on button 0 within these 12 frames and give "111", so
    // "011" shows that it was stopped.
    engine.Frames(12);
    EXPECT_EQ(Shown(), "011");
}

TEST_F(SmallMenu, MissingPanelsAreReportedNotFollowed) {
    // Already logged by the fixture's first frame: the start itself asks for panel 0.
    EXPECT_TRUE(engine.log.Contains("MainMenuScript has no menu panel 0"));
    menu->PlaySelection3();
    // PlaySelection3 waits two seconds, or 120 frames, before it asks for panel 1. One extra frame
    // makes sure the delay has run out.
    engine.Frames(2 * 60 + 1);
    EXPECT_TRUE(engine.log.Contains("MainMenuScript has no menu panel 1"));
    menu->PrivacyPolicyHidePanel();  // no panel, but the buttons still come in
    EXPECT_EQ(Shown(), "001");
    // Neither the warning object nor the image exists here; both calls just have to return.
    menu->WarningMsg();
    menu->ChangeColor(nullptr);
}

TEST_F(MainMenuTest, CoinVideoPaysItsAmountOncePerWatchedVideo) {
    // Comes in through the splash because the advert loader is created there, and real videos need
    // it.
    FromSplash();
    platform::AdsFacade& ads = platform::Ads();
    // The first request finds no video loaded yet and only starts a load.
    Menu().FreeCash(250);
    Seconds(0.5);
    EXPECT_EQ(Coins(), 0);
    Menu().WatchVideoHere();
    Seconds(0.5);
    EXPECT_EQ(Coins(), 250);
    // The payment has to reach the label on screen as well as the save.
    EXPECT_EQ(Menu().EarningText->text, "250");
    // A paid handler removes itself, which is why the stray grant below adds nothing.
    EXPECT_EQ(ads.RewardHandlerCount(), 0u);
    ads.GiveReward();  // a stray second grant finds nothing registered
    EXPECT_EQ(Coins(), 250);

    // The last FreeCash amount again, not the scene's.
    Menu().WatchVideoHere();
    Seconds(0.5);
    EXPECT_EQ(Coins(), 500);

    // A skipped video pays nothing and its handler waits for the next reset.
    engine.Get<platform::AdNetwork>().Settings().videoOutcome = platform::VideoOutcome::Skipped;
    Menu().FreeCash(100);
    Seconds(0.5);
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(ads.RewardHandlerCount(), 1u);
    engine.Get<platform::AdNetwork>().Settings().videoOutcome =
        platform::VideoOutcome::WatchedToEnd;
    Menu().WatchVideoHere();
    Seconds(0.5);
    // 500 + 100 = 600. Had the handler left by the skipped video stayed beside the new one, both
    // would pay and the total would be 700.
    EXPECT_EQ(Coins(), 600);
}

TEST_F(MainMenuTest, CoinVideoButtonPaysTheScenesAmount) {
    FromSplash();
    Click("/LobbyCanvas/Panels/PrivacyPolicyPanel/AcceptButton");
    // Gives the button reveal time to finish, so that the menu's buttons can be pressed.
    Seconds(3.0);
    platform::Ads().ShowRewardedVideo();  // the loader has a video ready from here on
    Seconds(0.5);
    Click("/LobbyCanvas/Panels/MainMenuPanel/CoinVideoButton");
    Seconds(0.5);
    EXPECT_EQ(Coins(), 250);
    // The shop has to be showing before its button takes a press.
    Menu().EnableMenu(At("/LobbyCanvas/Panels/ShopPanel"));
    Click("/LobbyCanvas/Panels/ShopPanel/FreeCashButton");
    Seconds(0.5);
    // The two buttons carry different amounts: 250 from the main menu, then 500 from the shop,
    // makes 750.
    EXPECT_EQ(Coins(), 750);
}

TEST_F(MainMenuTest, CoinVideoEdgesLeftLobbyAndFullPurse) {
    // No splash and so no loader here: rewards are granted by hand through GiveReward, which
    // isolates the payment itself.
    EnterLobby();
    platform::AdsFacade& ads = platform::Ads();
    // The purse stops at the largest count instead of wrapping into a debt.
    engine.prefs->SetInt(keys::TotalEarning, std::numeric_limits<int>::max() - 10);
    Menu().FreeCash(250);
    ads.GiveReward();
    EXPECT_EQ(Coins(), std::numeric_limits<int>::max());

    // A video finishing after the lobby has gone grants nothing.
    engine.prefs->SetInt(keys::TotalEarning, 0);
    Menu().FreeCash(250);
    ASSERT_TRUE(engine.scenes.LoadScene(2));
    engine.scenes.ApplyPendingSwitch();
    engine.Frame();
    // The handler was registered by a controller that the scene switch has destroyed, so it must
    // notice this and leave the save at 0.
    ads.GiveReward();
    EXPECT_EQ(Coins(), 0);
}

TEST_F(MainMenuTest, PlayChoicesShowTheWaitingEffectThenGoOn) {
    struct Case {
        void (MainMenuScript::*choice)();
        const char* logLine;
        double delay;
        bool fireAfter;
        bool choicePanelAfter;
    };
    // The first two choices wait six seconds and the third only two. Only the third ends by
    // bringing up the play choice panel.
    const Case cases[] = {
        {&MainMenuScript::PlaySelection, "PlaySelection", 6.0, false, false},
        {&MainMenuScript::PlaySelection2, "PlaySelection2", 6.0, true, false},
        {&MainMenuScript::PlaySelection3, "PlaySelection3", 2.0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine);
        EnterLobby();
        // Clears what earlier cases logged. "PlaySelection" is also part of the two longer names,
        // so old lines could satisfy the check.
        engine.log.Clear();
        // Switched on beforehand so that its state after the delay shows what the choice did with
        // it.
        At("/LobbyCanvas/LoadingPanel")->SetActive(true);
        (Menu().*c.choice)();
        EXPECT_TRUE(engine.log.Contains(c.logLine));
        EXPECT_TRUE(Active("/LobbyCanvas/Fog"));
        EXPECT_TRUE(Active("/FireParticle"));
        // Stops 6 frames short of the delay and then runs those 6, so an effect that ends too
        // early is caught as well as one that ends late.
        Seconds(c.delay - 0.1);
        EXPECT_TRUE(Active("/LobbyCanvas/Fog"));
        Seconds(0.1);
        EXPECT_FALSE(Active("/LobbyCanvas/Fog"));
        EXPECT_EQ(Active("/FireParticle"), c.fireAfter);
        // One flag serves both checks: the loading panel stays on in just the case that brings up
        // the choice panel.
        EXPECT_EQ(Active("/LobbyCanvas/LoadingPanel"), c.choicePanelAfter);
        EXPECT_EQ(Active("/LobbyCanvas/Panels/PlayChoicePanel"), c.choicePanelAfter);
    }
}

TEST_F(MainMenuTest, PrivacyNoticeStoresItsKeyBringsTheMenuInAndOpensThePolicy) {
    EnterLobby();
    Click("/LobbyCanvas/Panels/PrivacyPolicyPanel/ReadPolicyButton");
    ASSERT_FALSE(engine.application.OpenedAddresses().empty());
    EXPECT_EQ(engine.application.OpenedAddresses().back(), Menu().privacyPolicyAddress);
    // Reading the policy is not accepting it; the key is stored only by the accept button.
    EXPECT_FALSE(engine.prefs->HasKey(keys::privacypolicy));

    Click("/LobbyCanvas/Panels/PrivacyPolicyPanel/AcceptButton");
    EXPECT_EQ(engine.prefs->GetInt(keys::privacypolicy, 0), 1);
    EXPECT_FALSE(Active(kPrivacy));
    EXPECT_TRUE(Active(kMain));
    // The buttons come in from the last one.
    EXPECT_TRUE(Menu().LobbyBtn.back()->ActiveSelf());
    EXPECT_FALSE(Menu().LobbyBtn.front()->ActiveSelf());
    // The last button shows at once, so n buttons need (n - 1) * 0.2 s. Waiting n steps leaves one
    // to spare: three buttons need 0.4 s and get 0.6 s.
    Seconds(0.2 * static_cast<double>(Menu().LobbyBtn.size()));
    for (const auto& button : Menu().LobbyBtn) EXPECT_TRUE(button->ActiveSelf()) << button->Name();

    Click("/LobbyCanvas/Panels/MainMenuPanel/PrivacyPolicyButton");
    EXPECT_TRUE(Menu().isPrivacyPolicy);
    EXPECT_TRUE(Active(kPrivacy));
    EXPECT_FALSE(Active(kMain));
    Menu().PrivacyPolicy("https://example.org/other-policy");
    // Opening a policy address also closes the notice's state, so the flag set by the menu button
    // is cleared.
    EXPECT_FALSE(Menu().isPrivacyPolicy);
    EXPECT_EQ(engine.application.OpenedAddresses().back(), "https://example.org/other-policy");

    // The settings link follows the address setting as it is now.
    Menu().privacyPolicyAddress = "https://example.org/policy-v2";
    Menu().EnableMenu(At("/LobbyCanvas/Panels/SettingsPanel"));
    Click("/LobbyCanvas/Panels/SettingsPanel/PrivacyPolicyLink");
    EXPECT_EQ(engine.application.OpenedAddresses().back(), "https://example.org/policy-v2");
}

TEST_F(MainMenuTest, ExitDialogAsksFirstAndYesQuits) {
    EnterLobby();
    Click("/LobbyCanvas/Panels/PrivacyPolicyPanel/AcceptButton");
    Seconds(3.0);
    Click("/LobbyCanvas/Panels/MainMenuPanel/ExitButton");
    EXPECT_TRUE(Menu().isExit);
    EXPECT_TRUE(Active("/LobbyCanvas/Panels/ExitPanel"));
    // Either line will do, as an advert may or may not be ready. What counts is that opening the
    // dialog asked for one.
    EXPECT_TRUE(engine.log.Contains("AdsFacade: exit advert from") ||
                engine.log.Contains("no advert ready for the exit moment"));
    Click("/LobbyCanvas/Panels/ExitPanel/NoButton");
    EXPECT_FALSE(Menu().isExit);
    EXPECT_TRUE(Active(kMain));
    EXPECT_FALSE(engine.application.QuitRequested());

    Click("/LobbyCanvas/Panels/MainMenuPanel/ExitButton");
    Click("/LobbyCanvas/Panels/ExitPanel/YesButton");
    EXPECT_TRUE(engine.application.QuitRequested());
}

TEST_F(MainMenuTest, DialogFlagsAndPageButtons) {
    EnterLobby();
    Menu().SettignsPanelTrue();
    EXPECT_TRUE(Menu().isSettingsPanel);
    Menu().SettignsPanelFalse();
    EXPECT_FALSE(Menu().isSettingsPanel);
    Menu().isLevelSelection = true;
    // Both buttons are switched off first, so finding them on proves that going back restores
    // them.
    Menu().playbutton->SetActive(false);
    Menu().quitbutton->SetActive(false);
    Menu().Back_To_MainMenu();
    EXPECT_FALSE(Menu().isLevelSelection);
    EXPECT_TRUE(Menu().playbutton->ActiveSelf());
    EXPECT_TRUE(Menu().quitbutton->ActiveSelf());

    Menu().RateUs();
    EXPECT_EQ(engine.application.OpenedAddresses().back(),
              "market://details?id=" + engine.application.identifier);
    Menu().MoreApps();
    EXPECT_EQ(engine.application.OpenedAddresses().back(),
              platform::Ads().settings.moreAppsAddress);

    // No frame runs before the check, so the key has to be written within the call.
    Menu().RewardedVideo();
    EXPECT_EQ(engine.prefs->GetInt(keys::UnlockWeapon, 0), 1);
}

TEST_F(MainMenuTest, WarningPunchesEachTimeItIsAsked) {
    EnterLobby();
    // The warning counts as visible only when its parents are active too, so its panel is brought
    // up first.
    Menu().EnableMenu(Menu().UIMenu[0].Get());
    Menu().WarningMsg();
    GameObject* warning = Menu().WarningObj.Get();
    EXPECT_TRUE(warning->ActiveInHierarchy());
    engine.Frames(5);
    EXPECT_TRUE(platform::Tweens().IsTweening(*warning));
    // About a second more is enough for the punch to end. It must leave the scale at exactly 1, or
    // repeated warnings would slowly change the size.
    engine.Frames(60);
    EXPECT_FALSE(platform::Tweens().IsTweening(*warning));
    EXPECT_FLOAT_EQ(warning->GetTransform().LocalScale().x, 1.0f);
    Menu().WarningMsg();
    EXPECT_TRUE(platform::Tweens().IsTweening(*warning));
}

TEST_F(MainMenuTest, DeleteAllEmptiesTheSaveAndTheCoinLabels) {
    // Number and text entries are both stored, so the wipe is checked across kinds of value.
    engine.prefs->SetInt(keys::TotalEarning, 900);
    engine.prefs->SetInt(keys::privacypolicy, 1);
    engine.prefs->SetString(keys::DateInitialized, "x");
    EnterLobby();
    // Given a stale text by hand, so the reset can be seen. The two labels use different formats,
    // "0" and "$ 0".
    Menu().GunPanelEarningText->text = "900";
    Menu().DeleteAll();
    EXPECT_TRUE(engine.prefs->Entries().empty());
    EXPECT_EQ(Menu().EarningText->text, "0");
    EXPECT_EQ(Menu().GunPanelEarningText->text, "$ 0");
}

TEST_F(MainMenuTest, ChangeColorFollowsItsTableAndDrawTenLeavesTheColour) {
    EnterLobby();
    auto* image =
        At("/LobbyCanvas/Panels/MainMenuPanel/PlayButton")->GetComponent<platform::Image>();
    // Entry i belongs to draw i + 1. The tenth entry only keeps the later ones in place, because
    // draw 10 sets no colour.
    const platform::Color table[] = {
        {0, 0, 0, 1},
        {1, 0, 0, 1},
        {0.5f, 0.5f, 0.5f, 1},
        {0, 1, 0, 1},
        {1, 0.921568632f, 0.0156862754f, 1},
        {0, 0, 1, 1},
        {0.5f, 0.5f, 0.5f, 1},
        {0, 1, 1, 1},
        {0, 0, 0, 0},
        {},
        {1, 0, 1, 1},
    };
    // Twelve slots, so that draws 1 to 11 can be used as indexes directly; slot 0 stays unused.
    std::vector<int> seen(12, 0);
    for (int i = 0; i < 400; ++i) {
        // Equal to no entry of the table, so an untouched image can be told from a recoloured one.
        const platform::Color marker{0.25f, 0.75f, 0.125f, 0.5f};
        image->color = marker;
        platform::Random next = engine.random;
        // The upper bound is excluded, giving 1 to 11. The draw comes from a copy, so ChangeColor
        // makes the same one: a 2 means table[1], red.
        const int draw = next.Range(1, 12);
        Menu().ChangeColor(image);
        ++seen[static_cast<std::size_t>(draw)];
        EXPECT_EQ(image->color, draw == 10 ? marker : table[draw - 1]) << draw;
    }
    for (int draw = 1; draw <= 11; ++draw)
        EXPECT_GT(seen[static_cast<std::size_t>(draw)], 0) << draw;
}

}  // namespace
