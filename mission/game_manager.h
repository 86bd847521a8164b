#pragma once

#include <string_view>

#include "platform/script.h"

/// The mission controller of a game scene: the mode of the level, its end and the buttons of
/// the pause, result and mission panels.
class GameManager : public platform::Script<GameManager> {
public:
    static constexpr std::string_view kTypeName = "GameManager";
    static void DeclareOperations(platform::OperationTable& table);

    /// The live controller of the loaded scene, set when its object is created.
    static inline platform::Handle<GameManager> instance;
    static void ResetStatics() { instance.Reset(); }

    // Scene references.
    platform::Handle<platform::GameObject> LoadingPanel;
    platform::Handle<platform::GameObject> UiCanvas;
    platform::Handle<platform::GameObject> Pausedpanel;
    platform::Handle<platform::GameObject> pausedbt;
    platform::Handle<platform::GameObject> gameplay;
    platform::Handle<platform::GameObject> gamecontrol;

    void Awake() override;
    void Start() override;

    // Panel buttons.
    void OnPause();
    void OnResume();
    void OnRestart();
    void OnMainMenu();
    void OnNext();

    void ClearGamePlayUI();
    void ShowGamePlayUI();

    // The buttons' waits: 6 s of real time, so they also run while the game is frozen.
    platform::Routine DelayLoadingLobbyBtn();
    platform::Routine DelayLoadingRestartBtn();
    platform::Routine DelayLoadingResumeBtn();
    platform::Routine DelayLoadingNextBtn();
    platform::Routine SceneLoading(int buildIndex);
};
