#pragma once

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "mission/mission_player.h"
#include "platform/audio/audio.h"
#include "platform/kits/combat/damage.h"
#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "platform/core/routine.h"
#include "platform/core/script.h"

namespace platform {
class BodyMover;
class CameraRig;
class Image;
class HealthReadout;
class LookControl;
class NpcRoster;
class OverlayMenu;
class ParticleSystem;
class RectTransform;
class ScreenFade;
class SightControl;
class Text;
class Collider;
class NpcBrain;
class WeaponSway;
class Transform;
class WeaponFx;
class WeaponInventory;
class WeaponUnit;
class AudioSource;
}  // namespace platform

class InputControl;

/// The first-person soldier: its start-up wiring, health, hunger and thirst, hits and healing,
/// first-aid kits, the revival offer and the hand-over of a final death to the mission; and the
/// frame loop that turns InputControl's fields into aiming, bullet time, menus, the crosshair and
/// the use ray, with a pass after every frame for the crosshair's place and size and for
/// automatic fire. Enemies, blasts and hazards reach it as a `platform::Damageable`, the mission
/// as a `MissionPlayer`.
class FPSPlayer : public platform::Script<FPSPlayer>,
                  public platform::Damageable,
                  public MissionPlayer {
public:
    static constexpr std::string_view kTypeName = "FPSPlayer";
    static void DeclareOperations(platform::OperationTable& table);
    static void DeclareFields(platform::FieldTable& table);

    // Health.
    float hitPoints = 100.0f;
    float maximumHitPoints = 200.0f;
    /// Health at start-up: the full health bar and the base of a revival.
    float TotalPts = 0.0f;
    float healthtemp = 0.0f;
    /// Off: a hit that arrives below 1 health pins it at exactly 0.
    bool showHpUnderZero = true;
    bool invulnerable = false;
    bool regenerateHealth = false;
    float maxRegenHealth = 100.0f;
    float healthRegenDelay = 7.0f;
    float healthRegenRate = 25.0f;
    float timeLastDamaged = 0.0f;

    // Hunger and thirst grow over time; 0 is sated.
    bool usePlayerHunger = false;
    float maxHungerPoints = 100.0f;
    float hungerInterval = 7.0f;
    float hungerPoints = 0.0f;
    float lastHungerTime = 0.0f;
    float lastStarveTime = 0.0f;
    float starveInterval = 3.0f;
    float starveDmgAmt = -5.0f;
    bool usePlayerThirst = false;
    float maxThirstPoints = 100.0f;
    float thirstInterval = 7.0f;
    float thirstPoints = 0.0f;
    float lastThirstTime = 0.0f;
    float lastThirstDmgTime = 0.0f;
    float thirstDmgInterval = 3.0f;
    float thirstDmgAmt = -5.0f;

    // Hit feedback and blocking.
    /// Earliest game time the next pain sound may play.
    float gotHitTimer = -1.0f;
    platform::Color PainColor = platform::Color::White();
    platform::Color painFadeColor = platform::Color::White();
    float painScreenKickAmt = 0.016f;
    bool blockState = false;
    float blockAngle = 0.0f;
    platform::Handle<platform::GameObject> blockParticles;
    float blockParticlesPos = 0.0f;
    platform::Handle<platform::ParticleSystem> blockParticleSys;

    // Aiming, bullet time and menus (driven by the frame loop).
    bool zoomed = false;
    bool allowBulletTime = true;
    /// Slow motion is wanted; the loop eases the time scale after it.
    bool bulletTimeActive = false;
    /// Time scale slow motion eases to.
    float bulletTimeSpeed = 0.35f;
    /// Movement speed factor in slow motion (at least 1).
    float sloMoMoveSpeed = 2.0f;
    /// The enter sound has played and the exit sound is due.
    bool bullettimefxstate = false;
    platform::ClipRef enterBulletTimeFx;
    platform::ClipRef exitBulletTimeFx;
    /// The pause key is honoured.
    bool pauseHidesCursor = true;
    bool menuDisplayed = false;
    /// Time scale before the overlay menu froze it.
    float menuTime = 0.0f;
    bool paused = false;
    /// Time scale before the pause key froze it.
    float pauseTime = 0.0f;
    /// Game times the zoom input went down and up, and whether each edge has been handled.
    float zoomStart = -2.0f;
    bool zoomStartState = false;
    float zoomEnd = 0.0f;
    bool zoomEndState = false;
    /// Press length that tells a tap from a hold; set each frame from the zoom mode.
    float zoomDelay = 0.4f;
    /// Zooming stopped has been recorded, at `zoomStopTime`.
    bool zoomBtnState = true;
    float zoomStopTime = 0.0f;
    /// Dead-zone aiming is on (the look control's).
    bool dzAiming = false;

    // Use and pick-up.
    /// The use input was held at the last frame that recorded it.
    bool useState = false;
    float usePressTime = 0.0f;
    float useReleaseTime = 0.0f;
    /// Cleared whenever the use input is up.
    bool pressButtonUpState = false;
    /// The use input was up at the end of the previous frame.
    bool pickUpBtnState = true;
    /// The collider under the use ray when the use input went down.
    platform::Handle<platform::Collider> objToPickup;
    /// Base length of the use ray.
    float reachDistance = 2.1f;
    /// What the use ray, the crosshair's placement ray and automatic fire can hit.
    platform::LayerMask rayMask = platform::Physics::kDefaultRaycastLayers;
    /// Last use-ray hit; last command-ray hit.
    platform::RaycastHit hit;
    platform::RaycastHit hit2;
    /// A living enemy is under the use ray, the player behind it, and the weapon a melee one.
    bool canBackstab = false;
    /// The enemy or friend last found under the use ray.
    platform::Handle<platform::NpcBrain> NpcBrainComponent;
    /// Game time of the last move order to the followers.
    float moveCommandedTime = 0.0f;
    /// The pick-up reticle chosen for what is under the use ray.
    std::string pickupTex;
    std::string pickupReticle;
    std::string noPickupReticle;
    std::string swapReticle;
    /// Show the swap reticle where a weapon would replace one.
    bool useSwapReticle = true;

    // Crosshair and hit marker.
    /// The crosshair image is enabled now.
    bool crosshairVisibleState = true;
    /// The crosshair shows a pick-up reticle.
    bool crosshairTextureState = false;
    /// The touch control that uses what the pick-up reticle is on: shown only while it is.
    platform::Handle<platform::GameObject> useButton;
    /// Game time of the last hit the player's shots made.
    float hitTime = -10.0f;
    /// The hit marker has been shown for the last hit.
    bool hitMarkerState = false;
    /// Played on `hitmarkfx`.
    platform::ClipRef hitMarker;
    /// Where the crosshair sits, in viewport coordinates.
    platform::Vec3 camCrosshairPos{0.5f, 0.5f, 0.0f};
    /// Put the crosshair where the weapon points rather than at the screen centre.
    bool raycastCrosshair = false;
    /// The crosshair is at its small standing-still size.
    bool walk = false;
    /// Set while a restart is prepared: input is no longer read, the physics step left alone.
    bool restarting = false;
    float initialFixedTime = 0.02f;

    // Sounds, all played on `otherfx`.
    /// Spoken over the revival offer as its ring fills: three, two, one.
    std::vector<platform::ClipRef> revivalCount;
    platform::ClipRef painLittle;
    platform::ClipRef painBig;
    platform::ClipRef painDrown;
    platform::ClipRef die;
    platform::ClipRef dieDrown;
    platform::ClipRef jumpfx;

    // Tunables of the start-up.
    bool removeParentRoot = true;
    bool showHealth = true;
    bool showAmmo = true;
    bool showHelpText = true;
    bool crosshairEnabled = true;
    platform::Color pickupReticleColor = platform::Color::White();
    platform::Color reticleColor = platform::Color::White();
    platform::Color hitmarkerColor = platform::Color::White();
    platform::Color initialReticleColor = platform::Color::White();
    std::string aimingReticle;
    std::string hitmarkerReticle;

    // Scene references.
    platform::Handle<platform::GameObject> canvasObj;
    platform::Handle<platform::GameObject> painFadeObj;
    platform::Handle<platform::GameObject> levelLoadFadeObj;
    platform::Handle<platform::GameObject> healthUiObj;
    platform::Handle<platform::GameObject> healthUiObjShadow;
    platform::Handle<platform::GameObject> HealthIMG;
    platform::Handle<platform::GameObject> ammoUiObj;
    platform::Handle<platform::GameObject> ammoUiObjShadow;
    platform::Handle<platform::GameObject> hungerUiObj;
    platform::Handle<platform::GameObject> hungerUiObjShadow;
    platform::Handle<platform::GameObject> thirstUiObj;
    platform::Handle<platform::GameObject> thirstUiObjShadow;
    platform::Handle<platform::GameObject> helpGuiObj;
    platform::Handle<platform::GameObject> helpGuiObjShadow;
    platform::Handle<platform::GameObject> waveUiObj;
    platform::Handle<platform::GameObject> waveUiObjShadow;
    platform::Handle<platform::GameObject> warmupUiObj;
    platform::Handle<platform::GameObject> warmupUiObjShadow;
    platform::Handle<platform::GameObject> crosshairUiObj;
    platform::Handle<platform::GameObject> hitmarkerUiObj;
    /// The revival panel; its first child carries the countdown ring.
    platform::Handle<platform::GameObject> RevivalObj;
    /// Shows the first-aid kit count; the count itself lives in the saved "FirstAidKit".
    platform::Handle<platform::Text> TotalKits;
    /// Template of the friendly soldier `CloneFriendly` spawns.
    platform::Handle<platform::GameObject> TeamPlayer;
    platform::Handle<platform::GameObject> Loader;

    // Filled at start-up.
    platform::Handle<platform::GameObject> mainCamTransform;
    platform::Handle<platform::GameObject> myTransform;
    platform::Handle<platform::SightControl> SightControlComponent;
    platform::Handle<InputControl> InputComponent;
    platform::Handle<platform::BodyMover> BodyMoverComponent;
    platform::Handle<platform::LookControl> LookControlComponent;
    platform::Handle<platform::CameraRig> CameraRigComponent;
    platform::Handle<platform::GameObject> weaponObj;
    platform::Handle<platform::WeaponFx> WeaponFxComponent;
    platform::Handle<platform::WeaponInventory> WeaponInventoryComponent;
    /// The current weapon, kept up to date by the weapon inventory.
    platform::Handle<platform::WeaponUnit> WeaponUnitComponent;
    /// The weapon pivot's sway; the crosshair follows its child where it leads the aim.
    platform::Handle<platform::WeaponSway> WeaponSwayComponent;
    platform::Handle<platform::OverlayMenu> OverlayMenuComponent;
    platform::Handle<platform::GameObject> NPCMgrObj;
    platform::Handle<platform::NpcRoster> NpcRosterComponent;
    platform::Handle<platform::AudioSource> otherfx;
    platform::Handle<platform::AudioSource> hitmarkfx;
    /// The third audio source: the revival's countdown, heard though the game's sound is off.
    platform::Handle<platform::AudioSource> countfx;
    platform::Handle<platform::ScreenFade> painFadeComponent;
    platform::Handle<platform::ScreenFade> levelLoadFadeRef;
    platform::Handle<platform::Image> crosshairUiImage;
    platform::Handle<platform::RectTransform> crosshairUiRect;
    platform::Handle<platform::Image> hitmarkerUiImage;
    platform::Handle<platform::RectTransform> hitmarkerUiRect;
    platform::Handle<platform::HealthReadout> HealthText;
    platform::Handle<platform::HealthReadout> HealthText2;
    platform::Handle<platform::Text> healthUiText;
    /// What the ammunition display shows now: rounds and reserve, or -1s for no gun.
    int shownRounds_ = -2;
    int shownReserve_ = -2;
    platform::Handle<platform::HealthReadout> HungerText;
    platform::Handle<platform::HealthReadout> HungerText2;
    platform::Handle<platform::Text> HungerUIText;
    platform::Handle<platform::HealthReadout> ThirstText;
    platform::Handle<platform::HealthReadout> ThirstText2;
    platform::Handle<platform::Text> ThirstUIText;

    void Start() override;
    /// The frame loop: menus, pause, bullet time, the vitals step, aiming, the crosshair and
    /// the use ray.
    void Update() override;
    /// After every frame: the crosshair's place and size, and automatic fire.
    void LateUpdate() override;

    /// Slow motion for `duration` seconds (slow-motion kills, backstabs, waves).
    platform::Routine ActivateBulletTime(float duration);
    /// True shows the aiming crosshair, false the pick-up reticle `pickupTex`.
    void UpdateReticle(bool reticleType);
    /// A shot of the player struck something: re-arms the hit marker.
    void UpdateHitTime();

    // platform::Damageable: a shot, blast or bite from the kits.
    void ApplyDamage(const platform::DamageInfo& hit) override;
    float HitPoints() const override { return hitPoints; }
    bool IsDead() const override { return hitPoints < 1.0f; }

    // MissionPlayer.
    platform::GameObject* Crosshair() const override { return crosshairUiObj.Get(); }
    bool OffersRevival() const override { return RevivalObj && RevivalObj->ActiveSelf(); }

    /// One hit; `attacker` may be null and is only looked at during the call.
    void ApplyDamage(float damage, platform::Transform* attacker, bool isMeleeAttack);
    /// The same hit boxed as {float damage, Transform* attacker (or nullptr), bool melee}.
    void ApplyDamageEmerald(const std::vector<std::any>& DamageArray);
    void HealPlayer(float healAmt, bool isHungryThirsty);
    void UpdateHunger(float hungerAmt);
    void UpdateThirst(float thirstAmt);
    /// Regeneration, hunger and thirst for this frame.
    void VitalsStep();

    /// The heads-up health button: use a kit, or offer a video for more.
    void AddHealthToPlayer();
    void AdVideoHealth();
    /// The revival panel's accept control.
    void Do_revival();
    void RestartMap();
    void CloneFriendly(float wait);

    void Die();
    void Do_fail();
    void showfail();
    void CloneFriendly();
    platform::Routine Show_revival();
    void OnTriggerEnter(platform::Collider& other) override;

    /// The camera-view control the game puts on the camera rig: flips the view by the saved
    /// "Value", not by the view the camera shows now.
    static void ViewControl(platform::CameraRig& rig);

private:
    // The frame loop's steps, in the order they run.
    void MenuAndPauseStep(const InputControl& input);
    void BulletTimeStep(const InputControl* input);
    void ZoomDelayStep();
    void ZoomStep(const InputControl& input);
    void ProneStep();
    void UseStep(const InputControl& input);
    bool UseRayBlocked() const;
    void UseRayHit(const InputControl& input, platform::Collider& collider);
    void UseRayMissed(const InputControl& input);
    void ChoosePickupTex(platform::GameObject& object);
    /// The camera ray's start and direction, first or third person.
    void UseRayOrigin(platform::Vec3& from, platform::Vec3& direction, bool commandRay) const;
    void UpdateHitmarker();
    void CrosshairStep();
    /// Writes the gun in hand's rounds and reserve ("12 / 36") to the ammunition display and
    /// its shadow when they change; empty for a weapon that takes no rounds.
    void AmmoReadoutStep();
    /// The pass after every frame, in its order.
    void PlaceCrosshair();
    void AutomaticFire();
    void SizeCrosshair();
    /// The weapon the inventory shows now.
    platform::WeaponUnit* CurrentWeapon() const;

    void RefreshHealthDisplay();
    void ShowKits(int count);
    void ShowNoKits();
    void PlaceBlockParticles();
    void KickCamera(float damage);
    void PlayPainSound(float damage, float now);
    void FadeToBlack();
    void StopMover();
    /// The reward handlers of the two videos.
    void updateHealth();
    void increasetext();
};
