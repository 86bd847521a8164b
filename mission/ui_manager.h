#pragma once

#include <string_view>

#include "platform/audio/audio.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

/// The older in-game panel manager: its own pause, result and tutorial panels, and buttons that
/// fade the screen out before they load or resume.
class UIManager : public platform::Script<UIManager> {
public:
    static constexpr std::string_view kTypeName = "UIManager";
    static void DeclareOperations(platform::OperationTable& table);

    /// The live controller of the loaded scene, set when its object is created.
    static inline platform::Handle<UIManager> instance;

    /// Back to the values a fresh process starts with.
    static void ResetStatics() { instance.Reset(); }

    /// Where the menu and next buttons go, and where the exit prompt goes. Neither is a scene of
    /// our build list: such a load logs its error and the scene stays.
    static constexpr std::string_view kMenuScene = "MainMenu";
    static constexpr std::string_view kExitScene = "Main Menu";
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kResultDelay = 3.0f;

    // The play interface.
    platform::Handle<platform::GameObject> Map;
    platform::Handle<platform::GameObject> ZoombieCountingBar;
    platform::Handle<platform::GameObject> Healthbar;
    platform::Handle<platform::GameObject> TimeBar;
    platform::Handle<platform::GameObject> PauseButton;
    platform::Handle<platform::GameObject> controls;
    // Panels.
    platform::Handle<platform::GameObject> pauseMenu;
    platform::Handle<platform::GameObject> gameFailed;
    platform::Handle<platform::GameObject> gameComplete;
    platform::Handle<platform::GameObject> loading;
    platform::Handle<platform::GameObject> Tutorial;
    platform::Handle<platform::Text> TutorialText;
    /// A full-screen image faded in before a load.
    platform::Handle<platform::GameObject> FadeImage;
    // The result signs and their sounds.
    platform::Handle<platform::GameObject> VictorySign;
    platform::Handle<platform::GameObject> DefeatSign;
    platform::Handle<platform::AudioSource> Source;
    platform::ClipRef Victory;
    platform::ClipRef Defeat;
    bool gameOver = false;

    void Awake() override;
    void Start() override;

    void ClearUI();
    void showUI();
    void pauseFunction();
    void FailedFunction();
    void LevelComplete();
    void ClearPanel();

    void MenuFun();
    void RestartFun();
    void ResumeFun();
    void NextFunction();
    void MenuFun_On_Delay();
    void Restart_On_Delay();
    void ResumeFun_On_Delay();
    void NextFun_On_Delay();

    void Yes();
    void BackButton();
    void Complete_On_Delay();
    void Failed_On_Delay();
    void SkipTutorial();
    void Wait();
    void shop();
    void WatchVideoNo();
    void RewardedVideo();

private:
    /// Time back to normal, the screen fading out, and `then` once it is dark.
    void FadeOutThen(std::string_view then);
    void SetFadeAlpha(float alpha);
    /// A sign springs in, its sound plays, and its panel follows a little later.
    void ShowResult(const platform::Handle<platform::GameObject>& sign,
                    const platform::ClipRef& sound, std::string_view panelCall);
};
