#include "content/pieces.h"
#include "content/scenes.h"
#include "mission/game_manager.h"

namespace content {

void BuildGameScene(platform::Scene&) {
    platform::GameObject* canvas = Node("UiCanvas");
    canvas->SetLayer(5);
    platform::GameObject* pauseButton = Node("PauseButton", canvas);
    platform::GameObject* gameplay = Node("Gameplay", canvas);
    platform::GameObject* controls = Node("GameControl", canvas);

    platform::GameObject* panels = Node("Panels");
    panels->SetLayer(5);
    platform::GameObject* paused = Node("PausedPanel", panels, false);
    platform::GameObject* loading = Node("LoadingPanel", panels, false);

    auto* manager = Node("GameManager")->AddComponent<GameManager>();
    manager->UiCanvas = canvas;
    manager->pausedbt = pauseButton;
    manager->gameplay = gameplay;
    manager->gamecontrol = controls;
    manager->Pausedpanel = paused;
    manager->LoadingPanel = loading;
}

}  // namespace content
