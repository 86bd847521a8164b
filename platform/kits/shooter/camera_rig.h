#pragma once

#include <functional>
#include <string_view>

#include "platform/view/camera.h"
#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {

class GameObject;
class WeaponUnit;

/// How the zoom control raises the sights; the numbers are the ones the level data stores.
enum class ZoomMode { Hold = 0, Toggle = 1, Both = 2 };

/// The player's camera on the main camera object, whose parent is the camera pivot (turned by
/// the LookControl there). Each frame, after the scripts' updates, it puts the pivot at the
/// player's eyes (lowered with the body's stance) and the camera behind it: at the pivot in
/// first person, `currentDistance` + `zoomDistance` back in third person, pulled in where a
/// wall is closer.
class CameraRig : public Script<CameraRig> {
public:
    static constexpr std::string_view kTypeName = "CameraRig";
    static void DeclareOperations(OperationTable& table);

    Handle<GameObject> playerObj;
    /// The weapon object: carries the WeaponInventory and WeaponFx, its children the weapons.
    Handle<GameObject> weaponObj;

    bool thirdPersonActive = false;
    float eyeHeight = 1.7f;
    float thirdPersonDistance = 3.0f;
    /// How much closer the third-person camera comes while aiming.
    float zoomInDistance = 1.0f;
    /// Metres per second the camera distance changes.
    float distanceSpeed = 10.0f;
    /// The third-person distance now (0 in first person), after wall clipping.
    float currentDistance = 0.0f;
    /// The aiming offset now, added to `currentDistance` (negative: closer).
    float zoomDistance = 0.0f;
    /// Layers that pull the third-person camera in.
    unsigned clipMask = 1u;
    /// Kept by the camera-view control of the game.
    int value = 0;
    /// What the camera-view control does; unset, it switches between first and third person.
    std::function<void(CameraRig&)> onViewControl;

    void LateUpdate() override;

    /// The camera-view control.
    void ThrirdpersonActivefalse();

    /// The rig on the main camera, or null.
    static CameraRig* Main();
};

/// Aiming through the sights, on the player object: the zoom mode, the zoom state that the
/// player's frame loop sets, the reload state that the weapons set, and the main camera's
/// field of view easing towards the current weapon's zoomed one while zoomed.
class SightControl : public Script<SightControl> {
public:
    static constexpr std::string_view kTypeName = "SightControl";
    static void DeclareFields(FieldTable& table);

    ZoomMode zoomMode = ZoomMode::Hold;
    bool zoomed = false;
    /// The current weapon is reloading.
    bool reloading = false;
    float defaultFov = 60.0f;
    /// Degrees per second.
    float fovSpeed = 200.0f;

    void Update() override;
};

/// Turns the camera pivot (its object) and the player's body from the look input. With
/// dead-zone aiming (`dzAiming`) the aim first moves inside a cone of `deadzoneDegrees` and
/// only what goes past its edge turns the camera.
class LookControl : public Script<LookControl> {
public:
    static constexpr std::string_view kTypeName = "LookControl";

    Handle<GameObject> playerObj;
    /// Degrees per unit of look input.
    float sensitivity = 3.0f;
    float zoomSensitivity = 0.5f;
    float minPitch = -80.0f;
    float maxPitch = 80.0f;
    float deadzoneDegrees = 10.0f;
    bool dzAiming = false;

    float yaw = 0.0f;
    float pitch = 0.0f;
    /// The aim's offset from the camera's view inside the dead zone.
    float aimYaw = 0.0f;
    float aimPitch = 0.0f;
    /// How far the hits' kicks have turned the view from the aim, in degrees.
    float kickPitch = 0.0f;
    float kickYaw = 0.0f;

    void Awake() override;
    void Update() override;

    /// Where the weapon points: the camera's view plus the dead-zone offset.
    Vec3 AimDirection() const;
    /// Turns by degrees of yaw and pitch as the look input would.
    void Turn(float yawDegrees, float pitchDegrees);
    /// Turns the view, not the aim, by degrees of yaw and pitch: a hit's kick. The camera under
    /// the pivot then looks `kickPitch` and `kickYaw` away from the aim, and never rolled.
    void Kick(float yawDegrees, float pitchDegrees);

    /// Turns the view level and onto `point` at once (the body with it).
    void FaceTowards(Vec3 point);

private:
    /// Turns the camera under the pivot to the aim plus the kick. A child rotation composed
    /// under a pitched pivot would roll the horizon, so it is set from the angles themselves.
    void PlaceView();
};

/// The weapon pivot's lag behind the look input. Its first child (`swayChild`) points where
/// the weapon aims.
class WeaponSway : public Script<WeaponSway> {
public:
    static constexpr std::string_view kTypeName = "WeaponSway";

    float swayAmount = 0.02f;
    float maxSway = 0.06f;
    /// How fast the pivot catches up, per second.
    float swaySmooth = 6.0f;
    /// Dead-zone aiming while zoomed.
    bool deadzoneZooming = false;
    /// Dead-zone aiming while not zoomed.
    bool deadzoneLooking = false;
    /// The crosshair follows the weapon rather than the screen centre.
    bool swayLeadingMode = false;
    Handle<GameObject> swayChild;

    void Awake() override;
    void Update() override;

private:
    Vec3 rest_ = Vec3::Zero();
};

}  // namespace platform
