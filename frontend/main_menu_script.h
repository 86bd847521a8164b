#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/script.h"
#include "platform/ui/ui.h"

namespace platform {
class AdsFacade;
struct VideoCompleteArgs;
}  // namespace platform

/// The lobby's controller: its menu panels, the coin count, the loading tip, the lobby buttons'
/// reveal, the frame-rate test object, coins for rewarded videos, the rating, more-apps and
/// privacy pages, quitting, and the names of the six game scenes that the level screens load.
class MainMenuScript : public platform::Script<MainMenuScript> {
public:
    static constexpr std::string_view kTypeName = "MainMenuScript";
    static void DeclareOperations(platform::OperationTable& table);

    /// The lobby's controller, set before the first frame.
    static inline platform::Handle<MainMenuScript> instance;
    static void ResetStatics() { instance.Reset(); }

    static constexpr int kMainMenuPanel = 0;
    static constexpr int kPlayChoicePanel = 1;
    static constexpr int kLevelSelectionPanel = 2;
    static constexpr int kStoryPanel = 8;

    /// The loading tips, in the order the lobby keeps them. Only the first kDrawnTips are
    /// drawn; the last two are kept for a later screen.
    static constexpr std::array<std::string_view, 5> kLoadingTips = {
        "Tip: Adjust Aim Sensitivity From Setting In Gameplay",
        "Tip: You Can Turn On Auto Shooting From Button In Gameplay",
        "Tip: Get Health PickUp to Sustain Damage.",
        "Tip: Aim For Head to Kill more Enemies.",
        "Tip: Watch Videos to Earn Cash.",
    };
    static constexpr int kDrawnTips = 3;

    /// How long the frame-rate test object stays, in real seconds.
    static constexpr float kFpsCheckSeconds = 15.0f;
    /// Game seconds between two lobby buttons appearing.
    static constexpr float kLobbyButtonStep = 0.2f;
    /// Game seconds the waiting effect of each play choice lasts.
    static constexpr float kPlaySelectionDelay = 6.0f;
    static constexpr float kPlaySelection2Delay = 6.0f;
    static constexpr float kPlaySelection3Delay = 2.0f;

    /// The lobby's menu panels: 0 the main menu, 1 the panel of the third play choice, 8 the
    /// story mission panel.
    std::vector<platform::Handle<platform::GameObject>> UIMenu;
    /// The lobby buttons that LobbyAnimating reveals, the last one first.
    std::vector<platform::Handle<platform::GameObject>> LobbyBtn;
    /// The coin count.
    platform::Handle<platform::Text> EarningText;
    /// The coin count on the weapon panel, as "$ N".
    platform::Handle<platform::Text> GunPanelEarningText;
    platform::Handle<platform::Text> LoadingText;
    /// Shown while a play choice is pending.
    platform::Handle<platform::GameObject> fog;
    platform::Handle<platform::GameObject> fireparticle;
    platform::Handle<platform::GameObject> loadingPanel;
    /// The frame-rate test object, shown on launches before the advert kit has measured.
    platform::Handle<platform::GameObject> FpsGarbage;
    /// A popup with a TweenAnimation of id "punch".
    platform::Handle<platform::GameObject> WarningObj;
    platform::Handle<platform::GameObject> privacyPolicyPanel;
    platform::Handle<platform::GameObject> playbutton;
    platform::Handle<platform::GameObject> quitbutton;
    /// Which dialog is open; all false after start.
    bool isExit = false;
    bool isPrivacyPolicy = false;
    bool isLevelSelection = false;
    bool isSettingsPanel = false;
    /// The coins the next completed coin video grants; FreeCash overwrites it.
    int tempamount = 0;
    /// Where visitPrivacyPolicy sends the player.
    std::string privacyPolicyAddress = "https://soldier-studio.example/privacy-policy";
    std::string Mission1, Mission2, Mission3, Mission4, Mission5, Mission6;

    void Awake() override;
    void Start() override;

    /// Shows one panel: every menu panel off, then `Obj` freshly enabled.
    void EnableMenu(platform::GameObject* Obj);
    /// The lobby's side of a claimed daily reward (installed as `DailyReward::afterClaim`).
    void AfterDailyReward();
    void AnimateMainMenu();
    void WarningMsg();
    /// Puts the "Coming Soon!" popup away (its close button).
    void CloseWarning();
    void RateUs();
    void MoreApps();
    void ExitAdds();
    /// Opens the address the control hands in.
    void PrivacyPolicy(const std::string& pp);
    /// Opens privacyPolicyAddress.
    void visitPrivacyPolicy();
    void PrivacyPolicyShowPanel();
    /// The player has seen the policy: stored, and the main menu comes in.
    void PrivacyPolicyHidePanel();
    void Back_To_MainMenu();
    void SettignsPanelTrue();
    void SettignsPanelFalse();
    void ExitFun();
    void NoQuit();
    void YesQuit();
    void LevelSelectionFalse();
    /// Marks the weapon unlock; it shows no video itself.
    void RewardedVideo();
    /// A coin video worth `amount`.
    void FreeCash(int amount);
    /// A coin video worth tempamount as it stands.
    void WatchVideoHere();
    void DeleteAll();
    void PlaySelection();
    void PlaySelection2();
    void PlaySelection3();
    /// Gives the image one colour of a fixed table, drawn at random (one draw leaves it).
    void ChangeColor(platform::Image* Img);
    void shop() {}
    void Nowatchvideo() {}
    void OnDelay() {}
    void AnimateModeSelection() {}

    void Update_Loading_text();
    /// The coin video's reward: tempamount onto the balance.
    void increasetext(platform::AdsFacade& sender, const platform::VideoCompleteArgs& args);
    platform::Routine FPS_checking();
    platform::Routine LobbyAnimating();
    void LoadingDelay();
    void LoadingDelay2();
    void LoadingDelay3();

private:
    /// Menu panel `index`, or null (with an error line) when the lobby has none there.
    platform::GameObject* Panel(int index) const;
    void WaitingEffectOn();
    void ShowCoinVideo();
};
