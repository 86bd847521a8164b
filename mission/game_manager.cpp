#include "mission/game_manager.h"

#include "frontend/level_selection_script.h"
#include "frontend/main_menu_script.h"
#include "platform/ads.h"
#include "platform/engine.h"
#include "state/level_manegs.h"
#include "state/scene_flow.h"

using platform::GameTime;
using platform::Routine;
using platform::Scenes;
using platform::SetActive;
using platform::WaitForSecondsRealtime;

void GameManager::DeclareOperations(platform::OperationTable& table) {
    table.Add("OnPause", &GameManager::OnPause);
    table.Add("OnResume", &GameManager::OnResume);
    table.Add("OnRestart", &GameManager::OnRestart);
    table.Add("OnMainMenu", &GameManager::OnMainMenu);
    table.Add("OnNext", &GameManager::OnNext);
    table.Add("ClearGamePlayUI", &GameManager::ClearGamePlayUI);
    table.Add("ShowGamePlayUI", &GameManager::ShowGamePlayUI);
    table.Add("DelayLoadingLobbyBtn", &GameManager::DelayLoadingLobbyBtn);
    table.Add("DelayLoadingRestartBtn", &GameManager::DelayLoadingRestartBtn);
    table.Add("DelayLoadingResumeBtn", &GameManager::DelayLoadingResumeBtn);
    table.Add("DelayLoadingNextBtn", &GameManager::DelayLoadingNextBtn);
    table.Add("SceneLoading", &GameManager::SceneLoading);
}

void GameManager::Awake() { instance = this; }

void GameManager::Start() {
    // A game scene entered from a paused game starts running again.
    GameTime().SetTimeScale(1.0f);
}

void GameManager::ClearGamePlayUI() {
    SetActive(pausedbt, false);
    SetActive(gameplay, false);
    SetActive(gamecontrol, false);
}

void GameManager::ShowGamePlayUI() {
    SetActive(pausedbt, true);
    SetActive(gameplay, true);
    SetActive(gamecontrol, true);
}

void GameManager::OnPause() {
    SetActive(UiCanvas, false);
    ClearGamePlayUI();
    SetActive(Pausedpanel, true);
    GameTime().SetTimeScale(0.0f);
    platform::Ads().ShowPauseAd();
}

void GameManager::OnResume() {
    SetActive(Pausedpanel, false);
    SetActive(LoadingPanel, true);
    StartCoroutine("DelayLoadingResumeBtn");
}

void GameManager::OnRestart() {
    GameTime().SetTimeScale(0.0f);
    SetActive(LoadingPanel, true);
    StartCoroutine("DelayLoadingRestartBtn");
}

void GameManager::OnMainMenu() {
    GameTime().SetTimeScale(0.0f);
    SetActive(LoadingPanel, true);
    StartCoroutine("DelayLoadingLobbyBtn");
}

void GameManager::OnNext() {
    SetActive(LoadingPanel, true);
    StartCoroutine("DelayLoadingNextBtn");
}

Routine GameManager::DelayLoadingResumeBtn() {
    co_await WaitForSecondsRealtime{scene_flow::kMissionButtonWait};
    SetActive(LoadingPanel, false);
    ShowGamePlayUI();
    SetActive(UiCanvas, true);
    GameTime().SetTimeScale(1.0f);
}

Routine GameManager::DelayLoadingRestartBtn() {
    co_await WaitForSecondsRealtime{scene_flow::kMissionButtonWait};
    GameTime().SetTimeScale(1.0f);
    Scenes().LoadScene(Scenes().ActiveBuildIndex());
}

Routine GameManager::DelayLoadingLobbyBtn() {
    co_await WaitForSecondsRealtime{scene_flow::kMissionButtonWait};
    GameTime().SetTimeScale(1.0f);
    Scenes().LoadScene(scene_flow::kLobbyScene);
}

Routine GameManager::DelayLoadingNextBtn() {
    co_await WaitForSecondsRealtime{scene_flow::kMissionButtonWait};
    GameTime().SetTimeScale(1.0f);
    if (LevelSelectionScript::StoryMode) {
        MainMenuScript::OnStoryLevelSelection = true;
        Scenes().LoadScene(scene_flow::kLobbyIndex);
    } else {
        LevelManegs::Levelindex += 1;
        StartCoroutine("SceneLoading", scene_flow::CareerBuildIndex(LevelManegs::Levelindex));
    }
}

Routine GameManager::SceneLoading(int buildIndex) { return scene_flow::SceneLoading(buildIndex); }
