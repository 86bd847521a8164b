#include "content/pieces.h"
#include "content/scenes.h"
#include "mission/game_manager.h"
#include "platform/camera.h"
#include "platform/ui.h"

namespace content {

void BuildGameScene(platform::Scene&) {
    platform::GameObject* managerObject = Node("GameManager");
    auto* manager = managerObject->AddComponent<GameManager>();
    const auto press = [&](std::string_view name, platform::GameObject* parent,
                           std::string_view operation) {
        return ButtonNode(name, parent, managerObject, GameManager::kTypeName, operation);
    };

    platform::GameObject* canvas = Node("UiCanvas");
    canvas->SetLayer(5);
    canvas->AddComponent<platform::Canvas>();
    platform::GameObject* pauseButton = press("PauseButton", canvas, "OnPause");
    platform::GameObject* gameplay = Node("Gameplay", canvas);
    platform::GameObject* controls = Node("GameControl", canvas);

    platform::GameObject* panels = Node("Panels");
    panels->SetLayer(5);
    panels->AddComponent<platform::Canvas>();
    platform::GameObject* paused = Node("PausedPanel", panels, false);
    press("ResumeButton", paused, "OnResume");
    press("RestartButton", paused, "OnRestart");
    press("MainMenuButton", paused, "OnMainMenu");
    platform::GameObject* loading = Node("LoadingPanel", panels, false);
    Label("LoadingText", loading, "Loading...");

    platform::GameObject* sun = Node("Sun");
    sun->AddComponent<platform::Light>()->type = platform::Light::Type::Directional;
    SettingsManager(nullptr, sun);

    manager->UiCanvas = canvas;
    manager->pausedbt = pauseButton;
    manager->gameplay = gameplay;
    manager->gamecontrol = controls;
    manager->Pausedpanel = paused;
    manager->LoadingPanel = loading;
}

}  // namespace content
