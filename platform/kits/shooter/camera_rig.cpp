/*
 * Turns look input into yaw and pitch, places the player's camera, eases its field of view and
 * makes the held weapon lag and point along the aim. LookControl holds the angles: Update scales
 * the input and passes it to Turn, which rotates its own object and the player's body. CameraRig
 * then works in LateUpdate, moving the parent pivot to the eyes and setting the camera back along
 * the pivot's axis. SightControl's zoomed flag is shared: it changes the field of view, the look
 * sensitivity, the third-person distance and the sway flags. A hit's kick stays in separate
 * angles, applied to the camera child alone.
 */
#include "platform/kits/shooter/camera_rig.h"

#include <algorithm>
#include <cmath>

#include "platform/kits/shooter/body_mover.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/kits/shooter/weapon_inventory.h"

namespace platform {

namespace {

// Wraps an angle into -180 up to but not including 180. 350 becomes 530, then 170 after the fmod,
// then -10. fmod keeps the sign of its input, so a negative remainder needs the extra turn added.
float SignedAngle(float degrees) {
    float a = std::fmod(degrees + 180.0f, 360.0f);
    if (a < 0.0f) a += 360.0f;
    return a - 180.0f;
}

// A missing player or missing SightControl counts as not zoomed, so callers may pass null.
bool PlayerZoomed(const GameObject* player) {
    const SightControl* sights = player ? player->GetComponent<SightControl>() : nullptr;
    return sights && sights->zoomed;
}

}  // namespace

// --- SightControl

// What a scenario checks of the sights: whether the zoom is up.
void SightControl::DeclareFields(FieldTable& table) { table.Add("zoomed", &SightControl::zoomed); }

// --- CameraRig

void CameraRig::DeclareOperations(OperationTable& table) {
    table.Add("ThrirdpersonActivefalse", &CameraRig::ThrirdpersonActivefalse);
}

CameraRig* CameraRig::Main() {
    Camera* camera = Camera::Main();
    return camera ? camera->GetComponent<CameraRig>() : nullptr;
}

// Without a hook this flips the flag and nothing else; LateUpdate then eases the camera to its new
// distance. A hook replaces the flip entirely.
void CameraRig::ThrirdpersonActivefalse() {
    if (onViewControl) {
        onViewControl(*this);
    } else {
        thirdPersonActive = !thirdPersonActive;
    }
}

void CameraRig::LateUpdate() {
    GameObject* player = playerObj.Get();
    if (!player) return;
    const BodyMover* mover = player->GetComponent<BodyMover>();
    Transform& self = GetTransform();
    Transform* pivot = self.Parent();
    Vec3 eye = player->GetTransform().Position() +
               Vec3::Up() * (eyeHeight + (mover ? mover->playerHeightMod : 0.0f));
    // The pivot moves first because the camera is its child and is placed relative to it below.
    if (pivot) pivot->SetPosition(eye);

    const float dt = GameTime().deltaTime;
    const float step = distanceSpeed * dt;
    float wanted = thirdPersonActive ? thirdPersonDistance : 0.0f;
    float wantedZoom = thirdPersonActive && PlayerZoomed(player) ? -zoomInDistance : 0.0f;
    // Clamping the goal to one step either side of the current value moves at constant speed and
    // lands exactly. At 10 m/s and a 0.02 s frame the step is 0.2, so 0 to 3 m takes 15 frames.
    currentDistance = dt > 0.0f ? std::clamp(wanted, currentDistance - step, currentDistance + step)
                                : currentDistance;
    zoomDistance = dt > 0.0f ? std::clamp(wantedZoom, zoomDistance - step, zoomDistance + step)
                             : zoomDistance;

    Vec3 back = -(pivot ? pivot->Forward() : self.Forward());
    float distance = std::max(0.0f, currentDistance + zoomDistance);
    if (distance > 0.0f) {
        // Never behind a wall: come in to just short of it.
        if (auto hit = PhysicsWorld().Raycast(eye, back, distance, clipMask)) {
            float room = std::max(0.0f, hit->distance - 0.2f);
            // The shortfall is taken from currentDistance, so its sum with zoomDistance equals the
            // room left. With 3 m wanted and a wall at 2 m, room is 1.8 and currentDistance drops
            // to 1.8; once the wall is gone the camera eases out from there instead of jumping.
            currentDistance -= distance - room;
            distance = room;
        }
    }
    if (pivot) {
        self.SetLocalPosition(Vec3{0.0f, 0.0f, -distance});
    } else {
        self.SetPosition(eye + back * distance);
    }
}

// --- SightControl

void SightControl::Update() {
    Camera* camera = Camera::Main();
    if (!camera) return;
    float target = defaultFov;
    if (zoomed) {
        WeaponInventory* inventory = FindPlayerInventory(&GetGameObject());
        WeaponUnit* weapon = inventory ? inventory->CurrentWeaponUnit() : nullptr;
        // A weapon that cannot zoom, or whose zoom is blocked, leaves the target at defaultFov
        // even while zoomed is set.
        if (weapon && weapon->canZoom && !weapon->zoomIsBlock) target = weapon->zoomFov;
    }
    // Unscaled time keeps the sights rising at the same speed in slow motion.
    float step = fovSpeed * GameTime().unscaledDeltaTime;
    camera->fieldOfView =
        std::clamp(target, camera->fieldOfView - step, camera->fieldOfView + step);
}

// --- LookControl

void LookControl::Awake() {
    Vec3 e = GetTransform().EulerAngles();
    yaw = e.y;
    // The angle is made signed before the clamp: a stored 350 means -10, and clamped directly it
    // would become maxPitch.
    pitch = std::clamp(SignedAngle(e.x), minPitch, maxPitch);
}

void LookControl::Turn(float yawDegrees, float pitchDegrees) {
    if (dzAiming) {
        // Inside the dead zone only the aim moves; past its edge the view follows.
        float y = aimYaw + yawDegrees;
        float p = aimPitch + pitchDegrees;
        aimYaw = std::clamp(y, -deadzoneDegrees, deadzoneDegrees);
        aimPitch = std::clamp(p, -deadzoneDegrees, deadzoneDegrees);
        // What the clamp cut off is what turns the view. With aimYaw at 8, a limit of 10 and a
        // turn of 5, y is 13, aimYaw stops at 10 and the view turns 3.
        yawDegrees = y - aimYaw;
        pitchDegrees = p - aimPitch;
    }
    yaw = SignedAngle(yaw + yawDegrees);
    pitch = std::clamp(pitch + pitchDegrees, minPitch, maxPitch);
    GetTransform().SetRotation(Quat::Euler(pitch, yaw, 0.0f));
    if (GameObject* player = playerObj.Get()) {
        player->GetTransform().SetRotation(Quat::Euler(0.0f, yaw, 0.0f));
    }
    // Rotating the pivot carries the camera child along and would tilt its kicked view, so the
    // child is set again from the angles.
    if (kickPitch != 0.0f || kickYaw != 0.0f) PlaceView();
}

void LookControl::Kick(float yawDegrees, float pitchDegrees) {
    kickYaw = SignedAngle(kickYaw + yawDegrees);
    kickPitch = SignedAngle(kickPitch + pitchDegrees);
    PlaceView();
}

// Writes a world rotation to each direct child carrying a CameraRig. It must run after the pivot
// has been rotated, as Turn and FaceTowards do.
void LookControl::PlaceView() {
    const Quat view = Quat::Euler(pitch + kickPitch, yaw + kickYaw, 0.0f);
    GameObject& self = GetGameObject();
    for (int i = 0; i < self.ChildCount(); ++i) {
        GameObject* child = self.Child(i);
        if (child && child->GetComponent<CameraRig>()) child->GetTransform().SetRotation(view);
    }
}

void LookControl::FaceTowards(Vec3 point) {
    const GameObject* body = playerObj.Get();
    const Vec3 from = body ? body->GetTransform().Position() : GetTransform().Position();
    const Vec3 to = point - from;
    // A point straight above or below gives no heading, so the current facing, aim offset and kick
    // all stay.
    if (to.x * to.x + to.z * to.z < 1e-8f) return;
    aimYaw = aimPitch = 0.0f;
    // Yaw 0 faces +z, hence x before z: a point due +x gives 90 degrees.
    yaw = SignedAngle(std::atan2(to.x, to.z) * mathf::kRad2Deg);
    pitch = 0.0f;
    GetTransform().SetRotation(Quat::Euler(pitch, yaw, 0.0f));
    if (GameObject* body = playerObj.Get()) body->GetTransform().SetRotation(Quat::Euler(0.0f, yaw, 0.0f));
    // A fresh facing keeps no kick of an earlier hit.
    kickPitch = kickYaw = 0.0f;
    PlaceView();
}

void LookControl::Update() {
    // The pointer keeps moving over a pause menu; the paused view must not follow it.
    if (GameTime().Paused()) return;
    GameObject* player = playerObj.Get();
    ShooterInput in = ReadShooterInput(player);
    if (in.deadzonePress) {
        dzAiming = !dzAiming;
        // AimDirection adds the offset whether or not dzAiming is set, so it is cleared on every
        // switch; otherwise the aim would stay off centre after leaving the mode.
        aimYaw = aimPitch = 0.0f;
    }
    float scale = sensitivity * (PlayerZoomed(player) ? zoomSensitivity : 1.0f);
    // Look up is a negative pitch: positive pitch tips the view down.
    if (in.lookX != 0.0f || in.lookY != 0.0f) Turn(in.lookX * scale, -in.lookY * scale);
}

// The kick angles are left out, so a hit moves the picture but not this direction.
Vec3 LookControl::AimDirection() const {
    return Quat::Euler(pitch + aimPitch, yaw + aimYaw, 0.0f) * Vec3::Forward();
}

// --- WeaponSway

void WeaponSway::Awake() {
    // Update eases around this authored position, so it has to be recorded before the first sway.
    rest_ = GetTransform().LocalPosition();
    if (!swayChild && GetGameObject().ChildCount() > 0) swayChild = GetGameObject().Child(0);
}

void WeaponSway::Update() {
    const float dt = GameTime().deltaTime;
    if (dt <= 0.0f) return;
    CameraRig* rig = CameraRig::Main();
    GameObject* player = rig ? rig->playerObj.Get() : nullptr;
    ShooterInput in = ReadShooterInput(player);
    // The lag runs against the look input. At swayAmount 0.02 an input of 5 gives -0.1, which is
    // held to -0.06.
    Vec3 lag{std::clamp(-in.lookX * swayAmount, -maxSway, maxSway),
             std::clamp(-in.lookY * swayAmount, -maxSway, maxSway), 0.0f};
    Transform& t = GetTransform();
    t.SetLocalPosition(Vec3::Lerp(t.LocalPosition(), rest_ + lag, swaySmooth * dt));

    const LookControl* look = nullptr;
    if (rig) {
        // The LookControl sits on the rig's parent; without one, dead-zone aiming counts as off
        // and the child points straight ahead.
        if (GameObject* pivot = rig->GetGameObject().Parent()) look = pivot->GetComponent<LookControl>();
    }
    bool dz = look && look->dzAiming;
    bool zoomed = PlayerZoomed(player);
    deadzoneZooming = dz && zoomed;
    deadzoneLooking = dz && !zoomed;
    if (GameObject* child = swayChild.Get()) {
        // The child points where the shots go, so the crosshair can follow it.
        child->GetTransform().SetLocalRotation(
            dz ? Quat::Euler(look->aimPitch, look->aimYaw, 0.0f) : Quat::Identity());
    }
}

}  // namespace platform
