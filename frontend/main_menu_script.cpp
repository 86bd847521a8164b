/*
 * Runs the lobby: switches between its menu panels, times the waits after a play choice and pays
 * coins for rewarded videos. Awake publishes the instance and hooks the daily reward; Start then
 * restores game time, attaches the coin labels and opens the story or level panel if LevelManegs
 * asks for one. Panel turns an index into a panel or null, and EnableMenu makes the switch.
 * FreeCash and WatchVideoHere share tempamount, which increasetext reads once the video completes.
 * Delayed calls and routines are started by name, with the strings listed in DeclareOperations.
 */
#include "frontend/main_menu_script.h"

#include <algorithm>
#include <array>

#include "meta/daily_reward.h"
#include "platform/ads/ads.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/store/prefs_store.h"
#include "platform/input/touch_input.h"
#include "platform/tween/tween.h"
#include "state/level_manegs.h"
#include "state/saved_keys.h"
#include "state/wallet.h"

using platform::GameObject;
using platform::GameTime;
using platform::Handle;
using platform::Prefs;
using platform::Routine;
using platform::SetActive;

namespace {

/// ChangeColor's table, by draw 1 ... 11; an empty entry leaves the colour as it is.
struct DrawnColor {
    // When false, ChangeColor ignores `color` and the image keeps what it has.
    bool changes;
    platform::Color color;
};
// The position is the draw minus one, so the order matters. Grey stands at draws 3 and 7 and thus
// has two draws leading to it. Draw 9 has alpha 0 and makes the image invisible, while draw 10
// leaves it untouched.
constexpr std::array<DrawnColor, 11> kDrawnColors = {{
    {true, {0.0f, 0.0f, 0.0f, 1.0f}},
    {true, {1.0f, 0.0f, 0.0f, 1.0f}},
    {true, {0.5f, 0.5f, 0.5f, 1.0f}},
    {true, {0.0f, 1.0f, 0.0f, 1.0f}},
    {true, {1.0f, 0.921568632f, 0.0156862754f, 1.0f}},
    {true, {0.0f, 0.0f, 1.0f, 1.0f}},
    {true, {0.5f, 0.5f, 0.5f, 1.0f}},
    {true, {0.0f, 1.0f, 1.0f, 1.0f}},
    {true, {0.0f, 0.0f, 0.0f, 0.0f}},
    {false, {}},
    {true, {1.0f, 0.0f, 1.0f, 1.0f}},
}};

}  // namespace

// The strings are the names by which operations are called and need not equal the method names:
// RateUs is "_RateUs" and MoreApps is "_MoreApps". StartCoroutine, StopCoroutine and Invoke below
// use these strings too, so a renamed entry must be changed there as well.
void MainMenuScript::DeclareOperations(platform::OperationTable& table) {
    table.Add("EnableMenu", &MainMenuScript::EnableMenu);
    table.Add("AnimateMainMenu", &MainMenuScript::AnimateMainMenu);
    table.Add("WarningMsg", &MainMenuScript::WarningMsg);
    table.Add("CloseWarning", &MainMenuScript::CloseWarning);
    table.Add("_RateUs", &MainMenuScript::RateUs);
    table.Add("_MoreApps", &MainMenuScript::MoreApps);
    table.Add("ExitAdds", &MainMenuScript::ExitAdds);
    table.Add("PrivacyPolicy", &MainMenuScript::PrivacyPolicy);
    table.Add("visitPrivacyPolicy", &MainMenuScript::visitPrivacyPolicy);
    table.Add("PrivacyPolicyShowPanel", &MainMenuScript::PrivacyPolicyShowPanel);
    table.Add("PrivacyPolicyHidePanel", &MainMenuScript::PrivacyPolicyHidePanel);
    table.Add("Back_To_MainMenu", &MainMenuScript::Back_To_MainMenu);
    table.Add("SettignsPanelTrue", &MainMenuScript::SettignsPanelTrue);
    table.Add("SettignsPanelFalse", &MainMenuScript::SettignsPanelFalse);
    table.Add("ExitFun", &MainMenuScript::ExitFun);
    table.Add("NoQuit", &MainMenuScript::NoQuit);
    table.Add("YesQuit", &MainMenuScript::YesQuit);
    table.Add("LevelSelectionFalse", &MainMenuScript::LevelSelectionFalse);
    table.Add("RewardedVideo", &MainMenuScript::RewardedVideo);
    table.Add("FreeCash", &MainMenuScript::FreeCash);
    table.Add("WatchVideoHere", &MainMenuScript::WatchVideoHere);
    table.Add("DeleteAll", &MainMenuScript::DeleteAll);
    table.Add("PlaySelection", &MainMenuScript::PlaySelection);
    table.Add("PlaySelection2", &MainMenuScript::PlaySelection2);
    table.Add("PlaySelection3", &MainMenuScript::PlaySelection3);
    table.Add("ChangeColor", &MainMenuScript::ChangeColor);
    table.Add("shop", &MainMenuScript::shop);
    table.Add("Nowatchvideo", &MainMenuScript::Nowatchvideo);
    table.Add("OnDelay", &MainMenuScript::OnDelay);
    table.Add("AnimateModeSelection", &MainMenuScript::AnimateModeSelection);
    table.Add("Update_Loading_text", &MainMenuScript::Update_Loading_text);
    table.Add("FPS_checking", &MainMenuScript::FPS_checking);
    table.Add("LobbyAnimating", &MainMenuScript::LobbyAnimating);
    table.Add("LoadingDelay", &MainMenuScript::LoadingDelay);
    table.Add("LoadingDelay2", &MainMenuScript::LoadingDelay2);
    table.Add("LoadingDelay3", &MainMenuScript::LoadingDelay3);
}

// The hook captures nothing and looks the instance up when a reward is claimed, so it reaches the
// current lobby, or does nothing when there is none.
void MainMenuScript::Awake() {
    instance = this;
    DailyReward::afterClaim = [] {
        if (MainMenuScript* menu = instance.Get()) menu->AfterDailyReward();
    };
}

void MainMenuScript::AfterDailyReward() {
    // Opened from the main menu, the calendar was the only panel on screen; putting it away
    // alone would leave the player with nothing to press.
    const bool anyPanel = std::any_of(UIMenu.begin(), UIMenu.end(), [](const auto& panel) {
        // An empty slot counts as a panel that is not showing.
        return panel && panel->ActiveSelf();
    });
    if (!anyPanel && !UIMenu.empty()) EnableMenu(UIMenu[0].Get());
}

// Leaves the main menu panel hidden; a panel opens here only when a LevelManegs flag asks for it.
void MainMenuScript::Start() {
    instance = this;
    // The lobby may be entered from a paused game.
    GameTime().SetTimeScale(1.0f);
    platform::Engine& engine = platform::Engine::Current();
    auto& input = engine.Get<platform::Input>();
    input.cursorLockState = platform::CursorLockMode::Confined;
    input.cursorVisible = true;

    Update_Loading_text();
    SetActive(Panel(kMainMenuPanel), false);
    Coins().ShowOn(EarningText);
    Coins().ShowOn(GunPanelEarningText, CoinFormat::Dollars);
    // Counts lobby starts until the level screen has been set up once.
    if (Prefs().GetInt(keys::StartFirsted, 0) == 0 && LevelManegs::analyticsOn) {
        LogAnalyticsEvent("MainMenu");
    }
    isLevelSelection = false;
    isSettingsPanel = false;
    isExit = false;
    engine.Get<platform::TouchInput>().cursorVisible = true;

    // Both requests are cleared once handled, so the next lobby start does not open the same panel
    // again. If both are set, the level selection wins: it is handled second, and EnableMenu puts
    // the story panel away.
    if (LevelManegs::OnStoryLevelSelection) {
        SetActive(fog, false);
        if (GameObject* story = Panel(kStoryPanel)) EnableMenu(story);
        LevelManegs::OnStoryLevelSelection = false;
    }
    if (LevelManegs::OnLevelSelection) {
        SetActive(fog, false);
        if (GameObject* levels = Panel(kLevelSelectionPanel)) EnableMenu(levels);
        LevelManegs::OnLevelSelection = false;
    }
    StartCoroutine("FPS_checking");
}

// An index outside the list and an empty slot both give null and an error line. With three panels
// in the list, for example, kStoryPanel (8) fails the range test before UIMenu is indexed.
GameObject* MainMenuScript::Panel(int index) const {
    if (index >= 0 && index < static_cast<int>(UIMenu.size()) && UIMenu[index]) {
        return UIMenu[index].Get();
    }
    platform::Logger().Error("MainMenuScript has no menu panel " + std::to_string(index));
    return nullptr;
}

// Range leaves out its upper bound, so kDrawnTips = 3 gives tip 0, 1 or 2.
void MainMenuScript::Update_Loading_text() {
    const int tip = platform::Rng().Range(0, kDrawnTips);
    if (LoadingText) LoadingText->text = std::string(kLoadingTips[tip]);
}

// A null panel returns before anything is switched off, so the current screen stays. Obj may lie
// outside UIMenu, as the loop only clears the listed panels and Obj is enabled after it.
void MainMenuScript::EnableMenu(GameObject* Obj) {
    if (!Obj) return;
    // Off first, so a panel shown again runs its enable steps afresh.
    if (Obj->ActiveSelf()) Obj->SetActive(false);
    for (auto& panel : UIMenu) SetActive(panel, false);
    Obj->SetActive(true);
}

// A stored value other than 0 skips showing the object, but the wait and the switching off run
// either way.
Routine MainMenuScript::FPS_checking() {
    if (Prefs().GetInt(keys::GM_FPS_D, 0) == 0) SetActive(FpsGarbage, true);
    // Real time: the probe must finish even if something pauses the lobby.
    co_await platform::WaitForSecondsRealtime{kFpsCheckSeconds};
    SetActive(FpsGarbage, false);
}

void MainMenuScript::AnimateMainMenu() {
    // A reveal already under way would keep showing its own buttons into the new one.
    StopCoroutine("LobbyAnimating");
    StartCoroutine("LobbyAnimating");
}

// Hides the whole row, then reveals it from the last index down. With four buttons, index 3
// appears at once and index 0 after 0.6 game seconds. The wait counts game time, so the reveal
// depends on the time scale that Start sets to 1.
Routine MainMenuScript::LobbyAnimating() {
    for (auto& button : LobbyBtn) SetActive(button, false);
    // The index is signed so that it can reach -1 and end the loop; an empty list starts there and
    // reveals nothing.
    for (int i = static_cast<int>(LobbyBtn.size()) - 1; i >= 0; --i) {
        SetActive(LobbyBtn[static_cast<std::size_t>(i)], true);
        co_await platform::WaitForSeconds{kLobbyButtonStep};
    }
}

void MainMenuScript::WarningMsg() {
    if (!WarningObj) return;
    WarningObj->SetActive(true);
    // Restarting rather than starting lets a second call replay the effect on a popup that is
    // already open.
    platform::TweenAnimation::RestartById(*WarningObj, "punch");
}

void MainMenuScript::CloseWarning() {
    if (WarningObj) WarningObj->SetActive(false);
}

void MainMenuScript::RateUs() {
    platform::Ads().OpenRateUs();
}

void MainMenuScript::MoreApps() {
    platform::Ads().OpenMoreApps();
}

void MainMenuScript::ExitAdds() {
    platform::Ads().ShowExitAd();
}

// The amount stays in tempamount after the payout. After FreeCash(100), a later WatchVideoHere is
// worth 100 as well, until another FreeCash changes it.
void MainMenuScript::FreeCash(int amount) {
    tempamount = amount;
    ShowCoinVideo();
}

void MainMenuScript::WatchVideoHere() {
    ShowCoinVideo();
}

// Handlers of an earlier request are dropped first; a video that was never finished would
// otherwise leave its handler behind, and the next one would pay twice. The new handler has to be
// in place before the video is shown.
void MainMenuScript::ShowCoinVideo() {
    platform::AdsFacade& ads = platform::Ads();
    ads.ClearRewardHandlers();
    // The video may end after the lobby is gone, so the handler holds a handle and tests it
    // instead of relying on `this`.
    Handle<MainMenuScript> self = this;
    ads.AddVideoCompleteHandler(
        [self](platform::AdsFacade& sender, const platform::VideoCompleteArgs& args) {
            if (self) self->increasetext(sender, args);
        },
        this);
    ads.ShowRewardedVideo();
}

void MainMenuScript::increasetext(platform::AdsFacade& sender, const platform::VideoCompleteArgs&) {
    // The amount is read at completion, not when the video was requested, so a FreeCash call in
    // between changes what is paid.
    Coins().Earn(tempamount);
    // One video pays once.
    sender.ClearRewardHandlers();
}

void MainMenuScript::WaitingEffectOn() {
    SetActive(fog, true);
    SetActive(fireparticle, true);
}

// The three play choices share one pattern: waiting effect on, then a delayed call by name. The
// waits are 6, 6 and 2 game seconds, and only the third choice ends by opening a menu panel.
void MainMenuScript::PlaySelection() {
    WaitingEffectOn();
    platform::Logger().Info("PlaySelection");
    Invoke("LoadingDelay", kPlaySelectionDelay);
}

void MainMenuScript::PlaySelection2() {
    WaitingEffectOn();
    platform::Logger().Info("PlaySelection2");
    Invoke("LoadingDelay2", kPlaySelection2Delay);
}

void MainMenuScript::PlaySelection3() {
    WaitingEffectOn();
    platform::Logger().Info("PlaySelection3");
    Invoke("LoadingDelay3", kPlaySelection3Delay);
}

void MainMenuScript::LoadingDelay() {
    SetActive(fog, false);
    SetActive(fireparticle, false);
    SetActive(loadingPanel, false);
}

void MainMenuScript::LoadingDelay2() {
    SetActive(fog, false);
    SetActive(loadingPanel, false);
}

void MainMenuScript::LoadingDelay3() {
    SetActive(fog, false);
    if (GameObject* choice = Panel(kPlayChoicePanel)) EnableMenu(choice);
}

// Going through EnableMenu also puts the other menu panels away, which is why
// PrivacyPolicyHidePanel has to bring the main menu back.
void MainMenuScript::PrivacyPolicyShowPanel() {
    isPrivacyPolicy = true;
    EnableMenu(privacyPolicyPanel.Get());
}

void MainMenuScript::PrivacyPolicyHidePanel() {
    isPrivacyPolicy = false;
    SetActive(privacyPolicyPanel, false);
    Prefs().SetInt(keys::privacypolicy, 1);
    if (GameObject* main = Panel(kMainMenuPanel)) EnableMenu(main);
    AnimateMainMenu();
}

// Leaves the panel and the stored privacy key as they are; PrivacyPolicyHidePanel is what stores
// the key.
void MainMenuScript::PrivacyPolicy(const std::string& pp) {
    isPrivacyPolicy = false;
    platform::App().OpenURL(pp);
}

void MainMenuScript::visitPrivacyPolicy() {
    platform::App().OpenURL(privacyPolicyAddress);
}

void MainMenuScript::Back_To_MainMenu() {
    isLevelSelection = false;
    SetActive(playbutton, true);
    SetActive(quitbutton, true);
}

// This and the similar setters below record a state only; they switch no panel.
void MainMenuScript::SettignsPanelTrue() {
    isSettingsPanel = true;
}

void MainMenuScript::SettignsPanelFalse() {
    isSettingsPanel = false;
}

void MainMenuScript::ExitFun() {
    isExit = true;
}

void MainMenuScript::NoQuit() {
    isExit = false;
}

void MainMenuScript::YesQuit() {
    platform::App().Quit();
}

void MainMenuScript::LevelSelectionFalse() {
    isLevelSelection = false;
}

void MainMenuScript::RewardedVideo() {
    Prefs().SetInt(keys::UnlockWeapon, 1);
}

// Wipes the whole store, not just the coins: the privacy answer, the weapon unlock and the lobby's
// start and frame-rate keys go too.
void MainMenuScript::DeleteAll() {
    Prefs().DeleteAll();
    // The labels would otherwise go on showing a balance the save no longer has.
    Coins().Refresh();
}

void MainMenuScript::ChangeColor(platform::Image* Img) {
    // Range leaves out 12, so draw - 1 stays within the table's indexes 0 to 10. Draw 5, for
    // example, takes index 4, the yellow entry. The draw is made before the null test, so a call
    // without an image still uses up a random number.
    const int draw = platform::Rng().Range(1, 12);
    if (!Img) return;
    const DrawnColor& drawn = kDrawnColors[static_cast<std::size_t>(draw - 1)];
    if (drawn.changes) Img->color = drawn.color;
}
