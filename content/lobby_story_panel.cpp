/*
 * Builds the story mission panel as a tree of nodes and hands its pieces to a LevelSelectionScript
 * added to the panel. StoryPanel creates the script first, then the scroller, one locked button
 * per mission, the play buttons and the loading cover, storing in the script those it keeps hold
 * of. Sizes and places are not set here.
 */
#include <optional>
#include <string>

#include "content/lobby_panels.h"
#include "content/pieces.h"
#include "frontend/level_selection_script.h"
#include "frontend/main_menu_script.h"
#include "platform/ui/ui.h"

namespace content {
namespace {

// Sets how many buttons are built; each gets an index from 0 to 14.
constexpr int kStoryMissions = 15;

/// "01" ... "15": the number a player reads on mission i.
std::string MissionNumber(int mission) {
    // Missions count from 0 inside and from 1 on screen: 0 reads "01" and 9 reads "10".
    const std::string number = std::to_string(mission + 1);
    return number.size() < 2 ? "0" + number : number;
}

/// The words a player reads for mission i: the place it is fought in, "DesertOutpost" read as
/// "Desert Outpost".
std::string MissionTitle(const MainMenuScript& menu, int mission) {
    const std::optional<std::string> scene = LevelSelectionScript::SceneOfMission(menu, mission);
    // A mission without a scene still gets a title, such as "Mission 01".
    if (!scene) return "Mission " + MissionNumber(mission);
    std::string title;
    for (const char c : *scene) {
        // Puts a space before each capital but the first letter, so a run of capitals is split
        // too: "USBase" reads "U S Base".
        if (c >= 'A' && c <= 'Z' && !title.empty()) title += ' ';
        title += c;
    }
    return title;
}

}  // namespace

void StoryPanel(platform::GameObject* panel, MainMenuScript& menu) {
    if (!panel) return;
    auto* screen = panel->AddComponent<LevelSelectionScript>();
    const std::string_view type = LevelSelectionScript::kTypeName;

    Label("Title", panel, "Story Missions");

    platform::GameObject* scroller = Node("MissionScroller", panel);
    screen->MissionScroller = scroller->AddComponent<platform::ScrollRect>();
    platform::GameObject* missions = Node("Missions", scroller);
    for (int i = 0; i < kStoryMissions; ++i) {
        // Passes the index i to SelectLevel, not the number shown on the button.
        platform::GameObject* button =
            ButtonNode("MissionBtn" + std::to_string(i), missions, panel, type, "SelectLevel", i);
        // Locked until the story progress opens it.
        auto* press = button->GetComponent<platform::Button>();
        press->interactable = false;
        Label("Number", button, MissionNumber(i));
        Label("MissionTitle", button, MissionTitle(menu, i));
        Node("lock", button)->AddComponent<platform::Image>()->sprite = "MissionLock";
        Node("ImagMissionsHover", button, false)->AddComponent<platform::Image>()->sprite =
            "MissionHover";
        // Added in loop order, so position i in the holder is mission i.
        screen->MissionslevelsHolder.emplace_back(press);
    }

    platform::GameObject* play =
        ButtonNode("CampaignPlayBtn", panel, panel, type, "PlayInStoryMode");
    Label("Text", play, "Play");
    screen->CampaignPlayBtn = play;
    Label("Text", ButtonNode("SurvivalPlayBtn", panel, panel, type, "PlayInSurvivalMode"),
          "Survival");
    // Back needs the menu's first entry as its argument, so with an empty list it is left out. Its
    // press goes to the menu's object, not to this panel.
    if (!menu.UIMenu.empty()) {
        Label("Text",
              ButtonNode("BackBtn", panel, &menu.GetGameObject(), MainMenuScript::kTypeName,
                         "EnableMenu", menu.UIMenu[0]),
              "Back");
    }

    // Last, so they cover the list while the mission's scene loads.
    screen->Fog = Node("Fog", panel, false);
    screen->Loading = Node("Loading", panel, false);
    Label("LoadingText", screen->Loading.Get(), "Loading...");
}

}  // namespace content
