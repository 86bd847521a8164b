/*
 * Turns one frame of player input into stance, speed and a single CharacterController move, with
 * step, jump and landing sounds. ReadShooterInput gathers the input, and Update runs the breath
 * timer, then UpdateStance, then sprint, jump and gravity, and finally Move. That order matters:
 * the stance flags decide the speed and whether a sprint or jump is allowed. Vertical speed is
 * kept here between frames, while the ground state read before Move is the one the controller
 * already holds.
 */
#include "platform/kits/shooter/body_mover.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/input/touch_input.h"
#include "platform/kits/combat/combat_hooks.h"
#include "platform/kits/combat/damage.h"

namespace platform {

void BodyMover::DeclareFields(FieldTable& table) { table.Add("crouched", &BodyMover::crouched); }

// The first Damageable among the components decides; a null player, or one with no Damageable,
// counts as alive.
bool PlayerIsDead(const GameObject* player) {
    if (!player) return false;
    for (const auto& component : player->Components()) {
        if (auto* body = ComponentCast<const Damageable>(component.get())) return body->IsDead();
    }
    return false;
}

// A dead player gets default input, so the checks run in this order. Next, the first
// ShooterInputSource on the player replaces the touch controls entirely; only without one are the
// buttons and axes of the kit's input map read.
ShooterInput ReadShooterInput(const GameObject* player) {
    if (PlayerIsDead(player)) return {};
    if (player) {
        for (const auto& component : player->Components()) {
            if (auto* source = ComponentCast<const ShooterInputSource>(component.get())) {
                return source->ShooterInputs();
            }
        }
    }
    TouchInput& touch = Engine::Current().Get<TouchInput>();
    const KitInputMap& names = CurrentKitRules().input;
    // Holding both buttons cancels to 0. The stick's axis is added to the result and clamped, so a
    // held button (1) plus a half-pushed stick (0.5) still gives 1.
    auto axisFromButtons = [&](std::string_view negative, std::string_view positive) {
        return (touch.GetButton(positive) ? 1.0f : 0.0f) - (touch.GetButton(negative) ? 1.0f : 0.0f);
    };
    ShooterInput in;
    in.moveX = std::clamp(axisFromButtons(names.left, names.right) + touch.GetAxis(names.moveX),
                          -1.0f, 1.0f);
    in.moveY = std::clamp(axisFromButtons(names.back, names.forward) + touch.GetAxis(names.moveY),
                          -1.0f, 1.0f);
    in.lookX = touch.GetAxisRaw(names.lookX);
    in.lookY = touch.GetAxisRaw(names.lookY);
    in.fireHold = touch.GetButton(names.fire);
    in.firePress = touch.GetButtonDown(names.fire);
    in.reloadPress = touch.GetButtonDown(names.reload);
    in.jumpPress = touch.GetButtonDown(names.jump);
    in.crouchHold = touch.GetButton(names.crouch);
    in.proneHold = touch.GetButton(names.prone);
    in.sprintHold = touch.GetButton(names.sprint);
    in.zoomHold = touch.GetButton(names.zoom);
    in.meleePress = touch.GetButtonDown(names.melee);
    in.grenadeHold = touch.GetButton(names.throwGrenade);
    in.deadzonePress = touch.GetButtonDown(names.toggleDeadzone);
    in.selectNextPress = touch.GetButtonDown(names.selectNextWeapon);
    in.selectPrevPress = touch.GetButtonDown(names.selectPreviousWeapon);
    in.selectGrenPress = touch.GetButtonDown(names.selectNextGrenade);
    for (std::size_t i = 0; i < in.selectWeapPress.size(); ++i) {
        in.selectWeapPress[i] = touch.GetButtonDown(names.selectWeapon[i]);
    }
    return in;
}

void BodyMover::Awake() {
    capsule = GetComponent<CharacterController>();
    if (capsule) {
        standingHeight_ = capsule->height;
        standingCenter_ = capsule->center;
    } else {
        Logger().Error("BodyMover on " + GetGameObject().Path() + " has no CharacterController");
    }
}

// Casts one ray up the capsule's middle, starting a radius above the feet and ending a skin width
// above the wanted height. For height 2, radius 0.4 and skin 0.08 it starts at 0.4 and runs 1.68,
// to 2.08 above the feet. The player's layer is masked out so the ray does not stop on the player.
// Lowering or keeping the height needs no test.
bool BodyMover::CanStand(float height) const {
    CharacterController* body = capsule.Get();
    if (!body || height <= body->height) return true;
    Transform& t = GetTransform();
    Vec3 feet = t.Position() + body->center - Vec3::Up() * (body->height * 0.5f);
    Vec3 from = feet + Vec3::Up() * body->radius;
    float reach = height - body->radius + body->skinWidth;
    const LayerMask mask =
        KitLayers::Without(Physics::kDefaultRaycastLayers, CurrentKitRules().layers.player);
    return !PhysicsWorld().Raycast(from, Vec3::Up(), reach, mask);
}

void BodyMover::UpdateStance(const ShooterInput& in) {
    CharacterController* body = capsule.Get();
    if (!body) return;
    bool wantProne = in.proneHold;
    bool wantCrouch = in.crouchHold && !wantProne;
    float target = wantProne ? proneHeight : wantCrouch ? crouchHeight : standingHeight_;
    // Getting up under a low ceiling keeps the lower stance until there is room.
    if (target > body->height && !CanStand(target)) {
        target = body->height;
    } else {
        // The flags change only when the height may, so while a ceiling blocks getting up, speed,
        // sprint and jump still follow the lower stance.
        proneMove = wantProne;
        crouched = wantCrouch;
    }
    if (target != body->height) {
        // The capsule shrinks about its center, so the center drops by half the lost height: from
        // 2 to 1.2 it moves down 0.4, and the bottom stays put.
        body->height = target;
        // The feet stay where they are; only the head comes down.
        body->center = standingCenter_ - Vec3::Up() * ((standingHeight_ - target) * 0.5f);
    }
    // 0 when standing and negative in a lower stance, such as -0.8 for 1.2 against 2.
    playerHeightMod = body->height - standingHeight_;
}

void BodyMover::Update() {
    CharacterController* body = capsule.Get();
    const float dt = GameTime().deltaTime;
    if (!body || dt <= 0.0f) return;
    const float now = static_cast<float>(GameTime().time);

    ShooterInput in = ReadShooterInput(&GetGameObject());
    inputX = in.moveX;
    inputY = in.moveY;

    if (holdingBreath) {
        // A negative value means no breath is being held, so the start time is taken once and
        // later frames leave it alone.
        if (underwaterSince_ < 0.0f) underwaterSince_ = now;
        drowning = now - underwaterSince_ > holdBreathDuration;
    } else {
        underwaterSince_ = -1.0f;
        drowning = false;
    }

    UpdateStance(in);

    // A cancelled sprint stays cancelled until the button is let go; holding it on does not resume
    // the run.
    if (!in.sprintHold) cancelSprint = false;
    bool run = in.sprintHold && inputY > 0.0f && !crouched && !proneMove && !cancelSprint;
    // canRun still holds the previous frame's value here, so the time is stamped only in the frame
    // a sprint ends. Assigning canRun first would lose that.
    if (canRun && !run) sprintStopTime = now;
    canRun = run;

    float speed = proneMove ? proneSpeed : crouched ? crouchSpeed : canRun ? runSpeed : walkSpeed;
    Transform& t = GetTransform();
    Vec3 forward = t.Forward();
    forward.y = 0.0f;
    Vec3 right = t.Right();
    right.y = 0.0f;
    // Both axes are flattened, so a tilted transform does not slow the walk. Clamping cuts a full
    // diagonal from about 1.41 to 1 but leaves a half-pushed stick at half speed.
    Vec3 wish = Vec3::ClampMagnitude(right.Normalized() * inputX + forward.Normalized() * inputY, 1.0f);
    Vec3 horizontal = wish * (speed * moveSpeedMult);

    bool grounded = body->isGrounded;
    AudioSource* feet = stepFx || landFx ? GetComponent<AudioSource>() : nullptr;
    if (grounded && verticalSpeed < 0.0f) {
        // Compared before the speed is zeroed, as it still holds the speed of the fall. Gravity is
        // subtracted even on the ground, so landSpeed is what separates a real landing from
        // standing.
        if (feet && landFx && -verticalSpeed >= landSpeed) feet->PlayOneShot(landFx, 1.0f);
        verticalSpeed = 0.0f;
        jumping = false;
    }
    if (in.jumpPress && grounded && !crouched && !proneMove) {
        verticalSpeed = jumpSpeed;
        jumping = true;
        if (jumpfx) {
            if (auto* source = GetComponent<AudioSource>()) source->PlayOneShot(jumpfx, 1.0f);
        }
    }
    verticalSpeed -= gravity * dt;

    Vec3 motion = (horizontal + Vec3::Up() * verticalSpeed) * dt;
    // A jump has just made the vertical speed positive, so this press is skipped and cannot cancel
    // the takeoff. With a skin of 0.08 the downward motion is at least 0.16.
    if (grounded && verticalSpeed <= 0.0f) {
        // The capsule rests a skin above the ground: press down past it every frame, so the
        // controller keeps finding the ground (and follows it down slopes and steps).
        motion.y = std::min(motion.y, -2.0f * body->skinWidth);
    }
    CollisionFlags flags = body->Move(motion);
    // Hitting a ceiling ends the rise at once; otherwise the player would hang there until gravity
    // used up the remaining speed.
    if (HasFlags(flags, CollisionFlags::Above) && verticalSpeed > 0.0f) verticalSpeed = 0.0f;
    // Uses the velocity the controller reports after Move, not the requested one, for both the
    // moving flag and the step distance.
    Vec3 v = body->velocity;
    v.y = 0.0f;
    moving = body->isGrounded && v.Magnitude() > 0.1f;
    // Steps by the ground covered, so a sprint patters faster than a walk.
    if (moving && feet) {
        stepWalked_ += v.Magnitude() * dt;
        if (stepWalked_ >= stepDistance) {
            stepWalked_ = 0.0f;
            const ClipRef& step = crouched || proneMove ? crouchStepFx : stepFx;
            if (step) feet->PlayOneShot(step, crouched || proneMove ? 0.5f : 1.0f);
        }
    } else if (!moving) {
        // Stopping or leaving the ground presets half a stride, so with a stepDistance of 2 the
        // first step sounds after 1 unit, not 2.
        stepWalked_ = stepDistance * 0.5f;
    }
}

}  // namespace platform
