#include "player/fps_player.h"

#include <algorithm>
#include <string>

#include "mission/game_manager.h"
#include "platform/ads.h"
#include "platform/audio.h"
#include "platform/body_mover.h"
#include "platform/camera.h"
#include "platform/camera_rig.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/kit_effects.h"
#include "platform/npc_roster.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/pickups.h"
#include "platform/prefs_store.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "platform/weapon_fx.h"
#include "platform/weapon_inventory.h"
#include "platform/weapon_unit.h"
#include "state/level_manegs.h"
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

/// Pairs of physics layers that never touch: the player's own pieces, the enemy bodies (13) and
/// the weapon layers of the scene's layer table.
constexpr int kIgnoredLayerPairs[][2] = {{11, 12}, {12, 12}, {8, 2}, {8, 13},
                                         {8, 12},  {8, 11},  {8, 10}};

constexpr float kPainFlashSeconds = 0.75f;
constexpr float kFadeToBlackSeconds = 1.2f;
constexpr float kLevelFadeInSeconds = 1.5f;
constexpr float kFirstAidHeal = 90.0f;
constexpr int kKitsPerVideo = 3;
constexpr float kRevivalBonus = 100.0f;
constexpr float kFailHandOverDelay = 2.0f;
constexpr float kFailedPanelDelay = 5.0f;

GameManager* Manager() {
    return GameManager::instance.Get();
}

GameObject* VideoBadge() {
    GameManager* manager = Manager();
    GameObject* button = manager ? manager->HealthBtn.Get() : nullptr;
    return button ? button->FindChild("VideoAdHealth") : nullptr;
}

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
    if (drawn >= 1 && drawn <= 49) return 50.0f;
    if (drawn >= -50 && drawn <= -1) return -50.0f;
    return static_cast<float>(drawn);
}

/// Health and hunger colours both have three bands; only the limits differ.
Color BandColor(float value, float redAbove, float yellowAbove, Color normal, bool inclusive) {
    if (inclusive) {
        // Health: low values warn.
        if (value <= redAbove) return kWarningRed;
        if (value <= yellowAbove) return kWarningYellow;
        return normal;
    }
    // Hunger and thirst: high values warn.
    if (value <= yellowAbove) return normal;
    if (value <= redAbove) return kWarningYellow;
    return kWarningRed;
}

}  // namespace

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
}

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

void FPSPlayer::Start() {
    TotalPts = hitPoints;

    GameObject& self = GetGameObject();
    if (removeParentRoot) {
        if (GameObject* root = self.Parent()) {
            std::vector<GameObject*> children;
            for (const auto& child : root->Children()) children.push_back(child.get());
            for (GameObject* child : children) child->GetTransform().SetParent(nullptr);
            Destroy(root);
        }
    }

    Camera* camera = Camera::Main();
    GameObject* cameraObj = camera ? &camera->GetGameObject() : nullptr;
    GameObject* pivot = cameraObj ? cameraObj->Parent() : nullptr;
    mainCamTransform = cameraObj;
    myTransform = &self;
    SightControlComponent = self.GetComponent<SightControl>();
    BodyMoverComponent = self.GetComponent<BodyMover>();
    LookControlComponent = pivot ? pivot->GetComponent<LookControl>() : nullptr;
    CameraRigComponent = cameraObj ? cameraObj->GetComponent<CameraRig>() : nullptr;
    if (CameraRig* rig = CameraRigComponent.Get()) {
        rig->onViewControl = &FPSPlayer::ViewControl;
        weaponObj = rig->weaponObj;
    }
    WeaponFxComponent = On<WeaponFx>(weaponObj);
    WeaponInventoryComponent = On<WeaponInventory>(weaponObj);
    if (WeaponInventory* inventory = WeaponInventoryComponent.Get()) {
        WeaponUnitComponent = inventory->CurrentWeaponUnit();
        // Keep whatever else listens to weapon changes; add the player's reference on top.
        auto previous = inventory->hooks.onWeaponChanged;
        Handle<FPSPlayer> player(this);
        inventory->hooks.onWeaponChanged = [previous, player](WeaponUnit* weapon) {
            if (previous) previous(weapon);
            if (FPSPlayer* p = player.Get()) p->WeaponUnitComponent = weapon;
        };
    }

    SetActiveIf(painFadeObj, true);
    painFadeComponent = On<ScreenFade>(painFadeObj);
    if (ScreenFade* fade = painFadeComponent.Get()) {
        fade->image = On<Image>(painFadeObj);
        if (fade->image) PainColor = fade->image->color;
    }
    SetActiveIf(painFadeObj, false);

    OverlayMenuComponent = pivot ? pivot->GetComponent<OverlayMenu>() : nullptr;
    SetActiveIf(canvasObj, true);
    menuDisplayed = false;

    NPCMgrObj = GameObject::Find("NPC Manager");
    NpcRosterComponent = On<NpcRoster>(NPCMgrObj);

    std::vector<AudioSource*> sources = self.GetComponents<AudioSource>();
    otherfx = sources.size() > 0 ? sources[0] : nullptr;
    hitmarkfx = sources.size() > 1 ? sources[1] : nullptr;
    if (otherfx) otherfx->SetSpatialBlend(0.0f);
    if (hitmarkfx) hitmarkfx->SetSpatialBlend(0.0f);

    GameTime().SetTimeScale(1.0f);
    initialFixedTime = GameTime().FixedDeltaTime();

    usePressTime = 0.0f;
    useReleaseTime = -8.0f;

    for (const auto& pair : kIgnoredLayerPairs)
        PhysicsWorld().IgnoreLayerCollision(pair[0], pair[1]);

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
    if (Image* image = crosshairUiImage.Get()) initialReticleColor = image->color;
    if (crosshairEnabled) {
        reticleColor.a = initialReticleColor.a;
        if (Image* image = hitmarkerUiImage.Get()) image->color = hitmarkerColor;
    } else {
        reticleColor.a = 0.0f;
        if (Image* image = crosshairUiImage.Get()) image->color = reticleColor;
        if (Image* image = hitmarkerUiImage.Get()) image->color = reticleColor;
    }

    HealthText = On<HealthReadout>(healthUiObj);
    HealthText2 = On<HealthReadout>(healthUiObjShadow);
    healthtemp = hitPoints / maximumHitPoints * 100.0f;
    if (HealthText) HealthText->Show(healthtemp);
    if (HealthText2) HealthText2->Show(healthtemp);
    healthUiText = On<Text>(healthUiObj);
    if (Text* text = healthUiText.Get()) text->materialColor = Color::White();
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

void FPSPlayer::Update() {
    VitalsStep();
}

void FPSPlayer::ApplyDamage(const DamageInfo& hit) {
    GameObject* attacker = hit.attacker.Get();
    ApplyDamage(hit.amount, attacker ? &attacker->GetTransform() : nullptr, hit.melee);
}

void FPSPlayer::ApplyDamageEmerald(const std::vector<std::any>& DamageArray) {
    // A hit packed by another kit: damage, attacker, melee. A malformed one is a wiring mistake
    // to report, never a reason to stop the game.
    const float* damage = DamageArray.size() == 3 ? std::any_cast<float>(&DamageArray[0]) : nullptr;
    Transform* const* attacker = damage ? std::any_cast<Transform*>(&DamageArray[1]) : nullptr;
    const bool* melee = attacker ? std::any_cast<bool>(&DamageArray[2]) : nullptr;
    if (!melee) {
        Logger().Error("FPSPlayer.ApplyDamageEmerald needs (float damage, attacker, bool melee)");
        return;
    }
    ApplyDamage(*damage, *attacker, *melee);
}

void FPSPlayer::ApplyDamage(float damage, Transform* attacker, bool isMeleeAttack) {
    if (hitPoints < 1.0f) {
        if (!showHpUnderZero) hitPoints = 0.0f;
        return;
    }
    const float now = GameTime().time;
    Transform& self = GetTransform();
    WeaponUnit* weapon = WeaponUnitComponent.Get();

    if (attacker && weapon && weapon->zoomIsBlock && weapon->blockDefenseAmt > 0.0f && zoomed &&
        (!weapon->onlyBlockMelee || isMeleeAttack) &&
        now > weapon->shootStartTime + weapon->fireRate) {
        const Vec3 toAttacker = (attacker->Position() - self.Position()).Normalized();
        blockAngle = Vec3::Dot(toAttacker, self.Forward());
        if (blockAngle > weapon->blockCoverage) {
            if (otherfx && weapon->blockSound) otherfx->PlayOneShot(weapon->blockSound, 1.0f);
            PlaceBlockParticles();
            blockState = true;
            damage = (1.0f - weapon->blockDefenseAmt) * damage;
        }
    }

    timeLastDamaged = now;
    if (!invulnerable) hitPoints -= damage;

    RefreshHealthDisplay();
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
        if (weapon->hitCancelsBlock) {
            zoomed = false;
        } else {
            blockState = false;
        }
    }

    if (hitPoints < 1.0f) {
        GameTime().SetTimeScale(0.0f);
        Audio().SetVolume(0.0f);
        SetActiveIf(RevivalObj, true);
        StartCoroutine("Show_revival");
    }
}

void FPSPlayer::PlaceBlockParticles() {
    GameObject* particles = blockParticles.Get();
    GameObject* camera = mainCamTransform.Get();
    if (!particles) return;
    Transform& self = GetTransform();
    const Vec3 camForward = camera ? camera->GetTransform().Forward() : self.Forward();
    CameraRig* rig = CameraRigComponent.Get();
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

void FPSPlayer::PlayPainSound(float damage, float now) {
    AudioSource* source = otherfx.Get();
    BodyMover* mover = BodyMoverComponent.Get();
    if (mover && mover->holdingBreath) {
        if (now > gotHitTimer && painDrown) {
            if (source) source->PlayOneShot(painDrown, 1.0f);
            gotHitTimer = now + Rng().Range(0.5f, 0.75f);
        }
    } else if (!blockState) {
        if (now > gotHitTimer && painBig && painLittle) {
            const ClipRef& clip = (damage > 30.0f || hitPoints < 40.0f) ? painBig : painLittle;
            const float volume = Rng().Range(0.0f, 0.5f);
            if (source) source->PlayOneShot(clip, volume);
            gotHitTimer = now + Rng().Range(0.5f, 0.75f);
        }
    }
}

void FPSPlayer::KickCamera(float damage) {
    GameObject* camera = mainCamTransform.Get();
    if (!camera) return;
    Transform& cam = camera->GetTransform();
    const float pitch = KickAngle(Rng().Range(-100, 101));
    const float yaw = KickAngle(Rng().Range(-100, 101));
    const Quat target = Quat::Euler(cam.LocalEulerAngles() - Vec3{pitch, yaw, 0.0f});

    WeaponUnit* weapon = WeaponUnitComponent.Get();
    float strength = damage / (painScreenKickAmt * 10.0f);
    if (zoomed && !(weapon && weapon->zoomIsBlock)) strength /= 3.0f;
    if (blockState) strength = 0.025f;
    strength = mathf::Clamp(strength, 0.0f, 0.02f);
    cam.SetLocalRotation(Quat::Slerp(cam.LocalRotation(), target, strength));
}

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

void FPSPlayer::HealPlayer(float healAmt, bool isHungryThirsty) {
    if (hitPoints < 1.0f) return;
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
    points = std::min(maxPoints, points + amount);
    if (points < 0.0f) points = 0.0f;
    const float shown = static_cast<float>(mathf::RoundToInt(points));
    if (readout) readout->Show(shown);
    if (shadow) shadow->Show(shown);
    if (Text* t = text.Get()) {
        const Color normal = readout ? readout->textColor : t->color;
        t->color = BandColor(points, 85.0f, 65.0f, normal, false);
    }
    lastTime = GameTime().time;
}

}  // namespace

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
    if (regenerateHealth && hitPoints < maxRegenHealth &&
        now > timeLastDamaged + healthRegenDelay) {
        HealPlayer(healthRegenRate * GameTime().deltaTime, false);
    }

    if (usePlayerHunger) {
        SetActiveIf(hungerUiObj, true);
        SetActiveIf(hungerUiObjShadow, true);
        if (now > lastHungerTime + hungerInterval) UpdateHunger(1.0f);
        if (hungerPoints == maxHungerPoints && now > lastStarveTime + starveInterval &&
            hitPoints > 0.0f) {
            HealPlayer(starveDmgAmt, true);
            SetActiveIf(painFadeObj, true);
            if (hitPoints < 1.0f) {
                GetGameObject().SendMessage("Die", {}, SendMessageOptions::DontRequireReceiver);
            }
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
    Ads().ClearRewardHandlers();
    Ads().AddVideoCompleteHandler([this](AdsFacade&, const VideoCompleteArgs&) { updateHealth(); },
                                  this);
    Ads().ShowRewardedVideo();
}

void FPSPlayer::updateHealth() {
    GameTime().SetTimeScale(1.0f);
    if (GameManager* manager = Manager()) manager->PlayHealthSprite();
    const int kits = Prefs().GetInt(keys::FirstAidKit, 0) + kKitsPerVideo;
    Prefs().SetInt(keys::FirstAidKit, kits);
    ShowKits(kits);
    Ads().ClearRewardHandlers();
}

void FPSPlayer::OnTriggerEnter(Collider& other) {
    GameObject& touched = other.GetGameObject();
    if (!touched.CompareTag("Usable")) return;
    if (WeaponItem* item = touched.GetComponent<WeaponItem>()) {
        if (GameManager* manager = Manager()) manager->PlayGunSprite();
        item->PickUpItem(&GetGameObject());
    }
}

Routine FPSPlayer::Show_revival() {
    Image* ring = nullptr;
    if (GameObject* panel = RevivalObj.Get(); panel && panel->ChildCount() > 0) {
        ring = panel->Children().front()->GetComponent<Image>();
    }
    Handle<Image> ringHandle(ring);
    for (const RevivalStep& step : kRevivalSteps) {
        if (Image* image = ringHandle.Get()) image->SetFillAmount(step.fill);
        co_await WaitForSecondsRealtime{step.wait};
    }
    SetActiveIf(RevivalObj, false);
    Do_fail();
}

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
    StopAllCoroutines();
    hitPoints = TotalPts + kRevivalBonus;
    healthtemp = (TotalPts + kRevivalBonus) / maximumHitPoints * 100.0f;
    if (HealthText) HealthText->Show(static_cast<float>(mathf::RoundToInt(healthtemp)));
    GameTime().SetTimeScale(1.0f);
    Audio().SetVolume(1.0f);
    Ads().ClearRewardHandlers();
}

void FPSPlayer::Do_fail() {
    // A revival video still running when the offer runs out must not revive a failed mission.
    Ads().ClearRewardHandlers();
    GameTime().SetTimeScale(1.0f);
    Audio().SetVolume(1.0f);
    GetGameObject().SendMessage("Die", {}, SendMessageOptions::DontRequireReceiver);
    if (GameManager* manager = Manager()) manager->fpsweapon_disable();
    Invoke("showfail", kFailHandOverDelay);
}

void FPSPlayer::showfail() {
    if (GameManager* manager = Manager()) manager->OnFailedAfter(kFailedPanelDelay);
}

void FPSPlayer::StopMover() {
    if (BodyMover* mover = BodyMoverComponent.Get()) {
        mover->inputX = 0.0f;
        mover->inputY = 0.0f;
        mover->cancelSprint = true;
    }
}

void FPSPlayer::FadeToBlack() {
    if (ScreenFade* fade = levelLoadFadeRef.Get()) {
        fade->StopAllCoroutines();
        fade->FadeOut(Color::Black(), kFadeToBlackSeconds);
    }
}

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
    restarting = true;
    StopMover();
    if (WeaponUnit* weapon = WeaponUnitComponent.Get()) weapon->shooting = false;
}

void FPSPlayer::CloneFriendly(float wait) {
    Invoke("CloneFriendly", wait);
}

void FPSPlayer::CloneFriendly() {
    GameObject* original = TeamPlayer.Get();
    if (!original) return;
    GameObject* copy = Instantiate(*original);
    Loader = copy;
    copy->GetTransform().SetPosition(GetTransform().Position() + Vec3{-3.0f, 0.0f, 4.0f});
    copy->SetActive(true);
}
