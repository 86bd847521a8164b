// FPSPlayer's crosshair, hit marker and automatic fire: the visibility, colour and hit-marker
// steps of the frame loop, and the pass after every frame that places and sizes the crosshair
// and pulls the trigger by itself.
#include <cmath>

#include "platform/kits/combat/damage.h"
#include "platform/kits/combat/combat_hooks.h"
#include "platform/kits/shooter/body_mover.h"
#include "platform/view/camera.h"
#include "platform/kits/shooter/camera_rig.h"
#include "platform/physics/collider.h"
#include "platform/tween/easing.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/store/prefs_store.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "platform/kits/shooter/weapon_unit.h"
#include "player/fps_player.h"
#include "player/input_control.h"
#include "state/game_layers.h"
#include "state/saved_keys.h"

using namespace platform;

namespace {

/// How long the hit marker shows for one hit.
constexpr float kHitMarkerSeconds = 0.3f;
/// The crosshair stays away this long after the sights come down.
constexpr float kCrosshairAfterZoomSeconds = 0.2f;
constexpr float kHitMarkerAlpha = 0.7f;
constexpr float kPlacementRayLength = 100.0f;
/// How far ahead the weapon's aim is taken when the placement ray meets nothing.
constexpr float kAimPointDistance = 200.0f;
/// Automatic fire only reaches enemies this close.
constexpr float kAutoFireRange = 30.0f;
constexpr float kStandingCrosshairScale = 0.6f;
constexpr float kCrosshairResizeSeconds = 0.1f;
/// Phones are held landscape; the viewport's width over its height.
constexpr float kViewportAspect = 16.0f / 9.0f;
const Vec3 kScreenCentre{0.5f, 0.5f, 0.0f};

float Now() {
    return static_cast<float>(GameTime().time);
}

/// Where a world point shows in the camera's viewport: (0, 0) bottom left, (1, 1) top right,
/// z the distance in front of the camera.
Vec3 WorldToViewport(const Camera& camera, Vec3 world) {
    const Vec3 local = camera.GetTransform().InverseTransformPoint(world);
    if (local.z <= 1e-4f) return kScreenCentre;
    const float tanHalf = std::tan(camera.fieldOfView * 0.5f * mathf::kDeg2Rad);
    return {0.5f + 0.5f * local.x / (local.z * tanHalf * kViewportAspect),
            0.5f + 0.5f * local.y / (local.z * tanHalf), local.z};
}

GameObject* RootOf(GameObject& object) {
    GameObject* root = &object;
    while (GameObject* parent = root->Parent()) root = parent;
    return root;
}

}  // namespace

void FPSPlayer::UpdateReticle(bool reticleType) {
    Image* image = crosshairUiImage.Get();
    if (reticleType) {
        if (image) {
            image->sprite = aimingReticle;
            image->color = reticleColor;
        }
        crosshairTextureState = false;
    } else {
        if (image) {
            image->sprite = pickupTex;
            image->color = pickupReticleColor;
        }
        crosshairTextureState = true;
    }
    platform::SetActive(useButton, crosshairTextureState);
}

void FPSPlayer::UpdateHitTime() {
    hitTime = Now();
    hitMarkerState = false;
}

void FPSPlayer::UpdateHitmarker() {
    Image* marker = hitmarkerUiImage.Get();
    if (Now() >= hitTime + kHitMarkerSeconds) {
        hitMarkerState = false;
        if (marker) marker->SetEnabled(false);
        return;
    }
    const WeaponUnit* weapon = WeaponUnitComponent.Get();
    const bool meleeSwing = weapon && (weapon->meleeSwingDelay != 0.0f || weapon->meleeActive);
    if (hitMarkerState || meleeSwing) return;
    if (marker) {
        TweenAnimation::RestartById(marker->GetGameObject(), "ScaleMarker");
        marker->SetEnabled(true);
    }
    if (AudioSource* source = hitmarkfx.Get(); source && hitMarker)
        source->PlayOneShot(hitMarker, 1.0f);
    hitMarkerState = true;
}

void FPSPlayer::CrosshairStep() {
    const WeaponUnit* w = CurrentWeapon();
    Image* image = crosshairUiImage.Get();
    if (!w || !image) return;
    const float now = Now();
    const SightControl* sights = SightControlComponent.Get();
    const CameraRig* rig = CameraRigComponent.Get();
    const bool reloading = sights && sights->reloading;
    const bool thirdPerson = rig && rig->thirdPersonActive;

    const bool mayShow =
        (!reloading && (!zoomed || (dzAiming && !w->zoomIsBlock) || w->showZoomedCrosshair)) ||
        thirdPerson;
    if (mayShow) {
        const bool reloadDone = w->bulletsToReload == w->bulletsPerClip ||
                                w->reloadLastStartTime + w->reloadLastTime < now;
        if (reloadDone && now - zoomStopTime > kCrosshairAfterZoomSeconds &&
            !crosshairVisibleState) {
            image->SetEnabled(true);
            crosshairVisibleState = true;
        }
    } else if ((w->meleeSwingDelay == 0.0f || w->zoomIsBlock) && !w->unarmed &&
               crosshairVisibleState) {
        image->SetEnabled(false);
        crosshairVisibleState = false;
    }

    if (crosshairEnabled && w->showAimingCrosshair) {
        const WeaponSway* sway = WeaponSwayComponent.Get();
        float alpha = initialReticleColor.a;
        if (sway && sway->deadzoneZooming) {
            if (thirdPerson) {
                alpha = initialReticleColor.a;
            } else if (zoomed) {
                alpha = 1.0f;
            } else if (sway->swayLeadingMode) {
                alpha = initialReticleColor.a;
            } else {
                alpha = 0.0f;
            }
        } else if (sway && sway->deadzoneLooking) {
            alpha = 1.0f;
        }
        reticleColor.a = alpha;
    } else {
        reticleColor.a = 0.0f;
    }
    image->color = reticleColor;
}

void FPSPlayer::LateUpdate() {
    PlaceCrosshair();
    AutomaticFire();
    const Vec2 anchor{camCrosshairPos.x, camCrosshairPos.y};
    for (RectTransform* rect : {crosshairUiRect.Get(), hitmarkerUiRect.Get()}) {
        if (!rect) continue;
        rect->anchorMin = anchor;
        rect->anchorMax = anchor;
    }
    // A hidden crosshair hides its hit marker too: both stay clear while it is switched off.
    if (crosshairEnabled) {
        hitmarkerColor.a = kHitMarkerAlpha;
        if (Image* marker = hitmarkerUiImage.Get()) marker->color = hitmarkerColor;
    }
    SizeCrosshair();
}

void FPSPlayer::PlaceCrosshair() {
    camCrosshairPos = kScreenCentre;
    const LookControl* look = LookControlComponent.Get();
    if (!(look && look->dzAiming) && !raycastCrosshair) return;
    const WeaponUnit* weapon = WeaponUnitComponent.Get();
    const Camera* camera = Camera::Main();
    if (!weapon || weapon->unarmed || !camera) return;
    const Vec3 from = camera->GetTransform().Position();
    if (const auto found = PhysicsWorld().Raycast(from, weapon->weaponLookDirection,
                                                  kPlacementRayLength, rayMask)) {
        camCrosshairPos = WorldToViewport(*camera, found->point);
        return;
    }
    const WeaponSway* sway = WeaponSwayComponent.Get();
    const GameObject* child = sway ? sway->swayChild.Get() : nullptr;
    const Vec3 ahead = child ? child->GetTransform().Forward() : weapon->weaponLookDirection;
    camCrosshairPos = WorldToViewport(*camera, weapon->origin + ahead * kAimPointDistance);
}

void FPSPlayer::AutomaticFire() {
    InputControl* input = InputComponent.Get();
    if (!input) return;
    bool fire = false;
    const WeaponUnit* weapon = WeaponUnitComponent.Get();
    const GameObject* camera = mainCamTransform.Get();
    if (Prefs().GetInt(keys::AutoShootingValue, 1) == 1 && weapon && camera) {
        // The ray starts at the eyes, inside the player's own body: it must look past it.
        const LayerMask mask = KitLayers::Without(rayMask, game_layers::Player);
        const auto found =
            PhysicsWorld().Raycast(camera->GetTransform().Position(), weapon->weaponLookDirection,
                                   kAutoFireRange, mask);
        Collider* collider = found ? found->collider.Get() : nullptr;
        if (collider) {
            GameObject& struck = collider->GetGameObject();
            if (struck.CompareTag("Flesh") || struck.CompareTag("HitBox")) {
                // A corpse keeps its body parts while it lies there, but is no target.
                const Damageable* body = FindDamageable(struck);
                const bool dead = body && body->IsDead();
                // A body part of the companion dog: never shoot a friend.
                fire = !dead && RootOf(struck)->FindChild("companion") == nullptr;
            }
        }
    }
    // Releasing here is also what ends a held fire button's latch after every frame.
    fire ? input->FirepressDown() : input->FirepressUp();
}

void FPSPlayer::SizeCrosshair() {
    const BodyMover* mover = BodyMoverComponent.Get();
    RectTransform* rect = crosshairUiRect.Get();
    if (!mover || !rect) return;
    const auto resize = [&](float scale) {
        Tweens()
            .Scale(rect->GetGameObject(), Vec3{scale, scale, scale}, kCrosshairResizeSeconds)
            .Ease(Ease::EaseOutQuad)
            .IgnoreTimeScale();
    };
    if (mover->moving && walk) {
        resize(1.0f);
        walk = false;
    } else if (!mover->moving && !walk) {
        resize(kStandingCrosshairScale);
        walk = true;
    }
}
