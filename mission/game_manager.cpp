/*
 * Runs a mission from the waking of the scene to its result panel, with the screen, clock and
 * sound changes in between. Awake switches on the objects of the current mode and hooks the weapon
 * inventory's events; Start restores the settings and lets the clock run. A win or a loss passes
 * through Decide, and timed calls then bring the banner and the panel. Pause, briefing and offers
 * share one engine-wide time scale, so a method that stops it relies on a later button, coroutine
 * or reward handler to start it again.
 */
#include "mission/game_manager.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "meta/game_settings_manager.h"
#include "mission/briefing.h"
#include "mission/game_controller_map.h"
#include "mission/mission_player.h"
#include "mission/time_controller.h"
#include "platform/ads/ads.h"
#include "platform/kits/combat/ai_target.h"
#include "platform/animation/animation.h"
#include "platform/view/camera.h"
#include "platform/kits/shooter/camera_rig.h"
#include "platform/core/engine.h"
#include "platform/store/prefs_store.h"
#include "platform/tween/tween.h"
#include "platform/kits/shooter/weapon_inventory.h"
#include "presentation/typing.h"
#include "state/level_manegs.h"
#include "state/saturating.h"
#include "state/saved_keys.h"
#include "state/scene_flow.h"

using platform::GameObject;
using platform::GameTime;
using platform::Handle;
using platform::Prefs;
using platform::Routine;
using platform::Scenes;
using platform::SetActive;
using platform::WaitForSeconds;
using platform::WaitForSecondsRealtime;

namespace {

/// A float as a label shows it: up to seven significant digits, no trailing zeros, so the
/// float noise of 3 x 0.2 x 25 shows "15" and not "15.000001".
std::string FloatText(float value) {
    std::array<char, 32> buffer{};
    // The longest results, such as -1.234567e-38 with 13 characters, fit the buffer easily, so n
    // is also the length of the text. A failed conversion gives n below zero and shows as "0".
    const int n = std::snprintf(buffer.data(), buffer.size(), "%.7g", static_cast<double>(value));
    return n > 0 ? std::string(buffer.data(), static_cast<std::size_t>(n)) : std::string("0");
}

void SetAll(const std::vector<Handle<GameObject>>& objects, bool active) {
    for (const auto& object : objects) SetActive(object, active);
}

/// The progress row a won career level raises: its own chapter's, except that level 23, the
/// last of chapter 0, counts towards chapter 1 (winning it opens level 24). Levels from 216 on
/// raise nothing.
std::optional<ChapterProgress> CareerRowOf(int wonLevel) {
    // Integer division rounds towards zero, so without this test a level of -5 would give -5 / 24
    // = 0 and raise chapter 0.
    if (wonLevel < 0) return std::nullopt;
    constexpr int kLevelsPerChapter = 24;
    return ChapterProgressOf(wonLevel == kLevelsPerChapter - 1 ? 1 : wonLevel / kLevelsPerChapter);
}

/// Winning one of these levels opens chapter `opens` when chapter `opens` - 1 is open.
struct ChapterGate {
    int level;
    int opens;
};
constexpr std::array<ChapterGate, 3> kChapterGates = {{{35, 2}, {58, 3}, {83, 4}}};

// The banner delays run beside the settime given to OnSucessAfter and OnFailedAfter. With the
// career spawner's 5 seconds the victory banner starts at 3, has arrived at 3.5 and stands until
// OnSucess at 5; a settime below 3 would bring the panel before the banner.
constexpr float kVictoryBannerDelay = 3.0f;
constexpr float kDefeatBannerDelay = 1.0f;
constexpr float kBannerSlide = 0.5f;
constexpr float kReadyVoiceDelay = 0.7f;
constexpr float kPraiseDelay = 0.4f;
constexpr float kFeedbackDelay = 0.5f;
constexpr float kFirstPraiseFeedbackDelay = 0.4f;
constexpr float kFeedbackFade = 0.7f;
constexpr float kDefaultSensitivity = 0.8f;
// One slider unit is worth this much sensitivity, so the default of 0.8 puts the slider at 4.
constexpr float kSliderStep = 0.2f;

}  // namespace

// Invoke and StartCoroutine look methods up by these strings, so renaming a method means changing
// its entry here and each call that names it. An operation that takes a value, such as OnSucess's
// delayed starter or SceneLoading, gets it from the caller after the name.
void GameManager::DeclareOperations(platform::OperationTable& table) {
    table.Add("OnPause", &GameManager::OnPause);
    table.Add("OnResume", &GameManager::OnResume);
    table.Add("OnRestart", &GameManager::OnRestart);
    table.Add("OnMainMenu", &GameManager::OnMainMenu);
    table.Add("OnNext", &GameManager::OnNext);
    table.Add("OnMissionStart", &GameManager::OnMissionStart);
    table.Add("showMissionDescription", &GameManager::showMissionDescription);
    table.Add("OnGunSelection", &GameManager::OnGunSelection);
    table.Add("SliderValueFunction", &GameManager::SliderValueFunction);
    table.Add("TimeScaleZero", &GameManager::TimeScaleZero);
    table.Add("ClearGamePlayUI", &GameManager::ClearGamePlayUI);
    table.Add("ShowGamePlayUI", &GameManager::ShowGamePlayUI);
    table.Add("OnSucessAfter", &GameManager::OnSucessAfter);
    table.Add("OnFailedAfter", &GameManager::OnFailedAfter);
    table.Add("OnSucess", &GameManager::OnSucess);
    table.Add("OnFailed", &GameManager::OnFailed);
    table.Add("play_victory", &GameManager::play_victory);
    table.Add("play_defeat", &GameManager::play_defeat);
    table.Add("TurnOnGamePlaysound", &GameManager::TurnOnGamePlaysound);
    table.Add("fpsweapon_disable", &GameManager::fpsweapon_disable);
    table.Add("OffFpsObjects", &GameManager::OffFpsObjects);
    table.Add("OnFpsObjects", &GameManager::OnFpsObjects);
    table.Add("PlayHealthSprite", &GameManager::PlayHealthSprite);
    table.Add("PlayGunSprite", &GameManager::PlayGunSprite);
    table.Add("PlayMockingSounds", &GameManager::PlayMockingSounds);
    table.Add("PlayMockingSoundsNumerical", &GameManager::PlayMockingSoundsNumerical);
    table.Add("playmks", &GameManager::playmks);
    table.Add("playmksfirst", &GameManager::playmksfirst);
    table.Add("PlayReloadingSounds", &GameManager::PlayReloadingSounds);
    table.Add("offReloading", &GameManager::offReloading);
    table.Add("PlayExplosionSound", &GameManager::PlayExplosionSound);
    table.Add("GrenadeThrown", &GameManager::GrenadeThrown);
    table.Add("AdVideoNades", &GameManager::AdVideoNades);
    table.Add("NoThanks", &GameManager::NoThanks);
    table.Add("AdVideoAmmo", &GameManager::AdVideoAmmo);
    table.Add("startAnimation", &GameManager::startAnimation);
    table.Add("DelayLoadingLobbyBtn", &GameManager::DelayLoadingLobbyBtn);
    table.Add("DelayLoadingRestartBtn", &GameManager::DelayLoadingRestartBtn);
    table.Add("DelayLoadingResumeBtn", &GameManager::DelayLoadingResumeBtn);
    table.Add("DelayLoadingNextBtn", &GameManager::DelayLoadingNextBtn);
    table.Add("SceneLoading", &GameManager::SceneLoading);
}

// ---- Creation and start ----------------------------------------------------------------------

void GameManager::Awake() {
    instance = this;
    // The test level has to be in place before the mode is read and before startAnimation chooses
    // its intro by Levelindex.
    if (TestingCarrerMode) {
        LevelManegs::StoryMode = true;
        LevelManegs::Levelindex = TestingCarrerIndex;
    }
    switch (CurrentGameMode()) {
        case GameMode::Career:
            SetAll(NormalLevelObj, true);
            break;
        case GameMode::Survival:
            SetAll(SurvivalSceneObj, true);
            break;
        case GameMode::Story:
            StartCoroutine("startAnimation");
            SetAll(StoryModeObj, true);
            break;
    }
    InstallWeaponRules();
}

void GameManager::Start() {
    // A game scene entered from a paused game starts running again.
    GameTime().SetTimeScale(1.0f);
    const std::string level = std::to_string(LevelManegs::Levelindex);
    const bool career = CurrentGameMode() == GameMode::Career;
    // The level number ends the event name, so level 7 reports as GPL_Start_7 in career mode and
    // GPL_StartST_7 in the others.
    LogAnalyticsEvent((career ? "GPL_Start_" : "GPL_StartST_") + level);

    const GameSettingsManager* settings = GameSettingsManager::instance.Get();
    if (settings && settings->CallLevelProps && !Effect.empty()) {
        const int pick = platform::Rng().Range(0, static_cast<int>(Effect.size()));
        SetActive(Effect[static_cast<std::size_t>(pick)], true);
    }

    const float stored = Prefs().GetFloat(keys::slidervalue, kDefaultSensitivity);
    // Setting the value without notifying keeps the restore from running the change handler, which
    // would write the preference back. The label is then worked out from what the slider reports,
    // or from the stored number when the scene has no slider.
    if (Slidder) Slidder->SetValueWithoutNotify(stored / kSliderStep);
    ShowSensitivity(Slidder ? Slidder->Value() : stored / kSliderStep);

    // The main camera is set up only once every object of the scene has woken, so the career
    // levels' soldiers get their target here rather than at awake.
    if (career) {
        if (platform::Camera* camera = platform::Camera::Main()) {
            if (auto* target = camera->GetGameObject().GetComponent<platform::AiTarget>()) {
                target->SetEnabled(true);
            }
        }
    }

    Invoke("TurnOnGamePlaysound", kReadyVoiceDelay);
    if (GrenadeCount) GrenadeCount->text = std::to_string(TotalGrenades);
    // The player's weapons may be made after this object woke.
    InstallWeaponRules();
}

void GameManager::TurnOnGamePlaysound() {
    PlayRandom(ReadySound);
}

// ---- Story intro ------------------------------------------------------------------------------

void GameManager::ShowCrosshair(bool shown) {
    // The crosshair is reached through the main camera rig, its player object and that object's
    // MissionPlayer. If a link is missing, nothing is shown or hidden.
    platform::CameraRig* rig = platform::CameraRig::Main();
    GameObject* player = rig ? rig->playerObj.Get() : nullptr;
    if (MissionPlayer* soldier = player ? player->GetComponent<MissionPlayer>() : nullptr) {
        if (GameObject* crosshair = soldier->Crosshair()) crosshair->SetActive(shown);
    }
}

// Plays the opening of a story mission as a coroutine, chosen by Levelindex; levels without a case
// end at once. Handles are tested again after a wait, because the scene goes on running during it
// and an object can be gone by then.
Routine GameManager::startAnimation() {
    const auto statement = [this](std::string_view text) {
        if (!MissionStatement) return;
        MissionStatement->text = std::string(text);
        MissionStatement->color = platform::Color::White();
    };
    switch (LevelManegs::Levelindex) {
        case 0:
            HideCrosshair();
            OnFpsObjects();
            // The first-person group is on for a tenth of a second and then off again, so this
            // intro ends with the group hidden and the statement showing.
            co_await WaitForSeconds{0.1f};
            OffFpsObjects();
            statement("Mission 01");
            break;
        case 1:
            // The group goes off, the intro camera goes off, and only then does the group return,
            // so the intro camera and the first-person camera are not left on together. This is
            // the one intro that ends with the player in control.
            OffFpsObjects();
            SetActive(AnimCamera, false);
            OnFpsObjects();
            break;
        case 2:
            HideCrosshair();
            OnFpsObjects();
            co_await WaitForSeconds{0.5f};
            OffFpsObjects();
            SetActive(AnimCamera, true);
            if (AnimCamera) {
                if (auto* animator = AnimCamera->GetComponent<platform::Animator>()) {
                    animator->SetTrigger("Level03");
                }
            }
            statement("Mission 03 : Suicide Bomber");
            break;
        case 9:
            SetActive(TouchControlsPanel, false);
            // This is a saved preference and not a state of the mission, so it keeps the value 0
            // after the level until something writes it again.
            Prefs().SetInt(keys::AutoShootingValue, 0);
            HideCrosshair();
            // Play goes on for these eight seconds with the touch controls hidden; only then does
            // the intro camera take over from the first-person group.
            co_await WaitForSeconds{8.0f};
            SetActive(AnimCamera, true);
            OffFpsObjects();
            if (MissionStatement) {
                if (auto* typing = MissionStatement->GetGameObject().GetComponent<Typing>()) {
                    typing->Typer(std::string(IntroObjective(9)), 2.0f);
                }
            }
            break;
        default:
            break;
    }
}

// The view points at a string literal, which lives as long as the program, so callers may keep it.
// Levels without an objective give an empty view.
std::string_view GameManager::IntroObjective(int levelIndex) {
    if (levelIndex == 9)
        return "Mission 10:\t Danger!..Be careful, these enemies can throw Grenades on you!..";
    return {};
}

// ---- First-person group and gameplay UI -------------------------------------------------------

void GameManager::fpsweapon_disable() {
    SetActive(Fpsweapon, false);
}

// Switches the same six objects as OnFpsObjects. An object added to one of the two must be added
// to the other, or it will stay on or off after an intro.
void GameManager::OffFpsObjects() {
    SetActive(FpsEffects, false);
    SetActive(FpsCamera, false);
    SetActive(Fpsweapon, false);
    SetActive(Fpsplayer, false);
    SetActive(FpsCanvas, false);
    SetActive(TouchControlsPanel, false);
}

void GameManager::OnFpsObjects() {
    SetActive(Fpsplayer, true);
    SetActive(FpsEffects, true);
    SetActive(FpsCamera, true);
    SetActive(Fpsweapon, true);
    SetActive(FpsCanvas, true);
    SetActive(TouchControlsPanel, true);
}

// UiCanvas is not part of this set: OnPause, OnSucess and OnFailed switch it off themselves, and
// the resume coroutine brings it back. The briefing leaves it on.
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

// ---- Success and failure ----------------------------------------------------------------------

bool GameManager::Decide(MissionOutcome result) {
    // The first result stands. The return value is true only for the call that changed the outcome
    // from Open, which lets OnSucessAfter ignore both a repeated win and a win after a loss.
    if (outcome != MissionOutcome::Open) return false;
    outcome = result;
    // The clock has nothing left to decide either.
    TimeController::isTimeOver = true;
    return true;
}

void GameManager::OnSucessAfter(float settime) {
    if (!Decide(MissionOutcome::Won)) return;
    Invoke("play_victory", kVictoryBannerDelay);
    Invoke("OnSucess", settime);
}

void GameManager::OnFailedAfter(float settime) {
    // A win that came under the revival offer stands when the offer runs out afterwards.
    if (outcome == MissionOutcome::Won || failing_) return;
    // The return value is left unused because the outcome may already be Lost by another call to
    // Decide, and the defeat must still be played out. It is failing_ that keeps a second call
    // from queueing the banner and the panel again.
    Decide(MissionOutcome::Lost);
    failing_ = true;
    SetActive(Fpsplayer, false);
    Invoke("play_defeat", kDefeatBannerDelay);
    Invoke("OnFailed", settime);
}

// The sign and the music are independent, so a scene that lacks one still gets the other. The
// slide ends at the local origin of the sign's parent and ignores the time scale, so it also
// finishes while the game is frozen. The music replaces whatever clip Source was playing.
void GameManager::SlideIn(const Handle<GameObject>& sign, const platform::ClipRef& music) {
    if (sign) {
        platform::Tweens()
            .MoveLocal(*sign, platform::Vec3{0.0f, 0.0f, 0.0f}, kBannerSlide)
            .Ease(platform::Ease::Spring)
            .IgnoreTimeScale();
    }
    if (Source && music) {
        Source->loop = false;
        Source->SetVolume(1.0f);
        Source->SetClip(music);
        Source->Play();
    }
}

void GameManager::play_victory() {
    SlideIn(VictorySign, Victory);
}

void GameManager::play_defeat() {
    SlideIn(DefeatSign, Defeat);
}

void GameManager::RaiseCareerProgress(int wonLevel) {
    if (const std::optional<ChapterProgress> row = CareerRowOf(wonLevel)) {
        // The row holds the number of the next level, so winning level 10 offers 11. Rows exist
        // only below level 216, so the addition cannot overflow.
        const int next = wonLevel + 1;
        // Replaying an old level changes nothing: with 15 stored, winning level 10 offers 11 and
        // returns here. An equal value goes on, so winning level 14 again repeats the chapter
        // checks below and writes 15 once more.
        if (next < Prefs().GetInt(row->key, row->successDefault)) return;
        if (wonLevel == 0) Prefs().SetInt(platform::PrefsStore::Key(keys::AvailMissions, 1), 1);
        for (const ChapterGate& gate : kChapterGates) {
            if (wonLevel != gate.level) continue;
            const int opened = gate.opens - 1;
            // An open chapter is marked by its own number under its own key. Winning level 35
            // looks for 1 under chapter 1 and, if it is there, writes 2 under chapter 2; otherwise
            // chapter 2 stays as it was.
            if (Prefs().GetInt(platform::PrefsStore::Key(keys::AvailMissions, opened)) == opened) {
                Prefs().SetInt(platform::PrefsStore::Key(keys::AvailMissions, gate.opens),
                               gate.opens);
            }
        }
        Prefs().SetInt(row->key, next);
    }
}

void GameManager::OnSucess() {
    platform::Logger().Info("sucess");
    const int level = LevelManegs::Levelindex;
    std::string_view prefix;
    if (CurrentGameMode() != GameMode::Career) {
        // The next mission's index; at the top of the int range there is no next one to open.
        const int next = saturating::Add(level, 1);
        // Progress only moves forward: with 3 stored, winning mission index 4 writes 5, and a
        // later replay of index 1 offers 2 and leaves the 5 alone.
        if (next >= Prefs().GetInt(keys::ObjectiveHandler, 0)) {
            Prefs().SetInt(keys::ObjectiveHandler, next);
        }
        prefix = "GPL_SucessST_";
    } else {
        SetActive(VictorySign, false);
        RaiseCareerProgress(level);
        prefix = "GPL_Sucess_";
    }
    LogAnalyticsEvent(std::string(prefix) + std::to_string(level));
    PlayRandom(MissionCompleteSound);
    // Unlike OnFailed, a win leaves the clock running, so the panel itself and not the time scale
    // tells RunsFreely that play is over.
    ClearGamePlayUI();
    SetActive(UiCanvas, false);
    OffFpsObjects();
    // A won mission always reaches its panel.
    SetActive(Sucesspanel, true);
}

void GameManager::OnFailed() {
    SetActive(DefeatSign, false);
    platform::Logger().Info("fail");
    PlayRandom(MissionFailSound);
    // The clock stays at 0 under the failure panel until one of its buttons loads a scene, and the
    // coroutines behind those buttons therefore wait in real time.
    GameTime().SetTimeScale(0.0f);
    ClearGamePlayUI();
    SetActive(UiCanvas, false);
    LogAnalyticsEvent((CurrentGameMode() != GameMode::Career ? "GPL_FailST_" : "GPL_Fail_") +
                      std::to_string(LevelManegs::Levelindex));
    // A lost mission always reaches its panel.
    SetActive(Failedpanel, true);
}

// ---- Panel buttons ----------------------------------------------------------------------------

void GameManager::OnPause() {
    Click();
    SetActive(UiCanvas, false);
    ClearGamePlayUI();
    SetActive(Pausedpanel, true);
    GameTime().SetTimeScale(0.0f);
    platform::Ads().ShowPauseAd();
}

void GameManager::OnResume() {
    // A press during a load is dropped before the click sound, so it starts no second coroutine.
    // The restart, menu and next buttons open with the same test.
    if (scene_flow::LoadUnderWay(LoadingPanel)) return;
    Click();
    SetActive(Pausedpanel, false);
    SetActive(LoadingPanel, true);
    StartCoroutine("DelayLoadingResumeBtn");
}

void GameManager::OnRestart() {
    if (scene_flow::LoadUnderWay(LoadingPanel)) return;
    Click();
    // Restart can be pressed on the success panel, where the clock is still running, so it is
    // stopped here for the length of the wait.
    GameTime().SetTimeScale(0.0f);
    SetActive(LoadingPanel, true);
    StartCoroutine("DelayLoadingRestartBtn");
}

void GameManager::OnMainMenu() {
    if (scene_flow::LoadUnderWay(LoadingPanel)) return;
    Click();
    GameTime().SetTimeScale(0.0f);
    SetActive(LoadingPanel, true);
    StartCoroutine("DelayLoadingLobbyBtn");
}

void GameManager::OnNext() {
    if (scene_flow::LoadUnderWay(LoadingPanel)) return;
    Click();
    SetActive(LoadingPanel, true);
    StartCoroutine("DelayLoadingNextBtn");
}

// Tells whether an overlay may open. The clock alone is not enough, because the success panel
// opens without stopping it, so the panels are looked at one by one. A panel the scene does not
// have counts as closed.
bool GameManager::RunsFreely() const {
    if (scene_flow::LoadUnderWay(LoadingPanel) || GameTime().Paused()) return false;
    for (const Handle<GameObject>& panel : {Pausedpanel, Sucesspanel, Failedpanel, Timeuppanel}) {
        if (panel && panel->ActiveInHierarchy()) return false;
    }
    return true;
}

bool GameManager::OfferHoldsTheGame() const {
    // ActiveSelf asks for the panel's own switch, so an open offer is still recognised when a
    // parent object is switched off.
    if (BuyMoreBulets && BuyMoreBulets->ActiveSelf()) return true;
    const MissionPlayer* soldier = Fpsplayer ? Fpsplayer->GetComponent<MissionPlayer>() : nullptr;
    return soldier && soldier->OffersRevival();
}

void GameManager::showMissionDescription() {
    // Start would set the game running again under whatever else holds it still, so the
    // briefing opens only over a running game.
    if (!RunsFreely()) return;
    const MissionBriefing briefing = LoadedLevelBriefing();
    if (BriefingTitle) BriefingTitle->text = briefing.title;
    if (BriefingText) BriefingText->text = briefing.goal;
    // The heads-up display goes as it does for the pause, so nothing under the panel can be
    // pressed; Start brings it back.
    ClearGamePlayUI();
    SetActive(Missionpanel, true);
    GameTime().SetTimeScale(0.0f);
}

void GameManager::OnMissionStart() {
    // Start belongs to the briefing: with the panel gone there is nothing to start.
    if (!Missionpanel || !Missionpanel->ActiveInHierarchy()) return;
    Click();
    SetActive(Missionpanel, false);
    ShowGamePlayUI();
    GameTime().SetTimeScale(1.0f);
}

void GameManager::OnGunSelection() {
    if (!RunsFreely()) return;
    // The state is recorded before anything is switched, or the overlay's own settings would be
    // restored on closing. In a mission that hides the touch controls, for example, closing the
    // gun screen leaves them hidden.
    overlayReturn_ = OverlayReturn{TouchControlsPanel && TouchControlsPanel->ActiveSelf(),
                                   FpsCamera && FpsCamera->ActiveSelf(),
                                   GameTime().TimeScale()};
    SetActive(BuyMoreBulets, false);
    SetActive(TouchControlsPanel, false);
    SetActive(FpsCamera, false);
    SetActive(GunsCanvas, true);
    GameTime().SetTimeScale(0.0f);
}

void GameManager::CloseGunSelection() {
    SetActive(GunsCanvas, false);
    // Closed without having been opened (a scripted call): the game as a plain close leaves it.
    const OverlayReturn back = overlayReturn_.value_or(OverlayReturn{true, true, 1.0f});
    // The record is used once, so a later close without an opening takes the defaults above and
    // not an outdated state.
    overlayReturn_.reset();
    SetActive(TouchControlsPanel, back.touchControls);
    SetActive(FpsCamera, back.fpsCamera);
    GameTime().SetTimeScale(back.timeScale);
}

Routine GameManager::DelayLoadingResumeBtn() {
    // A wait in game time would never end here, because OnPause has set the time scale to 0.
    co_await WaitForSecondsRealtime{scene_flow::kMissionButtonWait};
    SetActive(LoadingPanel, false);
    ShowGamePlayUI();
    SetActive(UiCanvas, true);
    // The pause came over the ammunition offer or the revival ring: the game stays frozen
    // until that is answered.
    if (!OfferHoldsTheGame()) GameTime().SetTimeScale(1.0f);
}

Routine GameManager::DelayLoadingRestartBtn() {
    co_await WaitForSecondsRealtime{scene_flow::kMissionButtonWait};
    // The time scale belongs to the engine and not to the scene, so a 0 left here would be carried
    // into the next scene. The lobby and next coroutines restore it before their loads for the
    // same reason.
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
    if (CurrentGameMode() != GameMode::Career) {
        // The flag is static and so outlives this scene, which lets the lobby see where the player
        // came from.
        LevelManegs::OnStoryLevelSelection = true;
        Scenes().LoadScene(scene_flow::kLobbyIndex);
    } else if (LevelManegs::Levelindex == std::numeric_limits<int>::max() ||
               !CareerLevelPlayable(LevelManegs::Levelindex + 1)) {
        // The last career level: after it comes no arena to fight in, so "next" hands the
        // player back to the level screen instead of a level that can never be won.
        LevelManegs::OnLevelSelection = true;
        Scenes().LoadScene(scene_flow::kLobbyIndex);
    } else {
        // The index is raised before the build index is worked out from it, and it must be in
        // place before the new scene starts, since the arena and the enemy count there are derived
        // from it.
        LevelManegs::Levelindex += 1;
        StartCoroutine("SceneLoading", scene_flow::CareerBuildIndex(LevelManegs::Levelindex));
    }
}

bool GameManager::CareerLevelPlayable(int level) {
    const GameControllerMap* map = GameControllerMap::instance.Get();
    // Without the spawner there is nothing to ask; every game scene carries the same arenas, so
    // this scene's list stands for the next level's scene too.
    if (!map || LevelManegs::TotalLevels <= 0) return true;
    // With 24 levels to a chapter and 5 arenas, level 119 falls in chapter 4 and can be played,
    // while level 120 falls in chapter 5 and cannot. The test for a negative level is needed
    // because -3 / 24 rounds to chapter 0.
    const int chapter = level / LevelManegs::TotalLevels;
    return level >= 0 && chapter < static_cast<int>(map->All_Environment.size());
}

// This only passes on the routine from scene_flow; the member exists so that StartCoroutine can
// find it by name.
Routine GameManager::SceneLoading(int buildIndex) {
    return scene_flow::SceneLoading(buildIndex);
}

// ---- Look sensitivity -------------------------------------------------------------------------

void GameManager::ShowSensitivity(float sliderValue) {
    // Temp is the sensitivity that gets saved and Temp2 the number on the label: a slider at 4
    // gives 0.8 and shows 20.
    Temp = sliderValue * kSliderStep;
    Temp2 = Temp * 0.25f * 100.0f;
    if (Slidervalue) Slidervalue->text = FloatText(Temp2);
}

void GameManager::SliderValueFunction(float value) {
    // This has to come first, because it sets the Temp that is saved on the next line.
    ShowSensitivity(value);
    Prefs().SetFloat(keys::slidervalue, Temp);
}

// ---- Sounds -----------------------------------------------------------------------------------

void GameManager::PlayOnce(const platform::ClipRef& clip) {
    if (!clip) return;
    // Plays through the AudioSource on this object and not through Source, so a click or a voice
    // does not replace the banner music's clip. Without a clip or a source there is silence.
    if (auto* source = GetComponent<platform::AudioSource>()) source->PlayOneShot(clip);
}

void GameManager::PlayRandom(const std::vector<platform::ClipRef>& clips) {
    if (clips.empty()) return;
    PlayOnce(
        clips[static_cast<std::size_t>(platform::Rng().Range(0, static_cast<int>(clips.size())))]);
}

void GameManager::Click() {
    PlayOnce(btsound);
}

void GameManager::PlayExplosionSound() {
    PlayOnce(Explosion);
}

// ---- Heads-up feedback ------------------------------------------------------------------------

void GameManager::ShowFeedback(const std::string& sprite, float delay) {
    if (!MockingImage) return;
    MockingImage->sprite = sprite;
    // A previous call has faded the image to transparent, so it is made opaque before the new
    // fade. With a delay of 0.5 seconds the sprite stands that long, then fades for 0.7 and is
    // gone after 1.2.
    MockingImage->color = platform::Color::White();
    // The callback keeps its own handle and tests it at each step, so an image destroyed during
    // the fade is simply skipped.
    Handle<platform::Image> image = MockingImage;
    platform::Tweens()
        .Value(*this, 1.0f, 0.0f, kFeedbackFade,
               [image](float alpha) {
                   if (image) image->color = platform::Color{1.0f, 1.0f, 1.0f, alpha};
               })
        .Delay(delay);
}

void GameManager::PlayHealthSprite() {
    ShowFeedback(Health, kFeedbackDelay);
}

void GameManager::PlayGunSprite() {
    ShowFeedback(Gun, kFeedbackDelay);
}

void GameManager::PlayMockingSounds() {
    Invoke("playmks", kPraiseDelay);
}

void GameManager::playmks() {
    // Entries 0 ... 2 are the numbered praises; without a random one there is nothing to say.
    const int count = static_cast<int>(std::min(MockingSound.size(), MockingSprite.size()));
    if (count <= 3) return;
    // One index picks both the sprite and the sound, so the two lists must be kept in the same
    // order. With 7 sounds and 5 sprites count is 5, and the draw gives 3 or 4.
    const auto a = static_cast<std::size_t>(platform::Rng().Range(3, count));
    ShowFeedback(MockingSprite[a], kFeedbackDelay);
    PlayOnce(MockingSound[a]);
}

void GameManager::playmksfirst() {
    // Nothing in play calls this; the counters do not hand out the mode's kill count, so it
    // gives the first kill's praise.
    const int count = static_cast<int>(std::min(MockingSound.size(), MockingSprite.size()));
    if (count == 0) return;
    ShowFeedback(MockingSprite[0], kFirstPraiseFeedbackDelay);
    PlayOnce(MockingSound[0]);
}

void GameManager::PlayReloadingSounds(float reloadtime) {
    if (ReloadBackgroud) ReloadBackgroud->GetGameObject().SetActive(true);
    if (Reloadforeground) {
        Reloadforeground->GetGameObject().SetActive(true);
        // The last reload left the ring filled, so it is emptied before the tween fills it over
        // reloadtime. offReloading only hides the images and leaves a running tween alone.
        Reloadforeground->SetFillAmount(0.0f);
        Handle<platform::Image> ring = Reloadforeground;
        platform::Tweens().Value(*this, 0.0f, 1.0f, reloadtime, [ring](float fill) {
            if (ring) ring->SetFillAmount(fill);
        });
    }
    PlayRandom(ReloadingSound);
}

void GameManager::offReloading() {
    if (ReloadBackgroud) ReloadBackgroud->GetGameObject().SetActive(false);
    if (Reloadforeground) Reloadforeground->GetGameObject().SetActive(false);
}

// ---- Grenades ---------------------------------------------------------------------------------

GameObject* GameManager::GrenadeVideoOffer() const {
    return GrenadeBtn ? GrenadeBtn->FindChild("VideoAdNade") : nullptr;
}

GameObject* GameManager::GrenadeBadge() const {
    // The badge is found by its place in the button: the first child, its child named "Count", and
    // the first child of that. Rearranging the button breaks the lookup, which then gives null and
    // leaves the badge unchanged.
    if (!GrenadeBtn || GrenadeBtn->ChildCount() == 0) return nullptr;
    GameObject* count = GrenadeBtn->Child(0)->FindChild("Count");
    return count && count->ChildCount() > 0 ? count->Child(0) : nullptr;
}

void GameManager::GrenadeThrown() {
    // This is the display's own count, kept apart from the weapon unit's ammo. A completed video
    // sets both to kAdGrenades, so they agree again.
    TotalGrenades -= 1;
    if (TotalGrenades == 0) {
        // The label keeps its last number under the video offer.
        if (GameObject* offer = GrenadeVideoOffer()) offer->SetActive(true);
        if (GameObject* badge = GrenadeBadge()) badge->SetActive(false);
    } else if (GrenadeCount) {
        GrenadeCount->text = std::to_string(TotalGrenades);
    }
}

void GameManager::AdVideoNades() {
    platform::AdsFacade& ads = platform::Ads();
    // Handlers of an earlier offer are removed first, so a video watched for grenades does not
    // also pay out ammunition that was asked for before.
    ads.ClearRewardHandlers();
    Handle<GameManager> self = this;
    ads.AddVideoCompleteHandler(
        [self](platform::AdsFacade& sender, const platform::VideoCompleteArgs& args) {
            if (self) self->updatetotalGrenade(sender, args);
        },
        this);
    ads.ShowRewardedVideo();
}

void GameManager::updatetotalGrenade(platform::AdsFacade& sender,
                                     const platform::VideoCompleteArgs&) {
    if (platform::WeaponInventory* inventory = Inventory()) {
        if (platform::WeaponUnit* grenades = inventory->WeaponAt(inventory->grenadeOrderIndex)) {
            // The reward sets the ammo and does not add to it. A missing inventory or grenade unit
            // skips this step only; the clock and the display are still updated.
            grenades->ammo = kAdGrenades;
        }
    }
    GameTime().SetTimeScale(1.0f);
    if (GameObject* offer = GrenadeVideoOffer()) offer->SetActive(false);
    if (GameObject* badge = GrenadeBadge()) badge->SetActive(true);
    TotalGrenades = kAdGrenades;
    if (GrenadeCount) GrenadeCount->text = std::to_string(TotalGrenades);
    // One video pays once. This comes last because it drops the handler through which the call
    // arrived.
    sender.ClearRewardHandlers();
}

// ---- Ammunition offer -------------------------------------------------------------------------

platform::WeaponInventory* GameManager::Inventory() const {
    return Fpsweapon ? Fpsweapon->GetComponent<platform::WeaponInventory>() : nullptr;
}

void GameManager::InstallWeaponRules() {
    // Both Awake and Start call this. The hooks are assigned and not appended, so the second call
    // replaces the first and no event is handled twice. Each hook holds a handle and tests it, so
    // an inventory that outlives this manager calls into nothing.
    platform::WeaponInventory* inventory = Inventory();
    if (!inventory) return;
    Handle<GameManager> self = this;
    platform::WeaponHooks& hooks = inventory->hooks;
    hooks.onWeaponEmpty = [self](platform::WeaponUnit&) {
        if (self) self->ShowAmmoOffer();
    };
    hooks.onReloadStarted = [self](platform::WeaponUnit&, float duration) {
        if (self) self->PlayReloadingSounds(duration);
    };
    hooks.onReloadEnded = [self](platform::WeaponUnit&) {
        if (self) self->offReloading();
    };
    hooks.onGrenadeThrown = [self](platform::WeaponUnit&) {
        if (self) self->GrenadeThrown();
    };
    inventory->onNoThanks = [self](platform::WeaponInventory&) {
        if (self) self->NoThanks();
    };
    inventory->onAdVideoAmmo = [self](platform::WeaponInventory&) {
        if (self) self->AdVideoAmmo();
    };
    inventory->onUpdateBullets = [self](platform::WeaponInventory& inv) {
        if (self) self->updateBullets(inv);
    };
}

void GameManager::ShowAmmoOffer() {
    SetActive(BuyMoreBulets, true);
    if (BuyMoreBulets && BuyMoreBulets->ChildCount() > 0) {
        // The close button is looked for two levels down, in the first child of the first child.
        // If the panel is built differently, the offer still opens and only the button's animation
        // is left out.
        GameObject* first = BuyMoreBulets->Child(0);
        GameObject* inner = first->ChildCount() > 0 ? first->Child(0) : nullptr;
        if (GameObject* cross = inner ? inner->FindChild("CrossButton") : nullptr) {
            platform::TweenAnimation::RestartById(*cross, "CrossAnim");
        }
    }
    // Play stays frozen until NoThanks or updateBullets closes the panel and starts the clock
    // again. If the player pauses meanwhile, OfferHoldsTheGame sees the open panel and keeps the
    // clock stopped on resume.
    GameTime().SetTimeScale(0.0f);
}

void GameManager::NoThanks() {
    GameTime().SetTimeScale(1.0f);
    SetActive(BuyMoreBulets, false);
}

void GameManager::AdVideoAmmo() {
    platform::WeaponInventory* inventory = Inventory();
    platform::AdsFacade& ads = platform::Ads();
    ads.ClearRewardHandlers();
    Handle<platform::WeaponInventory> target = inventory;
    ads.AddVideoCompleteHandler(
        [target](platform::AdsFacade&, const platform::VideoCompleteArgs&) {
            // The finished video goes to the inventory's own updateBullets and not straight to
            // this class, whose part is installed as onUpdateBullets. The handle covers an
            // inventory destroyed while the video was playing.
            if (target) target->updateBullets();
        },
        inventory);
    ads.ShowRewardedVideo();
}

void GameManager::updateBullets(platform::WeaponInventory& inventory) {
    // The weapon in hand at this moment gets the ammunition, and its ammo is set to kAdAmmo
    // whatever it held before. With no current weapon the offer still closes and the game goes on.
    if (platform::WeaponUnit* weapon = inventory.CurrentWeaponUnit()) weapon->ammo = kAdAmmo;
    GameTime().SetTimeScale(1.0f);
    SetActive(BuyMoreBulets, false);
    platform::Ads().ClearRewardHandlers();
}
