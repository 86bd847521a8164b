#pragma once

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/damage.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/script.h"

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
class Transform;
class WeaponFx;
class WeaponInventory;
class WeaponUnit;
class AudioSource;
}  // namespace platform

/// The first-person soldier: its start-up wiring, health, hunger and thirst, hits and healing,
/// first-aid kits, the revival offer and the hand-over of a final death to the mission.
/// Enemies, blasts and hazards reach it as a `platform::Damageable`.
class FPSPlayer : public platform::Script<FPSPlayer>, public platform::Damageable {
public:
    static constexpr std::string_view kTypeName = "FPSPlayer";
    static void DeclareOperations(platform::OperationTable& table);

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
    bool bulletTimeActive = false;
    bool menuDisplayed = false;
    bool paused = false;
    float usePressTime = 0.0f;
    float useReleaseTime = 0.0f;
    /// Set while a restart is prepared: input is no longer read, the physics step left alone.
    bool restarting = false;
    float initialFixedTime = 0.02f;

    // Sounds, all played on `otherfx`.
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
    platform::Handle<platform::BodyMover> BodyMoverComponent;
    platform::Handle<platform::LookControl> LookControlComponent;
    platform::Handle<platform::CameraRig> CameraRigComponent;
    platform::Handle<platform::GameObject> weaponObj;
    platform::Handle<platform::WeaponFx> WeaponFxComponent;
    platform::Handle<platform::WeaponInventory> WeaponInventoryComponent;
    /// The current weapon, kept up to date by the weapon inventory.
    platform::Handle<platform::WeaponUnit> WeaponUnitComponent;
    platform::Handle<platform::OverlayMenu> OverlayMenuComponent;
    platform::Handle<platform::GameObject> NPCMgrObj;
    platform::Handle<platform::NpcRoster> NpcRosterComponent;
    platform::Handle<platform::AudioSource> otherfx;
    platform::Handle<platform::AudioSource> hitmarkfx;
    platform::Handle<platform::ScreenFade> painFadeComponent;
    platform::Handle<platform::ScreenFade> levelLoadFadeRef;
    platform::Handle<platform::Image> crosshairUiImage;
    platform::Handle<platform::RectTransform> crosshairUiRect;
    platform::Handle<platform::Image> hitmarkerUiImage;
    platform::Handle<platform::RectTransform> hitmarkerUiRect;
    platform::Handle<platform::HealthReadout> HealthText;
    platform::Handle<platform::HealthReadout> HealthText2;
    platform::Handle<platform::Text> healthUiText;
    platform::Handle<platform::HealthReadout> HungerText;
    platform::Handle<platform::HealthReadout> HungerText2;
    platform::Handle<platform::Text> HungerUIText;
    platform::Handle<platform::HealthReadout> ThirstText;
    platform::Handle<platform::HealthReadout> ThirstText2;
    platform::Handle<platform::Text> ThirstUIText;

    void Start() override;
    /// For now only the vitals step; the rest of the frame loop goes around it.
    void Update() override;

    // platform::Damageable: a shot, blast or bite from the kits.
    void ApplyDamage(const platform::DamageInfo& hit) override;
    float HitPoints() const override { return hitPoints; }
    bool IsDead() const override { return hitPoints < 1.0f; }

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
