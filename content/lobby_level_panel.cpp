#include <string>

#include "content/lobby_panels.h"
#include "content/pieces.h"
#include "frontend/level_selection.h"
#include "frontend/main_menu_script.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

namespace content {
namespace {

using platform::GameObject;

constexpr int kLevelsPerChapter = 24;

std::string Numbered(std::string_view name, int number) {
    return std::string(name) + std::to_string(number);
}

platform::Text* TextOf(GameObject* object) {
    return object->GetComponent<platform::Text>();
}

/// A level button of a grid: locked until the screen opens it, with its highlight, number,
/// lock star and the pulse a chosen level plays.
GameObject* LevelButton(GameObject* grid, GameObject* screen, int position) {
    GameObject* level = ButtonNode(Numbered("Level", position), grid, screen,
                                   LevelSelection::kTypeName, "LoadLevel", position);
    level->GetComponent<platform::Button>()->interactable = false;
    Node("hover", level, false);
    Label("LevelKaText", level, std::to_string(position + 1));
    Node("StarImage", level)->AddComponent<platform::Image>()->sprite = "LevelStar";
    auto* pulse = level->AddComponent<platform::TweenAnimation>();
    pulse->id = "scale";
    pulse->kind = platform::TweenKind::Scale;
    pulse->to = {1.1f, 1.1f, 1.0f};
    pulse->duration = 0.5f;
    pulse->ease = platform::Ease::EaseInOutQuad;
    pulse->loop = platform::LoopMode::PingPong;
    // Played by enabling it when the level is chosen.
    pulse->SetEnabled(false);
    return level;
}

}  // namespace

void LevelSelectionPanel(GameObject* panel, MainMenuScript& menu) {
    if (!panel) return;
    auto* screen = panel->AddComponent<LevelSelection>();
    const std::string_view type = LevelSelection::kTypeName;
    screen->LevelSelectionPanel = panel;
    screen->EarningText = menu.EarningText;

    // Which chapter map is lit, one glow per chapter.
    GameObject* glows = Node("Glows", panel);
    for (int chapter = 0; chapter < LevelSelection::kChapters; ++chapter) {
        screen->Glow.emplace_back(Node(Numbered("Glow", chapter), glows, chapter == 0));
    }

    // Chapter buttons: name, lock marker (the second child; pressing it explains the lock),
    // highlight. Locked chapters carry their video offer under the lock.
    GameObject* chapters = Node("Chapters", panel);
    for (int chapter = 0; chapter < LevelSelection::kChapters; ++chapter) {
        GameObject* button = ButtonNode(Numbered("Chapter", chapter), chapters, panel, type,
                                        "SelectMission", chapter);
        button->GetComponent<platform::Button>()->AddClick(panel, type, "MapSelection", chapter);
        button->GetComponent<platform::Button>()->interactable = false;
        Label("ChapterText", button, "Chapter " + std::to_string(chapter + 1));
        GameObject* lock = ButtonNode("LLock", button, panel, type, "WarningMsg", 0);
        screen->MissionHover.emplace_back(Node("Hover", button, false));
        screen->MissionHolder.emplace_back(button->GetComponent<platform::Button>());
        if (chapter == 0) continue;
        ButtonNode("VideoUnlock", lock, panel, type, "AdVideoUnlockMission", chapter);
        // The day-one rule opens chapters 1 and 2, the two-day rule the rest.
        GameObject* countdown = Label("Countdown", lock);
        switch (chapter) {
            case 1:
                screen->timertxt = TextOf(countdown);
                break;
            case 2:
                screen->timertxt1 = TextOf(countdown);
                break;
            case 3:
                screen->timertxt2 = TextOf(countdown);
                break;
            case 4:
                screen->timertxt3 = TextOf(countdown);
                break;
            default:
                break;
        }
    }

    // One grid of 24 levels per chapter; the screen shows the selected one.
    GameObject* grids = Node("Grids", panel);
    for (int chapter = 0; chapter < LevelSelection::kChapters; ++chapter) {
        GameObject* grid = Node(Numbered("Grid", chapter), grids, false);
        screen->LevelObjHolder.emplace_back(grid);
        for (int position = 0; position < kLevelsPerChapter; ++position) {
            GameObject* level = LevelButton(grid, panel, position);
            // The screen fills the first four chapters' lists itself at start.
            if (chapter < 4) continue;
            screen->LevelButtons(chapter)->emplace_back(level->GetComponent<platform::Button>());
            screen->LevelHovers(chapter)->emplace_back(level->FindChild("hover"));
        }
    }

    screen->PlayBtn =
        ButtonNode("PlayButton", panel, panel, type, "Play")->GetComponent<platform::Button>();
    screen->PlayBtn->GetGameObject().SetActive(false);
    screen->PlayBtn0 = ButtonNode("ChapterPlayButton", panel, panel, type, "SelectMissionConfirmed")
                           ->GetComponent<platform::Button>();
    screen->PlayBtn0->GetGameObject().SetActive(false);
    ButtonNode("FreeCashButton", panel, panel, type, "FreeCash");
    ButtonNode("BackButton", panel, panel, type, "BackButton");

    GameObject* warning = Node("Warning", panel, false);
    screen->WarningObj = warning;
    screen->WarningText = Label("WarningText", warning);
    screen->timertxt4 = TextOf(Label("Countdown", warning));
    ButtonNode("CloseButton", warning, panel, type, "CloseWarning");

    screen->fog = Node("Fog", panel, false);
    GameObject* loading = Node("Loading", panel, false);
    Label("LoadingText", loading, "Loading...");
    screen->loading = loading;
}

}  // namespace content
