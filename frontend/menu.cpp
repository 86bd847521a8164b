/*
 * Drives a small menu by pairing three dialog flags with three panels: exit, privacy policy and
 * watch video. The buttons set a flag and switch its panel together, and OnBackKey, polled from
 * Update, chooses what to close from the flags alone. Play follows a separate path: it shows the
 * loading display and, after a delayed call, nextscene brings in the weapon panel.
 */
#include "frontend/menu.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/store/prefs_store.h"
#include "state/saved_keys.h"
#include "state/wallet.h"

using platform::Prefs;
using platform::SetActive;

// "nextscene" must stay in this list although Play is what triggers it: Invoke names it by this
// string.
void Menu::DeclareOperations(platform::OperationTable& table) {
    table.Add("Play", &Menu::Play);
    table.Add("Back_To_MainMenu", &Menu::Back_To_MainMenu);
    table.Add("ModeSelection", &Menu::ModeSelection);
    table.Add("ExitFun", &Menu::ExitFun);
    table.Add("YesExit", &Menu::YesExit);
    table.Add("NoQuit", &Menu::NoQuit);
    table.Add("PrivacyPolicy", &Menu::PrivacyPolicy);
    table.Add("PrivacyPolicyShowPanel", &Menu::PrivacyPolicyShowPanel);
    table.Add("PrivacyPolicyHidePanel", &Menu::PrivacyPolicyHidePanel);
    table.Add("HidePrivacyPolicypanel", &Menu::HidePrivacyPolicypanel);
    table.Add("visitPrivacyPolicy", &Menu::visitPrivacyPolicy);
    table.Add("shop", &Menu::shop);
    table.Add("Nowatchvideo", &Menu::Nowatchvideo);
    table.Add("MoreApps", &Menu::MoreApps);
    table.Add("RateUs", &Menu::RateUs);
    table.Add("LevelSelectionFalse", &Menu::LevelSelectionFalse);
    table.Add("RewardedVideo", &Menu::RewardedVideo);
    table.Add("nextscene", &Menu::nextscene);
}

void Menu::Start() {
    // The menu may be entered from a paused game, and the loading wait counts game time.
    platform::GameTime().SetTimeScale(1.0f);
    // The starting coins go in before the label is attached, so the first count shown already
    // includes them.
    Coins().OpenWith(kStartingCoins);
    Coins().ShowOn(totalearning);
    isWatchVideo = false;
    isExit = false;
}

void Menu::Update() {
    if (platform::Engine::Current().Get<platform::Input>().GetKeyDown(platform::Key::Escape)) {
        OnBackKey();
    }
}

// Every branch tests all three flags, so one press does one thing. With nothing open, the first
// press raises the exit question and the second closes it. Opened this way, the question leaves
// the main menu on, unlike ExitFun, and switching the menu on again at closing changes nothing.
void Menu::OnBackKey() {
    // Closing a dialog brings the main menu back: the buttons that opened the dialogs hid it,
    // and without it the screen would be left empty.
    if (isWatchVideo && !isExit && !isPrivacyPolicy) {
        isWatchVideo = false;
        SetActive(WatchVideo, false);
        SetActive(MainMenuPanel, true);
    } else if (!isWatchVideo && isExit && !isPrivacyPolicy) {
        isExit = false;
        SetActive(exitPanel, false);
        SetActive(MainMenuPanel, true);
    } else if (!isWatchVideo && !isExit && !isPrivacyPolicy) {
        isExit = true;
        SetActive(exitPanel, true);
    } else if (!isWatchVideo && !isExit && isPrivacyPolicy) {
        isPrivacyPolicy = false;
        SetActive(privacyPolicyPanel, false);
        SetActive(MainMenuPanel, true);
    }
    // Two dialogs flagged at once come only from bindings that skip a close; the key then
    // leaves them to their own buttons.
}

void Menu::ClickSound() const {
    if (MusicButton) MusicButton->Play();
}

// The wait is 7 game seconds, which is why Start resets the time scale. The dialog flags are not
// touched, so the back key still raises the exit question meanwhile.
void Menu::Play() {
    ClickSound();
    SetActive(MainMenuPanel, false);
    SetActive(loading, true);
    Invoke("nextscene", kLoadingSeconds);
}

// Loads no scene; it swaps the loading display for the weapon panel within this one.
void Menu::nextscene() {
    SetActive(loading, false);
    SetActive(GunSelectionPanel, true);
}

void Menu::Back_To_MainMenu() {
    SetActive(playbutton, true);
    SetActive(quitbutton, true);
}

void Menu::ModeSelection(int Num) {
    Prefs().SetInt(keys::ModeIndex, Num);
}

// Flag and panel have to change together, here and in the other open and close methods, because
// the back key never looks at the panels themselves.
void Menu::ExitFun() {
    isExit = true;
    SetActive(exitPanel, true);
    SetActive(MainMenuPanel, false);
}

void Menu::NoQuit() {
    isExit = false;
    SetActive(exitPanel, false);
    SetActive(MainMenuPanel, true);
}

void Menu::YesExit() {
    platform::App().Quit();
}

void Menu::shop() {
    isWatchVideo = true;
    SetActive(MainMenuPanel, false);
    SetActive(WatchVideo, true);
}

void Menu::Nowatchvideo() {
    isWatchVideo = false;
    SetActive(MainMenuPanel, true);
    SetActive(WatchVideo, false);
}

void Menu::PrivacyPolicyShowPanel() {
    isPrivacyPolicy = true;
    SetActive(MainMenuPanel, false);
    SetActive(privacyPolicyPanel, true);
}

// Stores the privacy key but does not show the main menu. HidePrivacyPolicypanel stores a
// different key, IsfirstTime, and does show it, so the two are not interchangeable.
void Menu::PrivacyPolicyHidePanel() {
    isPrivacyPolicy = false;
    SetActive(privacyPolicyPanel, false);
    Prefs().SetInt(keys::privacypolicy, 1);
}

void Menu::HidePrivacyPolicypanel() {
    Prefs().SetInt(keys::IsfirstTime, 1);
    isPrivacyPolicy = false;
    SetActive(privacyPolicyPanel, false);
    SetActive(MainMenuPanel, true);
}

// Opening the address stores the same privacy key as closing the panel with
// PrivacyPolicyHidePanel.
void Menu::PrivacyPolicy(const std::string& pp) {
    isPrivacyPolicy = false;
    platform::App().OpenURL(pp);
    ClickSound();
    Prefs().SetInt(keys::privacypolicy, 1);
}

void Menu::visitPrivacyPolicy() {
    platform::App().OpenURL(privacyPolicyAddress);
}

void Menu::MoreApps() {
    ClickSound();
}

void Menu::RateUs() {
    ClickSound();
}
