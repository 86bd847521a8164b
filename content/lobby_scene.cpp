#include <array>
#include <string>

#include "audio/sound_manager.h"
#include "content/lobby_panels.h"
#include "content/pieces.h"
#include "content/scenes.h"
#include "frontend/main_menu_script.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/particles.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace content {

namespace {

constexpr std::string_view kMenu = MainMenuScript::kTypeName;

/// What one free coin video of the main menu pays, until a shop offer names its own amount.
constexpr int kCoinVideoAmount = 250;
/// The shop's coin video.
constexpr int kShopCoinVideoAmount = 500;

/// A button on `parent` that first shows `panel` and then runs `operation` on the menu, the way
/// most lobby buttons go: open their screen, then note it.
platform::GameObject* PanelButton(std::string_view name, platform::GameObject* parent,
                                  MainMenuScript& menu, platform::GameObject* panel,
                                  std::string_view operation = {}) {
    platform::GameObject* controller = &menu.GetGameObject();
    platform::GameObject* button = ButtonNode(name, parent, controller, kMenu, "EnableMenu",
                                              platform::Handle<platform::GameObject>(panel));
    if (!operation.empty()) {
        button->GetComponent<platform::Button>()->AddClick(controller, kMenu, operation);
    }
    return button;
}

/// The main menu panel: the play choice, the lobby's page and advert buttons and the coin
/// video, each one of the buttons the lobby reveals in turn.
void MainMenuPanel(platform::GameObject* panel, MainMenuScript& menu) {
    platform::GameObject* controller = &menu.GetGameObject();
    auto Add = [&](platform::GameObject* button) {
        menu.LobbyBtn.emplace_back(button);
        return button;
    };
    menu.playbutton = Add(ButtonNode("PlayButton", panel, controller, kMenu, "PlaySelection3"));
    Add(PanelButton("ShopButton", panel, menu, menu.UIMenu[3].Get(), "shop"));
    Add(PanelButton("RewardButton", panel, menu, menu.UIMenu[5].Get()));
    Add(PanelButton("VehicleButton", panel, menu, menu.UIMenu[6].Get()));
    Add(PanelButton("SettingsButton", panel, menu, menu.UIMenu[4].Get(), "SettignsPanelTrue"));
    Add(ButtonNode("RateUsButton", panel, controller, kMenu, "_RateUs"));
    Add(ButtonNode("MoreAppsButton", panel, controller, kMenu, "_MoreApps"));
    Add(ButtonNode("PrivacyPolicyButton", panel, controller, kMenu, "PrivacyPolicyShowPanel"));
    Add(ButtonNode("CoinVideoButton", panel, controller, kMenu, "WatchVideoHere"));
    Add(ButtonNode("MultiplayerButton", panel, controller, kMenu, "WarningMsg"));
    platform::GameObject* exit =
        Add(PanelButton("ExitButton", panel, menu, menu.UIMenu[7].Get(), "ExitFun"));
    exit->GetComponent<platform::Button>()->AddClick(controller, kMenu, "ExitAdds");
    menu.quitbutton = exit;

    // The modes that are not out yet answer with a jolt of this popup.
    platform::GameObject* warning = Node("WarningObj", panel, false);
    Label("WarningText", warning, "Coming Soon!");
    auto* punch = warning->AddComponent<platform::TweenAnimation>();
    punch->id = "punch";
    punch->kind = platform::TweenKind::Scale;
    punch->to = {0.2f, 0.2f, 0.0f};
    punch->relative = true;
    punch->ease = platform::Ease::Punch;
    punch->duration = 0.5f;
    punch->ignoreTimeScale = true;
    menu.WarningObj = warning;
}

/// The play choice: career levels or story missions, each behind the waiting effect.
void PlayChoicePanel(platform::GameObject* panel, MainMenuScript& menu) {
    PanelButton("CareerButton", panel, menu, menu.UIMenu[2].Get(), "PlaySelection");
    PanelButton("StoryButton", panel, menu, menu.UIMenu[MainMenuScript::kStoryPanel].Get(),
                "PlaySelection2");
    platform::GameObject* back =
        PanelButton("BackButton", panel, menu, menu.UIMenu[0].Get(), "Back_To_MainMenu");
    back->GetComponent<platform::Button>()->AddClick(&menu.GetGameObject(), kMenu,
                                                     "LevelSelectionFalse");
}

void ShopPanel(platform::GameObject* panel, MainMenuScript& menu) {
    platform::GameObject* controller = &menu.GetGameObject();
    menu.GunPanelEarningText = Label("GunPanelEarningText", panel)->GetComponent<platform::Text>();
    ButtonNode("FreeCashButton", panel, controller, kMenu, "FreeCash", kShopCoinVideoAmount);
    ButtonNode("UnlockWeaponButton", panel, controller, kMenu, "RewardedVideo");
    PanelButton("BackButton", panel, menu, menu.UIMenu[0].Get());
}

void SettingsPanelButtons(platform::GameObject* panel, MainMenuScript& menu) {
    ButtonNode("PrivacyPolicyLink", panel, &menu.GetGameObject(), kMenu, "visitPrivacyPolicy");
    PanelButton("BackButton", panel, menu, menu.UIMenu[0].Get(), "SettignsPanelFalse");
}

void ExitPanel(platform::GameObject* panel, MainMenuScript& menu) {
    Label("ExitText", panel, "Do you want to quit?");
    ButtonNode("YesButton", panel, &menu.GetGameObject(), kMenu, "YesQuit");
    PanelButton("NoButton", panel, menu, menu.UIMenu[0].Get(), "NoQuit");
}

/// The privacy notice the lobby opens on: reading the policy, or going on to the main menu.
void PrivacyPolicyPanel(platform::GameObject* panel, MainMenuScript& menu) {
    platform::GameObject* controller = &menu.GetGameObject();
    Label("PrivacyText", panel, "We care about your privacy. Read our privacy policy.");
    ButtonNode("ReadPolicyButton", panel, controller, kMenu, "PrivacyPolicy",
               menu.privacyPolicyAddress);
    ButtonNode("AcceptButton", panel, controller, kMenu, "PrivacyPolicyHidePanel");
}

}  // namespace

void BuildLobby(platform::Scene&) {
    platform::GameObject* canvas = Node("LobbyCanvas");
    canvas->SetLayer(5);
    canvas->AddComponent<platform::Canvas>();
    platform::GameObject* panels = Node("Panels", canvas);
    // In the order of the lobby's menu list; the story mission list is entry 8. The privacy
    // notice comes last: it is the screen the lobby opens on, and showing any menu panel must
    // put it away.
    static constexpr std::array<std::string_view, 10> kPanels = {
        "MainMenuPanel", "PlayChoicePanel",   "LevelSelectionPanel", "ShopPanel",
        "SettingsPanel", "RewardPanel",       "VehiclePanel",        "ExitPanel",
        "StoryPanel",    "PrivacyPolicyPanel"};
    constexpr std::size_t kPrivacyPanel = kPanels.size() - 1;

    // The one sound player of the game: it stays from here on.
    platform::GameObject* soundObject = Node("SoundManager");
    soundObject->SetTag("Sound");
    auto* soundSource = soundObject->AddComponent<platform::AudioSource>();
    soundSource->playOnAwake = false;
    auto* sound = soundObject->AddComponent<SoundManager>();
    sound->SoundAudioSource = soundSource;
    sound->buttonClickSound = platform::MakeClip("ButtonClick", 0.2f);
    sound->levelSuccessSound = platform::MakeClip("LevelSuccess", 3.0f);
    sound->levelFailSound = platform::MakeClip("LevelFail", 3.0f);
    sound->RobotConvert = platform::MakeClip("RobotConvert", 1.5f);
    sound->Goodjob = platform::MakeClip("Goodjob", 1.0f);
    sound->great = platform::MakeClip("Great", 1.0f);
    sound->excellent = platform::MakeClip("Excellent", 1.2f);

    platform::GameObject* sun = Node("Sun");
    sun->AddComponent<platform::Light>()->type = platform::Light::Type::Directional;

    platform::GameObject* controller = Node("MainMenu");
    auto* menu = controller->AddComponent<MainMenuScript>();
    for (std::size_t i = 0; i < kPanels.size(); ++i) {
        menu->UIMenu.emplace_back(Node(kPanels[i], panels, i == 0 || i == kPrivacyPanel));
    }
    menu->privacyPolicyPanel = menu->UIMenu[kPrivacyPanel];
    SettingsManager(menu->UIMenu[4].Get(), sun);
    menu->EarningText =
        Label("EarningText", Node("TopBar", canvas))->GetComponent<platform::Text>();
    menu->fog = Node("Fog", canvas, false);
    platform::GameObject* loading = Node("LoadingPanel", canvas, false);
    menu->loadingPanel = loading;
    menu->LoadingText = Label("LoadingText", loading)->GetComponent<platform::Text>();

    platform::GameObject* fire = Node("FireParticle", nullptr, false);
    fire->AddComponent<platform::ParticleSystem>()->emissionRate = 40.0f;
    menu->fireparticle = fire;
    // Heavy enough to give the advert kit's frame-rate probe something to measure.
    platform::GameObject* fpsGarbage = Node("FpsGarbage", nullptr, false);
    fpsGarbage->AddComponent<platform::ParticleSystem>()->emissionRate = 2000.0f;
    menu->FpsGarbage = fpsGarbage;
    menu->tempamount = kCoinVideoAmount;

    MainMenuPanel(menu->UIMenu[0].Get(), *menu);
    PlayChoicePanel(menu->UIMenu[1].Get(), *menu);
    ShopPanel(menu->UIMenu[3].Get(), *menu);
    SettingsPanelButtons(menu->UIMenu[4].Get(), *menu);
    ExitPanel(menu->UIMenu[7].Get(), *menu);
    PrivacyPolicyPanel(menu->privacyPolicyPanel.Get(), *menu);

    menu->Mission1 = kDesertOutpost;
    menu->Mission2 = kMountainVillage;
    menu->Mission3 = kRiverBase;
    menu->Mission4 = kHarbour;
    menu->Mission5 = kCityRuins;
    menu->Mission6 = kForestCamp;

    LevelSelectionPanel(menu->UIMenu[2].Get(), *menu);
    StoryPanel(menu->UIMenu[MainMenuScript::kStoryPanel].Get(), *menu);
    RewardPanel(menu->UIMenu[5].Get(), *menu);
}

}  // namespace content
