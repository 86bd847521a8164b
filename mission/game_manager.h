#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/script.h"
#include "platform/ui/ui.h"

namespace platform {
class AdsFacade;
class WeaponInventory;
struct VideoCompleteArgs;
}  // namespace platform

/// Where a mission stands: still being played, or decided one way for good.
enum class MissionOutcome {
    Open,
    Won,
    Lost,
};

/// The mission controller of a game scene: which object groups the mode of the level uses, the
/// end of a mission and the progress it saves, the buttons of the pause, result and mission
/// panels, and the heads-up feedback (praise sprites, reload ring, grenades, ammunition offer).
class GameManager : public platform::Script<GameManager> {
public:
    static constexpr std::string_view kTypeName = "GameManager";
    static void DeclareOperations(platform::OperationTable& table);

    /// The live controller of the loaded scene, set when its object is created.
    static inline platform::Handle<GameManager> instance;
    static void ResetStatics() { instance.Reset(); }

    /// What a watched ammunition video puts in the current weapon's reserve.
    static constexpr int kAdAmmo = 90;
    /// What a watched grenade video leaves the player with.
    static constexpr int kAdGrenades = 3;

    // Scene references, in the order the scene declares them. Every one may be unset.
    platform::Handle<platform::Text> GrenadeCount;
    platform::Handle<platform::GameObject> BuyMoreBulets;
    platform::Handle<platform::GameObject> LoadingPanel;
    platform::Handle<platform::GameObject> DeadFX;
    /// Has a child "VideoAdNade" and, under its first child, "Count" whose first child is the
    /// badge.
    platform::Handle<platform::GameObject> GrenadeBtn;
    platform::Handle<platform::GameObject> HealthBtn;
    platform::Handle<platform::GameObject> Grenadeimage;
    platform::Handle<platform::GameObject> GrenadeHand;
    platform::Handle<platform::GameObject> Joystick;
    platform::Handle<platform::GameObject> RunBtn;
    platform::Handle<platform::GameObject> UiCanvas;
    platform::Handle<platform::GameObject> Sucesspanel;
    platform::Handle<platform::GameObject> Failedpanel;
    platform::Handle<platform::GameObject> Timeuppanel;
    platform::Handle<platform::GameObject> Pausedpanel;
    platform::Handle<platform::GameObject> Missionpanel;
    platform::Handle<platform::GameObject> ImageFade;
    platform::Handle<platform::GameObject> GunsCanvas;
    platform::Handle<platform::GameObject> TouchControlsPanel;
    platform::Handle<platform::GameObject> pausedbt;
    platform::Handle<platform::GameObject> gameplay;
    platform::Handle<platform::GameObject> gamecontrol;
    platform::ClipRef onsucess;
    platform::ClipRef onfail;
    platform::ClipRef btsound;
    platform::ClipRef PickupHealth;
    platform::ClipRef Pickupbeep;
    /// Cut-scene camera with an animator.
    platform::Handle<platform::GameObject> AnimCamera;
    platform::Handle<platform::GameObject> FpsCamera;
    platform::Handle<platform::GameObject> Fpsplayer;
    platform::Handle<platform::GameObject> Fpsweapon;
    platform::Handle<platform::GameObject> FpsEffects;
    platform::Handle<platform::GameObject> FpsCanvas;
    platform::Handle<platform::Text> TotalEnemyCount;
    /// Its object carries the typewriter (Typing).
    platform::Handle<platform::Text> MissionStatement;
    /// The mission panel's title and goal, written each time the briefing opens.
    platform::Handle<platform::Text> BriefingTitle;
    platform::Handle<platform::Text> BriefingText;
    /// Level props: one is switched on at random when the settings allow props.
    std::vector<platform::Handle<platform::GameObject>> Effect;
    /// Plays the victory and defeat music.
    platform::Handle<platform::AudioSource> Source;
    platform::ClipRef Explosion;
    platform::ClipRef Victory;
    platform::ClipRef Defeat;
    platform::Handle<platform::GameObject> VictorySign;
    platform::Handle<platform::GameObject> DefeatSign;
    platform::Handle<platform::Slider> Slidder;
    platform::Handle<platform::Text> Slidervalue;
    /// The stored look sensitivity and the number shown for it.
    float Temp = 0.0f;
    float Temp2 = 0.0f;
    platform::Handle<platform::Image> MockingImage;
    platform::Handle<platform::Image> ReloadBackgroud;
    platform::Handle<platform::Image> Reloadforeground;
    /// Parallel to MockingSound: 0 ... 2 the numbered praises, 3 on the random ones.
    std::vector<std::string> MockingSprite;
    std::string Health;
    std::string Gun;
    std::vector<platform::ClipRef> ReadySound;
    std::vector<platform::ClipRef> MissionCompleteSound;
    std::vector<platform::ClipRef> MissionFailSound;
    std::vector<platform::ClipRef> ReloadingSound;
    std::vector<platform::ClipRef> DieSound;
    std::vector<platform::ClipRef> MockingSound;
    std::vector<platform::Handle<platform::GameObject>> StoryModeObj;
    std::vector<platform::Handle<platform::GameObject>> NormalLevelObj;
    std::vector<platform::Handle<platform::GameObject>> SurvivalSceneObj;
    bool TestingCarrerMode = false;
    int TestingCarrerIndex = 0;
    int TotalGrenades = 2;
    /// Settled once: by a win, by the revival offer running out, by the clock's time-up.
    MissionOutcome outcome = MissionOutcome::Open;

    void Awake() override;
    void Start() override;

    // Panel buttons.
    void OnPause();
    void OnResume();
    void OnRestart();
    void OnMainMenu();
    void OnNext();
    /// The heads-up display's briefing button: freezes the game under the mission panel,
    /// which says what the level loaded asks. Only over a running game; what froze it
    /// otherwise (pause, a loading wait, an offer, a result) keeps its own way back.
    void showMissionDescription();
    /// The mission panel's start: play goes on with the heads-up display back.
    void OnMissionStart();
    /// The heads-up display's weapon button: freezes the game under the weapon overlay, over a
    /// running game only, as the briefing does.
    void OnGunSelection();
    /// Closes the weapon overlay and gives back what opening it took: the touch controls, the
    /// soldier's camera and the time scale, each as it was (a camera flight stays a flight).
    void CloseGunSelection();
    /// The slider's change binding hands in its new value.
    void SliderValueFunction(float value);
    void TimeScaleZero() {}

    void ClearGamePlayUI();
    void ShowGamePlayUI();

    // The end of a mission: the kill counters call the first, the player's death and the
    // mission clock the second. Whichever comes first decides the mission.
    void OnSucessAfter(float settime);
    void OnFailedAfter(float settime);
    /// Settles the mission as `result` unless it is settled already; false when it was. A won
    /// mission then never fails and a lost one never wins, whichever panel is still to come.
    bool Decide(MissionOutcome result);
    void OnSucess();
    void OnFailed();
    void play_victory();
    void play_defeat();
    void TurnOnGamePlaysound();

    /// Raises the career progress key of a won level (and opens the next chapter at its
    /// gate levels); the key is never lowered.
    static void RaiseCareerProgress(int wonLevel);

    // The first-person group, which cut-scene cameras take over.
    void fpsweapon_disable();
    /// Hides the crosshair of the player the main camera follows (cut-scenes, story intros).
    static void HideCrosshair() { ShowCrosshair(false); }
    /// Shows or hides that crosshair.
    static void ShowCrosshair(bool shown);
    void OffFpsObjects();
    void OnFpsObjects();

    // Heads-up feedback.
    void PlayHealthSprite();
    void PlayGunSprite();
    void PlayMockingSounds();
    void PlayMockingSoundsNumerical() {}
    void playmks();
    void playmksfirst();
    void PlayReloadingSounds(float reloadtime);
    void offReloading();
    void PlayExplosionSound();

    // Grenades and their video.
    void GrenadeThrown();
    void AdVideoNades();
    void updatetotalGrenade(platform::AdsFacade& sender, const platform::VideoCompleteArgs& args);

    // The weapon inventory's ammunition offer, installed on the inventory of Fpsweapon.
    void ShowAmmoOffer();
    void NoThanks();
    void AdVideoAmmo();
    void updateBullets(platform::WeaponInventory& inventory);

    // The story intro and the buttons' waits (6 s of real time, so they also run while the
    // game is frozen).
    platform::Routine startAnimation();
    /// The objective a story mission's intro types, for the missions whose start types none;
    /// empty for the others.
    static std::string_view IntroObjective(int levelIndex);
    platform::Routine DelayLoadingLobbyBtn();
    platform::Routine DelayLoadingRestartBtn();
    platform::Routine DelayLoadingResumeBtn();
    platform::Routine DelayLoadingNextBtn();
    platform::Routine SceneLoading(int buildIndex);
    /// Whether career level `level` has an arena to be fought in (its chapter's environment).
    static bool CareerLevelPlayable(int level);

private:
    /// What opening the weapon overlay changed, to be given back when it closes.
    struct OverlayReturn {
        bool touchControls = false;
        bool fpsCamera = false;
        float timeScale = 1.0f;
    };

    /// No panel, wait or offer holds the game: only then may an overlay freeze it, since
    /// closing the overlay starts it again.
    bool RunsFreely() const;
    /// An offer that froze the game and keeps it frozen until it is answered.
    bool OfferHoldsTheGame() const;
    void Click();
    void PlayOnce(const platform::ClipRef& clip);
    void PlayRandom(const std::vector<platform::ClipRef>& clips);
    void ShowFeedback(const std::string& sprite, float delay);
    void SlideIn(const platform::Handle<platform::GameObject>& sign,
                 const platform::ClipRef& music);
    void ShowSensitivity(float sliderValue);
    void InstallWeaponRules();
    platform::WeaponInventory* Inventory() const;
    platform::GameObject* GrenadeVideoOffer() const;
    platform::GameObject* GrenadeBadge() const;

    std::optional<OverlayReturn> overlayReturn_;
    /// The failure panel is on its way: a second failure (death, then time-up) adds nothing.
    bool failing_ = false;
};
