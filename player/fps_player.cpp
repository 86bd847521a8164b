/*
 * Runs the soldier the player controls: health, hunger and thirst, first-aid kits, death and
 * revival, slow motion, sights, and the use key. Start finds the components and readouts the rest
 * works through and keeps them in handles that are tested before use. Update then runs the steps
 * in a fixed order, each leaving flags such as zoomed, blockState or pickUpBtnState that later
 * steps and frames read. Damage takes its own path: ApplyDamage lowers hitPoints, and below 1 it
 * freezes time, mutes the sound and starts the revival countdown. That countdown ends either in
 * increasetext, which gives health back, or in Do_fail, which marks the mission lost and leads
 * through Die to showfail.
 */
#include "player/fps_player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "mission/game_manager.h"
#include "platform/ads/ads.h"
#include "platform/audio/audio.h"
#include "platform/kits/shooter/body_mover.h"
#include "platform/view/camera.h"
#include "platform/kits/shooter/camera_rig.h"
#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/kits/shooter/kit_effects.h"
#include "platform/kits/npc/npc_brain.h"
#include "platform/kits/npc/npc_damage.h"
#include "platform/kits/npc/npc_hit_zone.h"
#include "platform/kits/npc/npc_roster.h"
#include "platform/view/particles.h"
#include "platform/physics/physics.h"
#include "platform/kits/shooter/pickups.h"
#include "platform/store/prefs_store.h"
#include "platform/base/random.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"
#include "platform/kits/shooter/weapon_fx.h"
#include "platform/kits/shooter/weapon_inventory.h"
#include "platform/kits/shooter/weapon_unit.h"
#include "player/health_pickup.h"
#include "state/game_layers.h"
#include "player/input_control.h"
#include "state/level_manegs.h"
#include "state/saturating.h"
#include "state/saved_keys.h"

using namespace platform;

namespace {

const Color kWarningYellow{1.0f, 0.922f, 0.016f, 1.0f};
const Color kWarningRed{1.0f, 0.0f, 0.0f, 1.0f};

/// The revival ring: fill shown, then real seconds until the next step (2.3 s in all).
struct RevivalStep {
    float fill;
    float wait;
};
constexpr RevivalStep kRevivalSteps[] = {
    {0.2f, 0.2f}, {0.3f, 0.2f},  {0.4f, 0.2f}, {0.5f, 0.2f},  {0.6f, 0.2f},
    {0.7f, 0.2f}, {0.75f, 0.2f}, {0.8f, 0.2f}, {0.85f, 0.2f}, {0.98f, 0.5f},
};

/// Pairs of physics layers that never touch: the player's own pieces, the enemy bodies and the
/// weapon layers of the scene's layer table (10 to 12).
constexpr int kIgnoredLayerPairs[][2] = {
    {11, 12},
    {12, 12},
    {game_layers::Player, platform::Physics::kIgnoreRaycastLayer},
    {game_layers::Player, game_layers::NpcBody},
    {game_layers::Player, 12},
    {game_layers::Player, 11},
    {game_layers::Player, 10}};

constexpr float kPainFlashSeconds = 0.75f;
constexpr float kFadeToBlackSeconds = 1.2f;
constexpr float kLevelFadeInSeconds = 1.5f;
constexpr float kFirstAidHeal = 90.0f;
// Kits credited by updateHealth for one finished kit video.
constexpr int kKitsPerVideo = 3;
// Added on top of the starting health by increasetext, so a revived player can stand above
// maximumHitPoints.
constexpr float kRevivalBonus = 100.0f;
// The wait between Do_fail and showfail. showfail then hands kFailedPanelDelay to the manager, so
// the two delays follow one another.
constexpr float kFailHandOverDelay = 2.0f;
constexpr float kFailedPanelDelay = 5.0f;

// Null while no manager is registered, so callers test the result before each use.
GameManager* Manager() {
    return GameManager::instance.Get();
}

// Looked up by child name under the manager's health button; renaming that child makes this return
// null, and ShowKits and ShowNoKits then leave the badge alone.
GameObject* VideoBadge() {
    GameManager* manager = Manager();
    GameObject* button = manager ? manager->HealthBtn.Get() : nullptr;
    return button ? button->FindChild("VideoAdHealth") : nullptr;
}

// Null both for an empty handle and for an object without the component, which lets Start assign
// results directly and test them later.
template <typename T>
T* On(const Handle<GameObject>& object) {
    return object ? object->GetComponent<T>() : nullptr;
}

void SetActiveIf(const Handle<GameObject>& object, bool active) {
    SetActive(object, active);
}

/// Values 1 ... 49 and -49 ... -1 are pushed out to 50 in magnitude so every kick is felt; 0 and
/// the big ones stay.
float KickAngle(int drawn) {
    // A draw of 7 becomes 50 and one of -3 becomes -50, while 0 and 80 pass through unchanged.
    if (drawn >= 1 && drawn <= 49) return 50.0f;
    if (drawn >= -50 && drawn <= -1) return -50.0f;
    return static_cast<float>(drawn);
}

/// Health and hunger colours both have three bands; only the limits differ.
Color BandColor(float value, float redAbove, float yellowAbove, Color normal, bool inclusive) {
    // The flag picks the direction of the scale as well as which side a limit belongs to. With the
    // health limits 25 and 40, 25 is red, 40 is yellow and 41 is normal.
    if (inclusive) {
        // Health: low values warn.
        if (value <= redAbove) return kWarningRed;
        // Must come after the red test, since a value of 20 is under both limits.
        if (value <= yellowAbove) return kWarningYellow;
        return normal;
    }
    // Hunger and thirst: high values warn.
    if (value <= yellowAbove) return normal;
    // With the limits 85 and 65, a need of 65 is still normal, 85 is yellow and 86 is red.
    if (value <= redAbove) return kWarningYellow;
    return kWarningRed;
}

}  // namespace

// What a scenario checks of the soldier: how hurt he is.
void FPSPlayer::DeclareFields(platform::FieldTable& table) {
    table.Add("hitPoints", &FPSPlayer::hitPoints);
    table.Add("maximumHitPoints", &FPSPlayer::maximumHitPoints);
}

// The strings given to Invoke, StartCoroutine and SendMessage further down ("showfail",
// "Show_revival", "Die", "CloneFriendly") match names in this table, so a rename has to change
// both places.
void FPSPlayer::DeclareOperations(OperationTable& table) {
    table.Add("UpdateHunger", &FPSPlayer::UpdateHunger);
    table.Add("UpdateThirst", &FPSPlayer::UpdateThirst);
    table.Add("AddHealthToPlayer", &FPSPlayer::AddHealthToPlayer);
    table.Add("AdVideoHealth", &FPSPlayer::AdVideoHealth);
    table.Add("Do_revival", &FPSPlayer::Do_revival);
    table.Add("RestartMap", &FPSPlayer::RestartMap);
    table.Add("Die", &FPSPlayer::Die);
    table.Add("Do_fail", &FPSPlayer::Do_fail);
    table.Add("showfail", &FPSPlayer::showfail);
    // The delayed call has no argument; the waiting version is reached from code.
    table.Add("CloneFriendly", static_cast<void (FPSPlayer::*)()>(&FPSPlayer::CloneFriendly));
    table.Add("Show_revival", &FPSPlayer::Show_revival);
    table.Add("ActivateBulletTime", &FPSPlayer::ActivateBulletTime);
    table.Add("UpdateReticle", &FPSPlayer::UpdateReticle);
    table.Add("UpdateHitTime", &FPSPlayer::UpdateHitTime);
}

// Flips between first and third person on each call, with the saved value telling which comes
// next. A missing key reads as 0: third person goes on and 1 is saved. The next call reads 1,
// switches to first person and saves 0. Other saved values change nothing, and rig.value keeps the
// number that was read, not the one written.
void FPSPlayer::ViewControl(CameraRig& rig) {
    rig.value = Prefs().GetInt(keys::Value, 0);
    if (rig.value == 1) {
        rig.thirdPersonActive = false;
        Prefs().SetInt(keys::Value, 0);
    } else if (rig.value == 0) {
        rig.thirdPersonActive = true;
        Prefs().SetInt(keys::Value, 1);
    }
}

// Order matters in here: the camera leads to the pivot and the rig, the rig supplies weaponObj,
// and the weapon components are then looked up on that object.
void FPSPlayer::Start() {
    // The health at the start of the level is kept as the full mark of the health bar and as the
    // base of a revival.
    TotalPts = hitPoints;

    GameObject& self = GetGameObject();
    if (removeParentRoot) {
        if (GameObject* root = self.Parent()) {
            // The child pointers are copied first because SetParent changes the very list being
            // walked.
            std::vector<GameObject*> children;
            for (const auto& child : root->Children()) children.push_back(child.get());
            // The children, this player among them, are detached before the root is destroyed;
            // otherwise they would go with it.
            for (GameObject* child : children) child->GetTransform().SetParent(nullptr);
            Destroy(root);
        }
    }

    Camera* camera = Camera::Main();
    GameObject* cameraObj = camera ? &camera->GetGameObject() : nullptr;
    // LookControl and OverlayMenu are looked up on the camera's parent, so a camera without a
    // parent leaves both handles empty.
    GameObject* pivot = cameraObj ? cameraObj->Parent() : nullptr;
    mainCamTransform = cameraObj;
    myTransform = &self;
    SightControlComponent = self.GetComponent<SightControl>();
    InputComponent = self.GetComponent<InputControl>();
    BodyMoverComponent = self.GetComponent<BodyMover>();
    LookControlComponent = pivot ? pivot->GetComponent<LookControl>() : nullptr;
    CameraRigComponent = cameraObj ? cameraObj->GetComponent<CameraRig>() : nullptr;
    if (CameraRig* rig = CameraRigComponent.Get()) {
        // The rig calls back into ViewControl when the view is to change, so the saved view is
        // handled in one place.
        rig->onViewControl = &FPSPlayer::ViewControl;
        weaponObj = rig->weaponObj;
    }
    WeaponFxComponent = On<WeaponFx>(weaponObj);
    WeaponInventoryComponent = On<WeaponInventory>(weaponObj);
    if (WeaponInventory* inventory = WeaponInventoryComponent.Get()) {
        WeaponUnitComponent = inventory->CurrentWeaponUnit();
        // Keep whatever else listens to weapon changes; add the player's reference on top.
        auto previous = inventory->hooks.onWeaponChanged;
        // The hooks belong to the inventory and may be called after the player is gone. They hold
        // a handle instead of this, and do nothing for the player once it is empty.
        Handle<FPSPlayer> player(this);
        inventory->hooks.onWeaponChanged = [previous, player](WeaponUnit* weapon) {
            if (previous) previous(weapon);
            if (FPSPlayer* p = player.Get()) p->WeaponUnitComponent = weapon;
        };
        // The same chaining for hits: an earlier listener runs first, then UpdateHitTime stamps
        // the hit that UpdateHitmarker shows.
        auto previousHit = inventory->hooks.onHit;
        inventory->hooks.onHit = [previousHit, player] {
            if (previousHit) previousHit();
            if (FPSPlayer* p = player.Get()) p->UpdateHitTime();
        };
    }
    // A sway already assigned is kept; the search up from the weapon object is only a fallback.
    if (!WeaponSwayComponent) {
        GameObject* weapons = weaponObj.Get();
        WeaponSwayComponent = weapons ? weapons->GetComponentInParent<WeaponSway>() : nullptr;
    }

    SetActiveIf(painFadeObj, true);
    painFadeComponent = On<ScreenFade>(painFadeObj);
    if (ScreenFade* fade = painFadeComponent.Get()) {
        fade->image = On<Image>(painFadeObj);
        // The image's colour is remembered before a flash can alter it, and ApplyDamage builds
        // each flash from this copy.
        if (fade->image) PainColor = fade->image->color;
    }
    SetActiveIf(painFadeObj, false);

    OverlayMenuComponent = pivot ? pivot->GetComponent<OverlayMenu>() : nullptr;
    SetActiveIf(canvasObj, true);
    menuDisplayed = false;

    NPCMgrObj = GameObject::Find("NPC Manager");
    NpcRosterComponent = On<NpcRoster>(NPCMgrObj);

    // The sources are told apart by their order on the object: effects first, hit marker second,
    // revival count third. Reordering the components swaps their roles, and a missing one leaves
    // its handle empty.
    std::vector<AudioSource*> sources = self.GetComponents<AudioSource>();
    otherfx = sources.size() > 0 ? sources[0] : nullptr;
    hitmarkfx = sources.size() > 1 ? sources[1] : nullptr;
    countfx = sources.size() > 2 ? sources[2] : nullptr;
    // ApplyDamage sets the global volume to 0 before the revival offer, and the count still has to
    // be heard during it.
    if (AudioSource* count = countfx.Get()) count->ignoreListenerVolume = true;
    if (otherfx) otherfx->SetSpatialBlend(0.0f);
    if (hitmarkfx) hitmarkfx->SetSpatialBlend(0.0f);

    GameTime().SetTimeScale(1.0f);
    // The unscaled physics step. BulletTimeStep multiplies it by the time scale each frame, so it
    // has to be read after the scale is back at 1.
    initialFixedTime = GameTime().FixedDeltaTime();

    usePressTime = 0.0f;
    // A release far in the past keeps the starting values from looking like a tap: 0 - (-8) is 8
    // seconds, well over kUseTapSeconds, so nothing is picked up before the key is used.
    useReleaseTime = -8.0f;

    for (const auto& pair : kIgnoredLayerPairs)
        PhysicsWorld().IgnoreLayerCollision(pair[0], pair[1]);

    // The same fade object serves both ends of a level: it clears from black here and FadeToBlack
    // uses it again on death or restart.
    levelLoadFadeRef = On<ScreenFade>(levelLoadFadeObj);
    if (ScreenFade* fade = levelLoadFadeRef.Get()) {
        fade->overlay = levelLoadFadeObj;
        fade->image = On<Image>(levelLoadFadeObj);
        fade->FadeIn(Color::Black(), kLevelFadeInSeconds);
    }

    SetActiveIf(helpGuiObj, showHelpText);
    SetActiveIf(helpGuiObjShadow, showHelpText);

    crosshairUiImage = On<Image>(crosshairUiObj);
    crosshairUiRect = On<RectTransform>(crosshairUiObj);
    if (Image* image = crosshairUiImage.Get()) image->sprite = aimingReticle;
    hitmarkerUiImage = On<Image>(hitmarkerUiObj);
    hitmarkerUiRect = On<RectTransform>(hitmarkerUiObj);
    if (Image* image = hitmarkerUiImage.Get()) {
        image->sprite = hitmarkerReticle;
        image->SetEnabled(false);
    }

    pickupReticleColor.a = 0.95f;
    // Read before the branch below can paint the image with a clear colour. CrosshairStep takes
    // its normal alpha from this copy.
    if (Image* image = crosshairUiImage.Get()) initialReticleColor = image->color;
    if (crosshairEnabled) {
        reticleColor.a = initialReticleColor.a;
        if (Image* image = hitmarkerUiImage.Get()) image->color = hitmarkerColor;
    } else {
        // A switched-off crosshair stays in place but fully clear, and the hit marker shares that
        // clear colour.
        reticleColor.a = 0.0f;
        if (Image* image = crosshairUiImage.Get()) image->color = reticleColor;
        if (Image* image = hitmarkerUiImage.Get()) image->color = reticleColor;
    }

    HealthText = On<HealthReadout>(healthUiObj);
    HealthText2 = On<HealthReadout>(healthUiObjShadow);
    // The readout is a percentage of the maximum: 50 points of 200 show as 25.
    healthtemp = hitPoints / maximumHitPoints * 100.0f;
    if (HealthText) HealthText->Show(healthtemp);
    if (HealthText2) HealthText2->Show(healthtemp);
    healthUiText = On<Text>(healthUiObj);
    if (Text* text = healthUiText.Get()) text->materialColor = Color::White();
    // TotalPts was just set to hitPoints, so the bar starts full whatever the starting health is.
    if (Image* bar = On<Image>(HealthIMG)) bar->SetFillAmount(1.0f);
    if (!showHealth) SetActiveIf(healthUiObj, false);

    HungerText = On<HealthReadout>(hungerUiObj);
    HungerText2 = On<HealthReadout>(hungerUiObjShadow);
    if (HungerText) HungerText->Show(hungerPoints);
    if (HungerText2) HungerText2->Show(hungerPoints);
    HungerUIText = On<Text>(hungerUiObj);
    if (!usePlayerHunger) {
        SetActiveIf(hungerUiObj, false);
        SetActiveIf(hungerUiObjShadow, false);
    }

    ThirstText = On<HealthReadout>(thirstUiObj);
    ThirstText2 = On<HealthReadout>(thirstUiObjShadow);
    if (ThirstText) ThirstText->Show(thirstPoints);
    if (ThirstText2) ThirstText2->Show(thirstPoints);
    ThirstUIText = On<Text>(thirstUiObj);
    if (!usePlayerThirst) {
        SetActiveIf(thirstUiObj, false);
        SetActiveIf(thirstUiObjShadow, false);
    }

    // The wave and warm-up readouts appear only when the saved game type is 2; a missing key reads
    // as 0 and hides them.
    const bool waveMode = Prefs().GetInt(keys::GameType, 0) == 2;
    SetActiveIf(waveUiObj, waveMode);
    SetActiveIf(waveUiObjShadow, waveMode);
    SetActiveIf(warmupUiObj, waveMode);
    SetActiveIf(warmupUiObjShadow, waveMode);

    const int kits = Prefs().GetInt(keys::FirstAidKit, 0);
    if (kits < 1) {
        // Written back so the key exists from the first game on.
        Prefs().SetInt(keys::FirstAidKit, kits);
        ShowNoKits();
    } else {
        ShowKits(kits);
    }
}

// Unpacks the hit for the main overload. An attacker that no longer exists becomes null, which
// still hurts but can not be blocked.
void FPSPlayer::ApplyDamage(const DamageInfo& hit) {
    GameObject* attacker = hit.attacker.Get();
    ApplyDamage(hit.amount, attacker ? &attacker->GetTransform() : nullptr, hit.melee);
}

void FPSPlayer::ApplyDamageEmerald(const std::vector<std::any>& DamageArray) {
    // A hit packed by another kit: damage, attacker, melee. A malformed one is a wiring mistake
    // to report, never a reason to stop the game.
    const float* damage = DamageArray.size() == 3 ? std::any_cast<float>(&DamageArray[0]) : nullptr;
    // Each cast runs only if the one before succeeded, so the single test of melee below covers
    // the size and all three types. The pointer form of any_cast gives null on a mismatch instead
    // of throwing, and it wants the exact type: a double or an int as damage is refused.
    Transform* const* attacker = damage ? std::any_cast<Transform*>(&DamageArray[1]) : nullptr;
    const bool* melee = attacker ? std::any_cast<bool>(&DamageArray[2]) : nullptr;
    if (!melee) {
        Logger().Error("FPSPlayer.ApplyDamageEmerald needs (float damage, attacker, bool melee)");
        return;
    }
    ApplyDamage(*damage, *attacker, *melee);
}

// Takes one hit through blocking, health, readouts, flash, sound and camera kick, in that order.
// The later parts rely on the earlier ones: the sound looks at the health already lowered, and
// flash, sound and kick all look at blockState.
void FPSPlayer::ApplyDamage(float damage, Transform* attacker, bool isMeleeAttack) {
    // Below 1 point the player counts as down. Further hits are dropped here, so a second hit can
    // not start the revival countdown again.
    if (hitPoints < 1.0f) {
        if (!showHpUnderZero) hitPoints = 0.0f;
        return;
    }
    const float now = GameTime().time;
    Transform& self = GetTransform();
    WeaponUnit* weapon = WeaponUnitComponent.Get();

    // A block needs a known attacker, a raised blocking weapon and at least one fireRate interval
    // since its last shot. With onlyBlockMelee set, ranged hits go through.
    if (attacker && weapon && weapon->zoomIsBlock && weapon->blockDefenseAmt > 0.0f && zoomed &&
        (!weapon->onlyBlockMelee || isMeleeAttack) &&
        now > weapon->shootStartTime + weapon->fireRate) {
        const Vec3 toAttacker = (attacker->Position() - self.Position()).Normalized();
        // The dot product is 1 for an attacker straight ahead, 0 at the side and -1 behind. A
        // blockCoverage of 0.5 therefore covers about 60 degrees to each side of the player's
        // forward direction.
        blockAngle = Vec3::Dot(toAttacker, self.Forward());
        if (blockAngle > weapon->blockCoverage) {
            if (otherfx && weapon->blockSound) otherfx->PlayOneShot(weapon->blockSound, 1.0f);
            PlaceBlockParticles();
            blockState = true;
            // With a blockDefenseAmt of 0.75, a hit of 20 comes through as 5.
            damage = (1.0f - weapon->blockDefenseAmt) * damage;
        }
    }

    // Stamped even for a blocked or ignored hit, so regeneration waits its full delay again.
    timeLastDamaged = now;
    // Invulnerability only spares the points; the flash, the sound and the kick below still
    // happen.
    if (!invulnerable) hitPoints -= damage;

    RefreshHealthDisplay();
    // The bar is measured against the starting health, while the readout is a percentage of
    // maximumHitPoints.
    if (Image* bar = On<Image>(HealthIMG)) bar->SetFillAmount(hitPoints / TotalPts);

    if (!blockState) {
        painFadeColor = PainColor;
        // Far above 1 on purpose: the flash holds fully opaque for most of its fade.
        painFadeColor.a = PainColor.a + 180.0f;
        SetActiveIf(painFadeObj, true);
        if (ScreenFade* fade = painFadeComponent.Get())
            fade->FadeIn(painFadeColor, kPainFlashSeconds);
    }

    PlayPainSound(damage, now);

    CameraRig* rig = CameraRigComponent.Get();
    if (!rig || !rig->thirdPersonActive) KickCamera(damage);

    if (weapon && weapon->zoomIsBlock) {
        // When a hit breaks the block, blockState is left as it is. ZoomStep keeps the sights down
        // while it is set and clears it once the zoom button is let go, so the guard needs a fresh
        // press. Otherwise the flag is cleared at once and the next hit is judged on its own.
        if (weapon->hitCancelsBlock) {
            zoomed = false;
        } else {
            blockState = false;
        }
    }

    // Stops the game and its sound for the revival offer. increasetext and Do_fail are the two
    // ways out, and both restore the time scale and the volume.
    if (hitPoints < 1.0f) {
        GameTime().SetTimeScale(0.0f);
        Audio().SetVolume(0.0f);
        SetActiveIf(RevivalObj, true);
        StartCoroutine("Show_revival");
    }
}

// Puts the spark object where the guard is seen and fires one burst from each child emitter.
void FPSPlayer::PlaceBlockParticles() {
    GameObject* particles = blockParticles.Get();
    GameObject* camera = mainCamTransform.Get();
    if (!particles) return;
    Transform& self = GetTransform();
    const Vec3 camForward = camera ? camera->GetTransform().Forward() : self.Forward();
    CameraRig* rig = CameraRigComponent.Get();
    // In third person the camera is away from the body, so the effect is measured from the player
    // and raised half a unit. In first person it is measured from the camera, further out by the
    // rig's distances.
    if (rig && rig->thirdPersonActive) {
        particles->GetTransform().SetPosition(self.Position() + camForward * blockParticlesPos +
                                              self.Up() * 0.5f);
    } else {
        const Vec3 camPos = camera ? camera->GetTransform().Position() : self.Position();
        const float reach =
            blockParticlesPos + (rig ? rig->zoomDistance + rig->currentDistance : 0.0f);
        particles->GetTransform().SetPosition(camPos + camForward * reach);
    }
    for (const auto& child : particles->Children()) {
        if (ParticleSystem* emitter = child->GetComponent<ParticleSystem>()) {
            blockParticleSys = emitter;
            emitter->Emit(mathf::RoundToInt(emitter->emissionRate));
        }
    }
}

// Picks the cry for a hit. Held breath has its own clip and plays even for a blocked hit; the
// ordinary cries are skipped when blocked.
void FPSPlayer::PlayPainSound(float damage, float now) {
    AudioSource* source = otherfx.Get();
    BodyMover* mover = BodyMoverComponent.Get();
    if (mover && mover->holdingBreath) {
        if (now > gotHitTimer && painDrown) {
            if (source) source->PlayOneShot(painDrown, 1.0f);
            // A random gap of 0.5 to 0.75 seconds keeps rapid hits from stacking cries on each
            // other.
            gotHitTimer = now + Rng().Range(0.5f, 0.75f);
        }
    } else if (!blockState) {
        if (now > gotHitTimer && painBig && painLittle) {
            // The health is already reduced here: a hit of 10 at 45 points leaves 35, which is
            // below 40 and gives the big cry although the hit was small.
            const ClipRef& clip = (damage > 30.0f || hitPoints < 40.0f) ? painBig : painLittle;
            const float volume = Rng().Range(0.0f, 0.5f);
            if (source) source->PlayOneShot(clip, volume);
            gotHitTimer = now + Rng().Range(0.5f, 0.75f);
        }
    }
}

// Turns the view a small part of the way towards a random direction. The direction comes from
// KickAngle, and the size of the step from the damage.
void FPSPlayer::KickCamera(float damage) {
    GameObject* camera = mainCamTransform.Get();
    if (!camera) return;
    Transform& cam = camera->GetTransform();
    // The kick is a turn of the view away from the aim; with a look on the pivot it keeps that
    // turn, since the camera's own rotation under a pitched pivot is not the view's angles.
    LookControl* look = LookControlComponent.Get();
    const Vec3 from = look ? Vec3{look->kickPitch, look->kickYaw, 0.0f} : cam.LocalEulerAngles();
    const float pitch = KickAngle(Rng().Range(-100, 101));
    const float yaw = KickAngle(Rng().Range(-100, 101));
    const Quat target = Quat::Euler(from - Vec3{pitch, yaw, 0.0f});

    WeaponUnit* weapon = WeaponUnitComponent.Get();
    // The share of the way to the target. With painScreenKickAmt at 100, a hit of 10 gives 0.01,
    // so a 50 degree kick on one axis moves the view about half a degree.
    float strength = damage / (painScreenKickAmt * 10.0f);
    if (zoomed && !(weapon && weapon->zoomIsBlock)) strength /= 3.0f;
    if (blockState) strength = 0.025f;
    // The cap holds for every case above: a blocked hit's 0.025 also comes out as 0.02, and
    // heavier damage can not throw the aim further.
    strength = mathf::Clamp(strength, 0.0f, 0.02f);
    // The step towards an unrolled rotation still leaves a little roll, and hit after hit it
    // would add up to a leaning horizon: only its pitch and yaw are kept.
    const Vec3 to = Quat::Slerp(Quat::Euler(from), target, strength).EulerAngles();
    // Euler angles wrap at 360, so the signed difference is used: going from 0 to 359.5 counts as
    // a step of -0.5.
    const float pitchStep = mathf::DeltaAngle(from.x, to.x);
    const float yawStep = mathf::DeltaAngle(from.y, to.y);
    if (look) {
        // Kick takes yaw before pitch, the reverse of the order used in the vectors here.
        look->Kick(yawStep, pitchStep);
    } else {
        cam.SetLocalRotation(Quat::Euler(from.x + pitchStep, from.y + yawStep, 0.0f));
    }
}

// Writes the rounded percentage, but picks the colour from the raw points. With 50 points of 200
// the readout says 25 and keeps its normal colour, as the limits 25 and 40 are points.
void FPSPlayer::RefreshHealthDisplay() {
    healthtemp = hitPoints / maximumHitPoints * 100.0f;
    const float shown = static_cast<float>(mathf::RoundToInt(healthtemp));
    if (HealthText) HealthText->Show(shown);
    if (HealthText2) HealthText2->Show(shown);
    if (Text* text = healthUiText.Get()) {
        const Color normal = HealthText ? HealthText->textColor : text->color;
        text->color = BandColor(hitPoints, 25.0f, 40.0f, normal, true);
    }
}

// Adds health up to the maximum. A negative amount is a hit and goes through ApplyDamage with its
// sound and flash, unless it comes from hunger or thirst, which take the points quietly.
void FPSPlayer::HealPlayer(float healAmt, bool isHungryThirsty) {
    // A player who is down can not be healed; only increasetext brings the health back.
    if (hitPoints < 1.0f) return;
    // A kit of 90 at 30 points out of 100 would reach 120, so the health stops at 100.
    if (hitPoints + healAmt > maximumHitPoints) {
        hitPoints = maximumHitPoints;
    } else if (healAmt < 0.0f && !isHungryThirsty) {
        ApplyDamage(-healAmt, nullptr, false);
    } else {
        hitPoints += healAmt;
    }
    RefreshHealthDisplay();
}

namespace {

/// Hunger and thirst share one shape; this is the part of it both changes run through.
void UpdateNeed(float& points, float maxPoints, float amount, float& lastTime,
                const Handle<HealthReadout>& readout, const Handle<HealthReadout>& shadow,
                const Handle<Text>& text) {
    // Keeps the need between 0 and its maximum. VitalsStep compares with the maximum by equality,
    // which works because the value is set to exactly that number here.
    points = std::min(maxPoints, points + amount);
    if (points < 0.0f) points = 0.0f;
    const float shown = static_cast<float>(mathf::RoundToInt(points));
    if (readout) readout->Show(shown);
    if (shadow) shadow->Show(shown);
    if (Text* t = text.Get()) {
        const Color normal = readout ? readout->textColor : t->color;
        t->color = BandColor(points, 85.0f, 65.0f, normal, false);
    }
    // Restarts the interval on any change, so eating or drinking also delays the next automatic
    // point.
    lastTime = GameTime().time;
}

}  // namespace

// A positive amount makes the player hungrier and a negative one feeds him. Thirst works the same
// way.
void FPSPlayer::UpdateHunger(float hungerAmt) {
    if (hitPoints < 1.0f) return;
    UpdateNeed(hungerPoints, maxHungerPoints, hungerAmt, lastHungerTime, HungerText, HungerText2,
               HungerUIText);
}

void FPSPlayer::UpdateThirst(float thirstAmt) {
    if (hitPoints < 1.0f) return;
    UpdateNeed(thirstPoints, maxThirstPoints, thirstAmt, lastThirstTime, ThirstText, ThirstText2,
               ThirstUIText);
}

void FPSPlayer::VitalsStep() {
    const float now = GameTime().time;
    // Regeneration waits for a quiet spell after the last damage and stops at maxRegenHealth,
    // which may lie below the full maximum. The rate is per second, spread over the frames by
    // deltaTime.
    if (regenerateHealth && hitPoints < maxRegenHealth &&
        now > timeLastDamaged + healthRegenDelay) {
        HealPlayer(healthRegenRate * GameTime().deltaTime, false);
    }

    if (usePlayerHunger) {
        SetActiveIf(hungerUiObj, true);
        SetActiveIf(hungerUiObjShadow, true);
        if (now > lastHungerTime + hungerInterval) UpdateHunger(1.0f);
        // Starving hurts only at the full hunger value, and then once per starveInterval.
        if (hungerPoints == maxHungerPoints && now > lastStarveTime + starveInterval &&
            hitPoints > 0.0f) {
            // The amount is added as it stands, so it has to be negative to hurt: -5 takes 5
            // points. The flag keeps it out of ApplyDamage, so no attacker, block or kick is
            // involved.
            HealPlayer(starveDmgAmt, true);
            SetActiveIf(painFadeObj, true);
            // This loss bypasses ApplyDamage and its revival offer, so the death has to be started
            // here.
            if (hitPoints < 1.0f) {
                GetGameObject().SendMessage("Die", {}, SendMessageOptions::DontRequireReceiver);
            }
            // Counts as damage too, which keeps regeneration from filling in the loss between two
            // bites of hunger.
            timeLastDamaged = lastStarveTime = now;
        }
    } else if (hungerUiObj) {
        SetActiveIf(hungerUiObj, false);
        SetActiveIf(hungerUiObjShadow, false);
    }

    if (usePlayerThirst) {
        SetActiveIf(thirstUiObj, true);
        SetActiveIf(thirstUiObjShadow, true);
        if (now > lastThirstTime + thirstInterval) UpdateThirst(1.0f);
        if (thirstPoints == maxThirstPoints && now > lastThirstDmgTime + thirstDmgInterval &&
            hitPoints > 0.0f) {
            HealPlayer(thirstDmgAmt, true);
            SetActiveIf(painFadeObj, true);
            if (hitPoints < 1.0f) Die();
            timeLastDamaged = lastThirstDmgTime = now;
        }
    } else if (thirstUiObj) {
        SetActiveIf(thirstUiObj, false);
        SetActiveIf(thirstUiObjShadow, false);
    }
}

// Makes the health button pressable and swaps the video badge for the number of kits. ShowNoKits
// does the opposite swap.
void FPSPlayer::ShowKits(int count) {
    if (GameManager* manager = Manager()) {
        if (Button* button = On<Button>(manager->HealthBtn)) button->interactable = true;
    }
    if (GameObject* badge = VideoBadge()) badge->SetActive(false);
    if (Text* text = TotalKits.Get()) {
        text->GetGameObject().SetActive(true);
        text->text = std::to_string(count);
    }
}

void FPSPlayer::ShowNoKits() {
    if (GameObject* badge = VideoBadge()) badge->SetActive(true);
    if (Text* text = TotalKits.Get()) text->GetGameObject().SetActive(false);
}

// Handles the health button: with a kit and missing health it heals, at full health it only beeps
// and keeps the kit, and with no kit left it offers the video instead.
void FPSPlayer::AddHealthToPlayer() {
    // A dead player can not be healed, so a kit pressed now would be spent for nothing, and the
    // kit video's reward would start the frozen game again under the revival offer.
    if (hitPoints < 1.0f) return;
    const int kits = Prefs().GetInt(keys::FirstAidKit, 0);
    if (kits <= 0) {
        AdVideoHealth();
        return;
    }
    GameManager* manager = Manager();
    ClipRef clip;
    if (hitPoints < maximumHitPoints) {
        // The lower count is saved before the healing, and the test at the end reads it back to
        // put up the badge once the last kit is gone.
        Prefs().SetInt(keys::FirstAidKit, kits - 1);
        if (manager) manager->PlayHealthSprite();
        HealPlayer(kFirstAidHeal, false);
        if (Text* text = TotalKits.Get()) text->text = std::to_string(kits - 1);
        if (manager) clip = manager->PickupHealth;
    } else if (manager) {
        clip = manager->Pickupbeep;
    }
    if (clip)
        OneShotAudio::PlayClipAt(clip, GetTransform().Position(), 0.9f, 1.0f, 1.0f, 1.0f, 500.0f);
    if (Prefs().GetInt(keys::FirstAidKit, 0) == 0) ShowNoKits();
}

void FPSPlayer::AdVideoHealth() {
    // Earlier handlers go first, so finishing this video can not also grant a revival that was
    // asked for before.
    Ads().ClearRewardHandlers();
    Ads().AddVideoCompleteHandler([this](AdsFacade&, const VideoCompleteArgs&) { updateHealth(); },
                                  this);
    Ads().ShowRewardedVideo();
}

// The reward of the kit video: two kits become five. The saturating add keeps a very large saved
// count from wrapping round. The handlers are cleared at the end so the reward is given once per
// request.
void FPSPlayer::updateHealth() {
    GameTime().SetTimeScale(1.0f);
    if (GameManager* manager = Manager()) manager->PlayHealthSprite();
    const int kits = saturating::Add(Prefs().GetInt(keys::FirstAidKit, 0), kKitsPerVideo);
    Prefs().SetInt(keys::FirstAidKit, kits);
    ShowKits(kits);
    Ads().ClearRewardHandlers();
}

// Only objects tagged "Usable" are considered. A weapon item does its own pick-up, while a health
// box is turned into a kit and destroyed here so it can not be collected twice.
void FPSPlayer::OnTriggerEnter(Collider& other) {
    GameObject& touched = other.GetGameObject();
    if (!touched.CompareTag("Usable")) return;
    if (WeaponItem* item = touched.GetComponent<WeaponItem>()) {
        if (GameManager* manager = Manager()) manager->PlayGunSprite();
        item->PickUpItem(&GetGameObject());
    } else if (touched.GetComponent<HealthPickup>()) {
        // Walked over, a health box goes into the first-aid kits instead of healing now.
        if (GameManager* manager = Manager()) manager->PlayHealthSprite();
        const int kits = saturating::Add(Prefs().GetInt(keys::FirstAidKit, 0), 1);
        Prefs().SetInt(keys::FirstAidKit, kits);
        ShowKits(kits);
        Destroy(&touched);
    }
}

// Runs the revival offer from its first step to failure. It waits in real seconds because
// ApplyDamage has stopped game time, and a game-time wait would not end.
Routine FPSPlayer::Show_revival() {
    Image* ring = nullptr;
    if (GameObject* panel = RevivalObj.Get(); panel && panel->ChildCount() > 0) {
        // The ring is expected on the panel's first child; without it the countdown still runs,
        // only unseen.
        ring = panel->Children().front()->GetComponent<Image>();
    }
    // Held as a handle because the image may be destroyed during one of the waits below.
    Handle<Image> ringHandle(ring);
    // The count, spread over the offer's steps: the first at once, the last near the end.
    constexpr std::size_t kSteps = std::size(kRevivalSteps);
    std::size_t stepIndex = 0;
    for (const RevivalStep& step : kRevivalSteps) {
        if (Image* image = ringHandle.Get()) image->SetFillAmount(step.fill);
        const std::size_t counts = revivalCount.size();
        // Rounding up gives the number of steps per clip. Three clips over ten steps give (10 + 2)
        // / 3 = 4, so they play at steps 0, 4 and 8; four clips give 3 and play at 0, 3, 6 and 9.
        // The test for zero clips comes first and prevents a division by zero.
        if (counts > 0 && stepIndex % ((kSteps + counts - 1) / counts) == 0) {
            const std::size_t say = stepIndex / ((kSteps + counts - 1) / counts);
            AudioSource* count = countfx.Get();
            if (count && say < counts && revivalCount[say] && count->IsActiveAndEnabled())
                count->PlayOneShot(revivalCount[say], 1.0f);
        }
        ++stepIndex;
        co_await WaitForSecondsRealtime{step.wait};
    }
    // Reached only if nobody accepted in time, since increasetext stops this coroutine before it
    // gets here.
    SetActiveIf(RevivalObj, false);
    Do_fail();
}

// Shows the video that revives the player. The countdown is not stopped here but in increasetext,
// so a video that outlasts the offer ends in Do_fail.
void FPSPlayer::Do_revival() {
    LogAnalyticsEvent("HealthRewardVideo");
    Ads().ClearRewardHandlers();
    Ads().AddVideoCompleteHandler([this](AdsFacade&, const VideoCompleteArgs&) { increasetext(); },
                                  this);
    Ads().ShowRewardedVideo();
}

void FPSPlayer::increasetext() {
    if (GameObject* panel = RevivalObj.Get(); panel && panel->ChildCount() > 0) {
        if (Image* ring = panel->Children().front()->GetComponent<Image>())
            ring->SetFillAmount(0.0f);
    }
    SetActiveIf(RevivalObj, false);
    // Ends Show_revival, which would otherwise run on to Do_fail and lose the mission for a player
    // who was just revived.
    StopAllCoroutines();
    // Starting with 100 points gives 200 after a revival; with a maximum of 100 the readout then
    // shows 200.
    hitPoints = TotalPts + kRevivalBonus;
    healthtemp = (TotalPts + kRevivalBonus) / maximumHitPoints * 100.0f;
    if (HealthText) HealthText->Show(static_cast<float>(mathf::RoundToInt(healthtemp)));
    // Undoes the freeze and the mute that ApplyDamage set when the health ran out.
    GameTime().SetTimeScale(1.0f);
    Audio().SetVolume(1.0f);
    Ads().ClearRewardHandlers();
}

void FPSPlayer::Do_fail() {
    // A revival video still running when the offer runs out must not revive a failed mission.
    Ads().ClearRewardHandlers();
    // The mission is lost from here on, though its panel comes later.
    if (GameManager* manager = Manager()) manager->Decide(MissionOutcome::Lost);
    GameTime().SetTimeScale(1.0f);
    // The volume comes back before Die is sent, so the death clip can be heard.
    Audio().SetVolume(1.0f);
    GetGameObject().SendMessage("Die", {}, SendMessageOptions::DontRequireReceiver);
    if (GameManager* manager = Manager()) manager->fpsweapon_disable();
    // Leaves time for the death clip and the fade before showfail passes the failure to the
    // manager.
    Invoke("showfail", kFailHandOverDelay);
}

void FPSPlayer::showfail() {
    if (GameManager* manager = Manager()) manager->OnFailedAfter(kFailedPanelDelay);
}

// Clears the movement input and ends a sprint, so the body does not go on walking after a death or
// a restart.
void FPSPlayer::StopMover() {
    if (BodyMover* mover = BodyMoverComponent.Get()) {
        mover->inputX = 0.0f;
        mover->inputY = 0.0f;
        mover->cancelSprint = true;
    }
}

void FPSPlayer::FadeToBlack() {
    if (ScreenFade* fade = levelLoadFadeRef.Get()) {
        // Stops a fade still running on the same image, such as the one that opens the level,
        // before the new one takes over.
        fade->StopAllCoroutines();
        fade->FadeOut(Color::Black(), kFadeToBlackSeconds);
    }
}

// Plays the death itself: clip, halt and fade. It neither touches hitPoints nor decides the
// mission, which Do_fail does before sending this. Clearing bulletTimeActive lets BulletTimeStep
// bring time back to normal.
void FPSPlayer::Die() {
    bulletTimeActive = false;
    BodyMover* mover = BodyMoverComponent.Get();
    const ClipRef& clip = (mover && mover->drowning) ? dieDrown : die;
    if (AudioSource* source = otherfx.Get(); source && clip) source->PlayOneShot(clip, 1.0f);
    StopMover();
    FadeToBlack();
}

void FPSPlayer::RestartMap() {
    GameTime().SetTimeScale(1.0f);
    FadeToBlack();
    // From now on BulletTimeStep leaves the time scale alone, so the 1 set above is not eased back
    // into slow motion.
    restarting = true;
    StopMover();
    if (WeaponUnit* weapon = WeaponUnitComponent.Get()) weapon->shooting = false;
}

// Only schedules the version without arguments, by name; the copy is made when the wait is over.
void FPSPlayer::CloneFriendly(float wait) {
    Invoke("CloneFriendly", wait);
}

void FPSPlayer::CloneFriendly() {
    GameObject* original = TeamPlayer.Get();
    if (!original) return;
    GameObject* copy = Instantiate(*original);
    Loader = copy;
    // The offset is along the world's axes and does not turn with the player.
    copy->GetTransform().SetPosition(GetTransform().Position() + Vec3{-3.0f, 0.0f, 4.0f});
    // The copy is switched on explicitly, so the original can be kept inactive as a template.
    copy->SetActive(true);
}

// ---- The frame loop ---------------------------------------------------------------------------

namespace {

/// A use tap: released within this long of the press, picked up within this long of it.
constexpr float kUseTapSeconds = 0.4f;
/// No use ray for this long after a sprint ends (the weapon is still coming back up).
constexpr float kAfterSprintSeconds = 0.4f;
/// Seconds between two move orders to the followers.
constexpr float kMoveCommandInterval = 0.5f;
constexpr float kCommandRayLength = 500.0f;
/// How fast the time scale eases into and out of slow motion, per second.
constexpr float kBulletTimeEase = 3.0f;

float Now() {
    return static_cast<float>(GameTime().time);
}

/// The brain under an NPC body part the use ray struck: on the part itself or reached through
/// its hit zone. `isNpc` says whether the object is an NPC body at all.
NpcBrain* BrainOf(GameObject& object, bool& isNpc) {
    // Set on every call, so a caller's old value can not survive. The flag can be true with a null
    // brain, when a hit zone has none, so both results need checking.
    isNpc = false;
    if (object.Layer() != game_layers::NpcBody) return nullptr;
    if (NpcBrain* brain = object.GetComponent<NpcBrain>()) {
        isNpc = true;
        return brain;
    }
    if (NpcHitZone* zone = object.GetComponent<NpcHitZone>()) {
        isNpc = true;
        return zone->Brain();
    }
    return nullptr;
}

}  // namespace

// Asks the inventory at the moment of the call, while WeaponUnitComponent holds what the
// weapon-change hook last reported.
WeaponUnit* FPSPlayer::CurrentWeapon() const {
    WeaponInventory* inventory = WeaponInventoryComponent.Get();
    return inventory ? inventory->CurrentWeaponUnit() : nullptr;
}

// The order carries data from step to step: ZoomStep decides the sights, ProneStep may overrule
// them and stamps when they came down, and only then are they passed to SightControl and read by
// CrosshairStep.
void FPSPlayer::Update() {
    InputControl* input = InputComponent.Get();
    if (LookControl* look = LookControlComponent.Get()) dzAiming = look->dzAiming;

    if (input) MenuAndPauseStep(*input);
    BulletTimeStep(input);
    ZoomDelayStep();
    VitalsStep();
    // Without controls nothing raises or drops the sights; a zoom set from outside stays.
    if (input) ZoomStep(*input);
    ProneStep();
    if (SightControl* sights = SightControlComponent.Get()) sights->zoomed = zoomed;
    UpdateHitmarker();
    CrosshairStep();
    AmmoReadoutStep();
    if (input) UseStep(*input);
}

void FPSPlayer::AmmoReadoutStep() {
    const WeaponUnit* weapon = CurrentWeapon();
    const bool gun = weapon && weapon->kind == WeaponKind::Gun && !weapon->IsMelee();
    // -1 stands for no gun in hand, a value apart from an empty magazine, so a change from an
    // empty gun to a knife still clears the text.
    const int rounds = gun ? weapon->bulletsLeft : -1;
    const int reserve = gun ? weapon->ammo : -1;
    // Written only on a change, so a steady frame formats nothing.
    if (rounds == shownRounds_ && reserve == shownReserve_) return;
    shownRounds_ = rounds;
    shownReserve_ = reserve;
    // 30 rounds loaded and 90 in reserve read "30 | 90"; without a gun the text is empty.
    const std::string shown =
        gun ? std::to_string(rounds) + " | " + std::to_string(reserve) : std::string();
    for (const Handle<GameObject>& display : {ammoUiObj, ammoUiObjShadow}) {
        if (Text* text = On<Text>(display)) text->text = shown;
    }
}

// Toggles the menu and the pause, which share the time scale but store it separately, in menuTime
// and pauseTime, so each can put back what it stopped.
void FPSPlayer::MenuAndPauseStep(const InputControl& input) {
    Time& time = GameTime();
    OverlayMenu* menu = OverlayMenuComponent.Get();
    if (input.menuPress && menu && menu->useMainMenu) {
        if (menuDisplayed) {
            menu->SetEnabled(false);
            paused = false;
            menuDisplayed = false;
        } else {
            menu->SetEnabled(true);
            menuDisplayed = true;
        }
        // Opening the menu at scale 1 stores 1 and stops time. Closing it finds time stopped and
        // paused already cleared, and puts the 1 back. Opened over a pause, the menu leaves the
        // scale at 0.
        if (!time.Paused()) {
            if (!paused) menuTime = time.TimeScale();
            time.SetTimeScale(0.0f);
        } else {
            time.SetTimeScale(paused ? 0.0f : menuTime);
        }
    }

    if (input.pausePress && pauseHidesCursor) {
        if (!time.Paused()) {
            paused = true;
            // Remembers a slow-motion scale too, so a pause taken at 0.4 resumes at 0.4.
            pauseTime = time.TimeScale();
            time.SetTimeScale(0.0f);
        } else {
            paused = false;
            time.SetTimeScale(pauseTime);
        }
    }
}

// Switches slow motion and eases the time scale towards it. The key, Die and ActivateBulletTime
// only change bulletTimeActive; the scale follows from here.
void FPSPlayer::BulletTimeStep(const InputControl* input) {
    if (!allowBulletTime) return;
    BodyMover* mover = BodyMoverComponent.Get();
    if (input && input->bulletTimePress) {
        if (bulletTimeActive) {
            if (mover) mover->moveSpeedMult = 1.0f;
            bulletTimeActive = false;
        } else {
            // The multiplier never goes below 1, so slow motion can speed the player up against
            // the slowed world but not slow him further.
            if (mover) mover->moveSpeedMult = std::max(sloMoMoveSpeed, 1.0f);
            bulletTimeActive = true;
        }
    }

    Time& time = GameTime();
    const float scale = time.TimeScale();
    // The sounds slow down and deepen together with time.
    if (AudioSource* source = otherfx.Get()) source->SetPitch(scale);
    if (AudioSource* source = hitmarkfx.Get()) source->SetPitch(scale);

    // Frozen (pause, menus, the revival offer) or on the way out: leave time alone.
    if (time.Paused() || restarting) return;
    // Shortens the physics step with time: 0.02 at scale 0.25 becomes 0.005, so movement stays as
    // smooth to the eye as at full speed.
    time.SetFixedDeltaTime(initialFixedTime * scale);
    const float step = kBulletTimeEase * time.deltaTime;
    if (bulletTimeActive) {
        // bullettimefxstate remembers that slow motion was entered, so the entry and exit sounds
        // play once each instead of every frame.
        if (!bullettimefxstate && otherfx && enterBulletTimeFx)
            otherfx->PlayOneShot(enterBulletTimeFx, 1.0f);
        bullettimefxstate = true;
        time.SetTimeScale(mathf::MoveTowards(scale, bulletTimeSpeed, step));
    } else {
        if (bullettimefxstate) {
            if (otherfx && exitBulletTimeFx) otherfx->PlayOneShot(exitBulletTimeFx, 1.0f);
            // Reset here as well as on the key, because slow motion can also end through Die or
            // the timed version.
            if (mover) mover->moveSpeedMult = 1.0f;
            bullettimefxstate = false;
        }
        // Within 0.05 of normal speed the scale snaps to exactly 1: 0.97 becomes 1, while 0.9 goes
        // on easing.
        if (1.0f - std::fabs(scale) > 0.05f) {
            time.SetTimeScale(mathf::MoveTowards(scale, 1.0f, step));
        } else {
            time.SetTimeScale(1.0f);
        }
    }
}

// Turns the zoom mode into the time ZoomStep compares a press with. At 0 a release lowers the
// sights, at 999 a release practically never does and the next press has to, and at 0.4 a quick
// tap keeps them up while a longer hold ends on release.
void FPSPlayer::ZoomDelayStep() {
    SightControl* sights = SightControlComponent.Get();
    if (!sights) return;
    switch (sights->zoomMode) {
        case ZoomMode::Hold:
            zoomDelay = 0.0f;
            break;
        case ZoomMode::Toggle:
            zoomDelay = 999.0f;
            break;
        case ZoomMode::Both:
            zoomDelay = 0.4f;
            break;
    }
}

// Acts on the edges of the zoom button: zoomStartState and zoomEndState make each press and each
// release count once, however many frames it lasts.
void FPSPlayer::ZoomStep(const InputControl& input) {
    const float now = Now();
    const float scale = GameTime().TimeScale();
    WeaponUnit* w = CurrentWeapon();
    const SightControl* sights = SightControlComponent.Get();
    const BodyMover* mover = BodyMoverComponent.Get();
    // Besides the button, an unfit weapon, a used-up block, a reload, crawling or a hidden weapon
    // count as a release.
    const bool sightsDown = !input.zoomHold || !w || !w->canZoom || blockState ||
                            (sights && sights->reloading) ||
                            (mover && (mover->proneMove || mover->hideWeapon));
    if (sightsDown) {
        if (!input.zoomHold) blockState = false;
        if (!zoomEndState) {
            zoomEnd = now;
            zoomEndState = true;
            zoomStartState = false;
            // Multiplying by the scale keeps the limit in real seconds: at half speed 0.4 becomes
            // 0.2 game seconds, which still takes 0.4 real ones.
            if (now - zoomStart > zoomDelay * scale) zoomed = false;
        }
    } else if (!zoomStartState) {
        zoomStart = now;
        zoomStartState = true;
        zoomEndState = false;
        // zoomEnd is normally in the past, which makes the difference negative and the test true,
        // so a press flips the sights: up if they were down, and down if a toggle had left them
        // up.
        if (zoomEnd - now < zoomDelay * scale) zoomed = !zoomed;
    }
}

// Lowers the sights while crawling and stamps zoomStopTime once per lowering, which CrosshairStep
// uses to hold the crosshair back. zoomBtnState marks the stamp as made and is cleared when the
// sights are up again.
void FPSPlayer::ProneStep() {
    const float now = Now();
    const BodyMover* mover = BodyMoverComponent.Get();
    if (mover && mover->proneMove) {
        zoomed = false;
        // With the start flag cleared, a zoom button still held when the crawl ends counts as a
        // new press and raises the sights again.
        zoomStartState = false;
        zoomEndState = true;
        if (!zoomBtnState) {
            zoomStopTime = now;
            zoomBtnState = true;
        }
    } else if (zoomed) {
        zoomBtnState = false;
    } else if (!zoomBtnState) {
        zoomStopTime = now;
        zoomBtnState = true;
    }
}

// True while the hands are busy: reloading, switching, carrying, running, or just out of a sprint.
bool FPSPlayer::UseRayBlocked() const {
    const float now = Now();
    const SightControl* sights = SightControlComponent.Get();
    const WeaponUnit* w = CurrentWeapon();
    const WeaponInventory* inventory = WeaponInventoryComponent.Get();
    const BodyMover* mover = BodyMoverComponent.Get();
    if (sights && sights->reloading) return true;
    if (w && w->lastReload) return true;
    if (inventory && inventory->switching) return true;
    if (mover) {
        if (mover->holdingObject) return true;
        if (mover->canRun && mover->inputY != 0.0f) return true;
        if (mover->sprintStopTime + kAfterSprintSeconds >= now) return true;
    }
    return false;
}

// Gives the start and direction of a use ray. In first person it follows the weapon's look
// direction; the long command ray keeps the camera as its start in third person too.
void FPSPlayer::UseRayOrigin(Vec3& from, Vec3& direction, bool commandRay) const {
    const GameObject* camera = mainCamTransform.Get();
    const Transform& eye = camera ? camera->GetTransform() : GetTransform();
    const CameraRig* rig = CameraRigComponent.Get();
    const WeaponUnit* w = CurrentWeapon();
    from = eye.Position();
    if (rig && rig->thirdPersonActive) {
        direction = eye.Forward();
        // The third-person camera sits behind the player: start the short ray at the player.
        if (!commandRay) from += direction * (rig->zoomDistance + rig->currentDistance + 0.5f);
    } else {
        direction = w ? w->weaponLookDirection : eye.Forward();
    }
}

// Tracks the use key and casts the short ray. Its work is split over frames: the ray's result is
// kept in hit, and a press in the next frame takes its target from there.
void FPSPlayer::UseStep(const InputControl& input) {
    const float now = Now();
    if (!input.useHold) {
        if (useState) {
            useReleaseTime = now;
            useState = false;
        }
        pressButtonUpState = false;
    }
    if (input.useHold && !useState) {
        usePressTime = now;
        // This is the collider the ray found before the press, and UseRayHit later requires the
        // same one, so a tap can not take an object the view slid onto afterwards.
        objToPickup = hit.collider;
        useState = true;
    }

    if (UseRayBlocked()) {
        canBackstab = false;
        if (crosshairTextureState) UpdateReticle(true);
    } else {
        Vec3 from;
        Vec3 direction;
        UseRayOrigin(from, direction, false);
        const BodyMover* mover = BodyMoverComponent.Get();
        const float reach = reachDistance + (mover ? mover->playerHeightMod : 0.0f);
        const auto found = PhysicsWorld().Raycast(from, direction, reach, rayMask);
        Collider* collider = found ? found->collider.Get() : nullptr;
        if (collider) {
            hit = *found;
            UseRayHit(input, *collider);
        } else {
            UseRayMissed(input);
        }
    }
    // Written last, so during the next frame it tells whether the key was up at the end of this
    // one. Together with useHold it marks the first frame of a press.
    pickUpBtnState = !input.useHold;
}

void FPSPlayer::UseRayHit(const InputControl& input, Collider& collider) {
    const float now = Now();
    GameObject& object = collider.GetGameObject();
    BodyMover* mover = BodyMoverComponent.Get();
    const WeaponUnit* w = CurrentWeapon();
    bool isNpc = false;
    NpcBrain* brain = BrainOf(object, isNpc);

    // A backstab needs a melee weapon in hand, an NPC under the ray with the player behind it, and
    // some health left in it.
    if (w && w->meleeSwingDelay > 0.0f && isNpc) {
        NpcBrainComponent = brain;
        const NpcDamage* damage = brain ? brain->Damage() : nullptr;
        canBackstab = brain && brain->playerIsBehind && damage && damage->hitPoints > 0.0f;
    } else {
        canBackstab = false;
    }

    if (object.CompareTag("Usable")) {
        // A press at 10.0 released at 10.1 is taken in the frame after the release: the key was
        // up, 10.0 - 10.1 is under 0.4, and 10.4 has not come yet. A key held past 10.4 picks up
        // nothing.
        if (pickUpBtnState && usePressTime - useReleaseTime < kUseTapSeconds &&
            now < usePressTime + kUseTapSeconds && objToPickup.Get() == &collider) {
            const Handle<GameObject> self(&GetGameObject());
            // Both messages climb to the parents, so the collider may sit on a child of the item.
            // Neither needs a receiver, which lets items and switches share the same tap.
            object.SendMessageUpwards("PickUpItem", Arg{self},
                                      SendMessageOptions::DontRequireReceiver);
            object.SendMessageUpwards("ActivateObject", {},
                                      SendMessageOptions::DontRequireReceiver);
            pickUpBtnState = false;
            if (mover) mover->cancelSprint = true;
            objToPickup = nullptr;
            // Moves the press far into the past, so the same tap can not pick up again in the next
            // frame.
            usePressTime = -8.0f;
        }
        // Skipped right after a pick-up, as the flag was just cleared, and while the key is held,
        // so the reticle keeps its last picture.
        if (pickUpBtnState) ChoosePickupTex(object);
        UpdateReticle(false);
        return;
    }

    // Looking at something else drops the candidate, and a tap begun on an item ends here.
    objToPickup = nullptr;
    if (isNpc) {
        NpcBrainComponent = brain;
        if (brain && brain->faction == NpcFaction::Friend && brain->followOnUse &&
            brain->Enabled()) {
            pickupTex = pickupReticle;
            UpdateReticle(false);
            // True only in the first frame of a press, so holding the key gives one order.
            if (pickUpBtnState && input.useHold) {
                brain->CommandNPC();
                pickUpBtnState = false;
                if (mover) mover->cancelSprint = true;
            }
        } else {
            UpdateReticle(true);
        }
    } else if (crosshairTextureState) {
        UpdateReticle(true);
    }
}

// With nothing within reach, a press on the ground sends the followers there. The ray is cast
// again at full command length, at most until kMoveCommandInterval blocks the next order.
void FPSPlayer::UseRayMissed(const InputControl& input) {
    const float now = Now();
    canBackstab = false;
    if (crosshairTextureState) UpdateReticle(true);
    if (now <= moveCommandedTime + kMoveCommandInterval) return;
    Vec3 origin;
    Vec3 direction;
    UseRayOrigin(origin, direction, true);
    const auto found = PhysicsWorld().Raycast(origin, direction, kCommandRayLength, rayMask);
    Collider* collider = found ? found->collider.Get() : nullptr;
    if (!collider) return;
    hit2 = *found;
    if (collider->GetGameObject().Layer() == game_layers::Ground && pickUpBtnState &&
        input.useHold) {
        if (NpcRoster* roster = NpcRosterComponent.Get()) roster->MoveFolowingNpcs(hit2.point);
        moveCommandedTime = now;
        pickUpBtnState = false;
    }
}

// Picks the picture for the item under the ray: its own if it has one, the shared one otherwise,
// or a sign that it can not be taken or would be swapped.
void FPSPlayer::ChoosePickupTex(GameObject& object) {
    const auto ownOr = [this](const std::string& own) { return own.empty() ? pickupReticle : own; };
    if (const WeaponItem* item = object.GetComponent<WeaponItem>()) {
        const WeaponInventory* inventory = WeaponInventoryComponent.Get();
        const WeaponUnit* weapon = inventory ? inventory->WeaponAt(item->weaponNumber) : nullptr;
        if (!weapon) {
            pickupTex = ownOr(item->pickupReticle);
            return;
        }
        // A weapon that does not add to the total never counts as too many, even with every place
        // taken.
        const bool full =
            inventory->totalWeapons == inventory->maxWeapons && weapon->addsToTotalWeaps;
        const bool owned = weapon->haveWeapon || weapon->dropWillDupe;
        if (!full) {
            // An owned weapon that would stay in the world after use gets the "no pick-up"
            // picture; one that disappears on use shows as takeable, since its taking still has an
            // effect.
            pickupTex = owned && !item->removeOnUse ? noPickupReticle : ownOr(item->pickupReticle);
        } else if (owned) {
            pickupTex = item->removeOnUse ? ownOr(item->pickupReticle) : noPickupReticle;
        } else {
            // Full hands and a weapon not yet owned mean an exchange, shown by the swap picture
            // where it is enabled.
            pickupTex = useSwapReticle ? swapReticle : ownOr(item->pickupReticle);
        }
    } else if (const AmmoItem* ammo = object.GetComponent<AmmoItem>()) {
        pickupTex = ownOr(ammo->pickupReticle);
    } else if (const HealthPickup* health = object.GetComponent<HealthPickup>()) {
        pickupTex = ownOr(health->healthPickupReticle);
    } else {
        pickupTex = pickupReticle;
    }
}

// Slow motion for a set time, ignored if it is already on. It polls every 0.1 game seconds, so it
// can end slightly late: a duration of 2 is first seen as over at a poll past 2. Only the flag
// changes here, and BulletTimeStep does the easing.
Routine FPSPlayer::ActivateBulletTime(float duration) {
    if (bulletTimeActive) co_return;
    bulletTimeActive = true;
    const float start = Now();
    while (true) {
        co_await WaitForSeconds{0.1f};
        if (Now() > start + duration) {
            bulletTimeActive = false;
            co_return;
        }
    }
}
