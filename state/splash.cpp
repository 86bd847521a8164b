/*
 * Opens the lobby after a delay by invoking LoadMainMenu by name, so Awake's string must match the
 * registered one.
 */
#include "state/splash.h"

#include "platform/core/engine.h"
#include "state/scene_flow.h"

void Splash::DeclareOperations(platform::OperationTable& table) {
    table.Add("LoadMainMenu", &Splash::LoadMainMenu);
}

void Splash::Awake() { Invoke("LoadMainMenu", scene_flow::kSplashDelay); }

void Splash::LoadMainMenu() { platform::Scenes().LoadScene(scene_flow::kLobbyScene); }
