#include <array>

#include "content/lobby_panels.h"
#include "content/pieces.h"
#include "content/scenes.h"
#include "audio/sound_manager.h"
#include "frontend/main_menu_script.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/ui.h"

namespace content {

void BuildLobby(platform::Scene&) {
    platform::GameObject* canvas = Node("LobbyCanvas");
    canvas->SetLayer(5);
    canvas->AddComponent<platform::Canvas>();
    platform::GameObject* panels = Node("Panels", canvas);
    // In the order of the lobby's menu list; the story mission list is entry 8.
    static constexpr std::array<std::string_view, 9> kPanels = {
        "MainMenuPanel", "PlayChoicePanel", "LevelSelectionPanel", "ShopPanel", "SettingsPanel",
        "RewardPanel",   "VehiclePanel",    "ExitPanel",           "StoryPanel"};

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
        menu->UIMenu.emplace_back(Node(kPanels[i], panels, i == 0));
    }
    SettingsManager(menu->UIMenu[4].Get(), sun);
    menu->EarningText = Label("EarningText", Node("TopBar", canvas))->GetComponent<platform::Text>();
    menu->fog = Node("Fog", canvas, false);
    Node("LoadingPanel", canvas, false);

    menu->Mission1 = kDesertOutpost;
    menu->Mission2 = kMountainVillage;
    menu->Mission3 = kRiverBase;
    menu->Mission4 = kHarbour;
    menu->Mission5 = kCityRuins;
    menu->Mission6 = kForestCamp;

    LevelSelectionPanel(menu->UIMenu[2].Get(), *menu);
    StoryPanel(menu->UIMenu[MainMenuScript::kStoryPanel].Get(), *menu);
}

}  // namespace content
