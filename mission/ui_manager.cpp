/*
 * Drives the mission's screens: the HUD parts, the pause and result panels, and the fade before a
 * screen is left. The menu, restart, resume and next buttons go through FadeOutThen, which
 * schedules the matching _On_Delay method by name; that method loads a scene or, for resume,
 * closes the pause panel. Results go through ShowResult, which clears the HUD, brings in a sign,
 * plays a sound and schedules the call that opens the panel. Both helpers check their references,
 * so a missing object drops its own effect but not the step that follows.
 */
#include "mission/ui_manager.h"

#include "platform/core/application.h"
#include "platform/tween/easing.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

// FadeOutThen and ShowResult pass method names as strings, so renaming an entry here means
// changing those strings too.
void UIManager::DeclareOperations(platform::OperationTable& table) {
    table.Add("ClearUI", &UIManager::ClearUI);
    table.Add("showUI", &UIManager::showUI);
    table.Add("pauseFunction", &UIManager::pauseFunction);
    table.Add("FailedFunction", &UIManager::FailedFunction);
    table.Add("LevelComplete", &UIManager::LevelComplete);
    table.Add("ClearPanel", &UIManager::ClearPanel);
    table.Add("MenuFun", &UIManager::MenuFun);
    table.Add("RestartFun", &UIManager::RestartFun);
    table.Add("ResumeFun", &UIManager::ResumeFun);
    table.Add("NextFunction", &UIManager::NextFunction);
    table.Add("MenuFun_On_Delay", &UIManager::MenuFun_On_Delay);
    table.Add("Restart_On_Delay", &UIManager::Restart_On_Delay);
    table.Add("ResumeFun_On_Delay", &UIManager::ResumeFun_On_Delay);
    table.Add("NextFun_On_Delay", &UIManager::NextFun_On_Delay);
    table.Add("Yes", &UIManager::Yes);
    table.Add("BackButton", &UIManager::BackButton);
    table.Add("Complete_On_Delay", &UIManager::Complete_On_Delay);
    table.Add("Failed_On_Delay", &UIManager::Failed_On_Delay);
    table.Add("SkipTutorial", &UIManager::SkipTutorial);
    table.Add("Wait", &UIManager::Wait);
    table.Add("shop", &UIManager::shop);
    table.Add("WatchVideoNo", &UIManager::WatchVideoNo);
    table.Add("RewardedVideo", &UIManager::RewardedVideo);
}

void UIManager::Awake() {
    instance = this;
    platform::App().targetFrameRate = 60;
}

void UIManager::Start() {
    platform::App().sleepTimeout = -1;
    platform::GameTime().SetTimeScale(1.0f);
}

void UIManager::ClearUI() {
    // The list holds addresses because a braced list of the handles themselves would copy each
    // one.
    for (const auto* part :
         {&Map, &ZoombieCountingBar, &Healthbar, &TimeBar, &PauseButton, &controls})
        platform::SetActive(*part, false);
}

void UIManager::showUI() {
    for (const auto* part :
         {&Map, &ZoombieCountingBar, &Healthbar, &TimeBar, &PauseButton, &controls})
        platform::SetActive(*part, true);
}

void UIManager::pauseFunction() {
    platform::SetActive(pauseMenu, true);
}
void UIManager::FailedFunction() {
    platform::SetActive(gameFailed, true);
}
void UIManager::LevelComplete() {
    platform::SetActive(gameComplete, true);
}

void UIManager::ClearPanel() {
    platform::SetActive(pauseMenu, false);
    platform::SetActive(gameFailed, false);
    platform::SetActive(gameComplete, false);
}

void UIManager::FadeOutThen(std::string_view then) {
    // The fade tween below does not ignore the time scale, so in a frozen game it would stand
    // still. Resuming therefore sets the game running when the fade begins, while the pause panel
    // is still up.
    platform::GameTime().SetTimeScale(1.0f);
    if (platform::GameObject* fade = FadeImage.Get()) {
        fade->SetActive(true);
        platform::Tweens().Alpha(*fade, 1.0f, kFadeSeconds);
    }
    // Uses the fade's own length, so the follow-up comes when the screen is covered; without a
    // fade image the wait is the same.
    Invoke(then, kFadeSeconds);
}

void UIManager::SetFadeAlpha(float alpha) {
    platform::GameObject* fade = FadeImage.Get();
    if (!fade) return;
    // The fade may still be on its last step; it must not darken the screen again after this.
    platform::Tweens().Cancel(*fade);
    if (auto* image = fade->GetComponent<platform::Image>()) image->color.a = alpha;
}

void UIManager::MenuFun() {
    FadeOutThen("MenuFun_On_Delay");
}
void UIManager::RestartFun() {
    FadeOutThen("Restart_On_Delay");
}
void UIManager::ResumeFun() {
    FadeOutThen("ResumeFun_On_Delay");
}
void UIManager::NextFunction() {
    FadeOutThen("NextFun_On_Delay");
}

void UIManager::MenuFun_On_Delay() {
    platform::Scenes().LoadScene(kMenuScene);
}

void UIManager::Restart_On_Delay() {
    SetFadeAlpha(0.0f);
    platform::Scenes().LoadScene(platform::Scenes().ActiveBuildIndex());
}

// Runs behind the finished fade, so the panel goes unseen. The alpha also returns to 0 here,
// because the scene stays loaded and the next fade would otherwise start from full.
void UIManager::ResumeFun_On_Delay() {
    platform::SetActive(pauseMenu, false);
    SetFadeAlpha(0.0f);
    platform::SetActive(FadeImage, false);
}

void UIManager::NextFun_On_Delay() {
    platform::Scenes().LoadScene(kMenuScene);
}

void UIManager::Yes() {
    platform::Scenes().LoadScene(kExitScene);
}

void UIManager::BackButton() {
    platform::SetActive(loading, true);
    platform::Scenes().LoadScene(kExitScene);
}

// panelCall names the method that opens the panel. It is scheduled even when the sign or the audio
// source is unset, so the result panel does not depend on either.
void UIManager::ShowResult(const platform::Handle<platform::GameObject>& sign,
                           const platform::ClipRef& sound, std::string_view panelCall) {
    ClearUI();
    if (platform::GameObject* object = sign.Get()) {
        platform::Tweens()
            .MoveLocal(*object, platform::Vec3::Zero(), 0.5f)
            .Ease(platform::Ease::Spring)
            .IgnoreTimeScale();
    }
    if (platform::AudioSource* audio = Source.Get()) {
        audio->SetClip(sound);
        // Winning and losing share one source, so loop and volume are set on each call instead of
        // relying on what it last played.
        audio->loop = false;
        audio->SetVolume(1.0f);
        audio->Play();
    }
    Invoke(panelCall, kResultDelay);
}

void UIManager::Complete_On_Delay() {
    ShowResult(VictorySign, Victory, "LevelComplete");
}
void UIManager::Failed_On_Delay() {
    ShowResult(DefeatSign, Defeat, "FailedFunction");
}

void UIManager::SkipTutorial() {
    platform::SetActive(Tutorial, false);
    // The label is switched off separately, so it need not sit under the Tutorial object.
    if (platform::Text* text = TutorialText.Get()) text->GetGameObject().SetActive(false);
}

// Raises the flag at once; nothing is delayed here.
void UIManager::Wait() {
    gameOver = true;
}

// Buttons of the older panels that lead nowhere any more.
void UIManager::shop() {}
void UIManager::WatchVideoNo() {}
void UIManager::RewardedVideo() {}
