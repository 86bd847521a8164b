#include <array>

#include "content/pieces.h"
#include "content/scenes.h"
#include "frontend/main_menu_script.h"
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

    platform::GameObject* controller = Node("MainMenu");
    auto* menu = controller->AddComponent<MainMenuScript>();
    for (std::size_t i = 0; i < kPanels.size(); ++i) {
        menu->UIMenu.emplace_back(Node(kPanels[i], panels, i == 0));
    }
    menu->EarningText = Label("EarningText", Node("TopBar", canvas))->GetComponent<platform::Text>();
    menu->fog = Node("Fog", canvas, false);
    Node("LoadingPanel", canvas, false);

    menu->Mission1 = kDesertOutpost;
    menu->Mission2 = kMountainVillage;
    menu->Mission3 = kRiverBase;
    menu->Mission4 = kHarbour;
    menu->Mission5 = kCityRuins;
    menu->Mission6 = kForestCamp;
}

}  // namespace content
