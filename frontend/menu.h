#pragma once

#include <string>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/script.h"
#include "platform/ui/ui.h"

/// A small main menu of its own scene: play (a loading wait, then the weapon panel), the exit
/// confirmation, the privacy-policy panel and the watch-video panel, each closed again by the
/// back key. It gives a fresh install its first 300 coins.
class Menu : public platform::Script<Menu> {
public:
    static constexpr std::string_view kTypeName = "Menu";
    static void DeclareOperations(platform::OperationTable& table);

    /// The coins a fresh install starts with here.
    static constexpr int kStartingCoins = 300;
    /// Game seconds of the loading display before the weapon panel.
    static constexpr float kLoadingSeconds = 7.0f;

    platform::Handle<platform::GameObject> MainMenuPanel;
    platform::Handle<platform::GameObject> loading;
    platform::Handle<platform::GameObject> GunSelectionPanel;
    platform::Handle<platform::GameObject> exitPanel;
    platform::Handle<platform::GameObject> privacyPolicyPanel;
    platform::Handle<platform::GameObject> WatchVideo;
    platform::Handle<platform::GameObject> playbutton;
    platform::Handle<platform::GameObject> quitbutton;
    /// Plays the button click.
    platform::Handle<platform::AudioSource> MusicButton;
    /// The coin count.
    platform::Handle<platform::Text> totalearning;
    /// Where visitPrivacyPolicy sends the player.
    std::string privacyPolicyAddress = "https://soldier-studio.example/privacy-policy";

    /// Which dialog is open; the back key closes it.
    bool isExit = false;
    bool isPrivacyPolicy = false;
    bool isWatchVideo = false;

    void Start() override;
    void Update() override;

    void Play();
    void Back_To_MainMenu();
    void ModeSelection(int Num);
    void ExitFun();
    void YesExit();
    void NoQuit();
    /// Opens the address the control hands in.
    void PrivacyPolicy(const std::string& pp);
    void PrivacyPolicyShowPanel();
    void PrivacyPolicyHidePanel();
    /// The first-run privacy panel is done with: stored, and the main menu comes back.
    void HidePrivacyPolicypanel();
    void visitPrivacyPolicy();
    /// Opens the watch-video panel.
    void shop();
    void Nowatchvideo();
    void MoreApps();
    void RateUs();
    void LevelSelectionFalse() {}
    void RewardedVideo() {}

    /// The end of Play's loading wait (a delayed call).
    void nextscene();

private:
    void ClickSound() const;
    /// What the back key does: closes the open dialog, or asks to quit when none is.
    void OnBackKey();
};
