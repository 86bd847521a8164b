#include "player/playercontroller.h"

#include <string>
#include <utility>

#include "platform/animation/animation.h"
#include "platform/kits/weapon_rig/body_turner.h"
#include "platform/view/camera.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/ui.h"

namespace {

/// Below this share of the current speed the body counts as standing still for its sounds.
constexpr float kMovingShare = 0.1f;
/// Forward speed, in the body's own axes, above which holding run runs.
constexpr float kRunForwardSpeed = 0.5f;
/// Closer than this to the ladder's snap point the body is not pulled any more.
constexpr float kLadderSnap = 0.05f;
/// Free height above the body's origin that a change of stance needs.
constexpr float kStanceClearance = 2.2f;
/// Rate at which the camera's height follows the stance, per second.
constexpr float kCameraHeightRate = 4.0f;
/// The animators' "speed" is damped as if stepped at this rate, whatever the frame time.
constexpr float kAnimatorDampStep = 0.1f;
constexpr float kLandSoundGap = 0.8f;
/// The overlay is fully red at no health; the scale does not follow `maxhitpoints`.
constexpr float kOverlayFullHealth = 1000.0f;
constexpr float kOverlayFadeSeconds = 0.5f;
constexpr float kHurtPitchBase = 0.9f;
constexpr float kHurtPitchSpread = 0.1f;
/// Recoil kick per point of damage.
constexpr float kRecoilShare = 1.0f / 3.0f;

}  // namespace

void playercontroller::Awake() {
    platform::GameObject& self = GetGameObject();
    reference = platform::GameObject::Create(self.Name() + " reference");
    if (weaponroot) weaponanimator = weaponroot->GetComponent<platform::Animator>();
    if (head) headanimator = head->GetComponent<platform::Animator>();
    controller = self.GetComponent<platform::CharacterController>();
    rotatescript = self.GetComponent<platform::BodyTurner>();
    inventory = self.GetComponent<platform::WeaponRack>();
}

void playercontroller::Start() {
    speed = normalspeed;
    overlayFrom_ = overlayTo_ = 0.0f;
    overlayStart_ = platform::GameTime().time;
    if (platform::RawImage* overlay = painflashtexture.Get()) overlay->color.a = 0.0f;
    cameranextposition = camerahighposition;
}

void playercontroller::OnDestroy() {
    // The yaw carrier is a scene object of its own and would outlive the body.
    if (reference) platform::Destroy(reference.Get());
}

bool playercontroller::Grounded() const {
    const platform::CharacterController* body = controller.Get();
    return body && body->isGrounded;
}

void playercontroller::Update() {
    platform::Time& time = platform::GameTime();
    const float dt = time.deltaTime;
    platform::Transform& self = GetTransform();

    if (platform::GameObject* carrier = reference.Get()) {
        const float yaw = mycamera ? mycamera->GetTransform().EulerAngles().y : 0.0f;
        carrier->GetTransform().SetRotation(platform::Quat::Euler(0.0f, yaw, 0.0f));
        forward = carrier->GetTransform().Forward();
    }
    right = {forward.z, 0.0f, -forward.x};

    platform::Input& input = platform::Engine::Current().Get<platform::Input>();
    const float h = input.GetAxisRaw("Horizontal");
    const float v = input.GetAxisRaw("Vertical");
    const platform::CharacterController* body = controller.Get();
    localvelocity = body ? self.InverseTransformDirection(body->velocity) : platform::Vec3::Zero();

    const bool grounded = Grounded();
    if (climbladder && !grounded && canclimb) {
        Climb(v);
    } else {
        Walk(h, v);
    }

    if (hitpoints <= 0.0f) Die();
    FollowStanceWithCamera();
    FeedAnimators(grounded);
    if (platform::CharacterController* mover = controller.Get()) mover->Move(moveDirection * dt);
    GroundContact(Grounded());

    // Regeneration may end a little above the ceiling; it only starts below it.
    if (hitpoints < maxhitpoints) hitpoints += regen * dt;
    ShowHealth();
}

void playercontroller::Climb(float v) {
    if (platform::WeaponRack* rack = inventory.Get()) rack->HideWeapons();
    crouching = false;
    airTime = 0.0f;

    const float share = speed > 0.0f ? localvelocity.Magnitude() / speed : 0.0f;
    if (share >= kMovingShare) {
        PlayLoop(climbloop);
    } else if (platform::AudioSource* loop = myAudioSource.Get()) {
        loop->Stop();
    }

    const platform::Vec3 position = GetTransform().Position();
    addVector = platform::Vec3::Distance(position, ladderposition) > kLadderSnap
                    ? (ladderposition - position).Normalized()
                    : platform::Vec3::Zero();
    if (platform::BodyTurner* turner = rotatescript.Get()) {
        turner->climbing = true;
        turner->ladderForward = ladderforward;
    }
    targetDirection = (climbdirection * v).Normalized() + addVector;
    moveDirection = targetDirection * climbspeed;
}

void playercontroller::Walk(float h, float v) {
    if (platform::WeaponRack* rack = inventory.Get()) rack->ShowWeapons();
    if (platform::BodyTurner* turner = rotatescript.Get()) turner->climbing = false;
    targetDirection = targetVelocity = (right * h + forward * v).Normalized();

    const float now = static_cast<float>(platform::GameTime().time);
    if (Grounded()) {
        airTime = 0.0f;
        platform::Input& input = platform::Engine::Current().Get<platform::Input>();
        if (input.GetButtonDown("Crouch")) crouchcheck();
        const float stance = crouching ? crouchHeight : normalHeight;
        if (platform::CharacterController* body = controller.Get()) {
            body->center = {0.0f, stance * 0.5f, 0.0f};
            body->height = stance;
        }
        canrun = canrun2 = canclimb = !crouching;
        cameranextposition = crouching ? cameralowposition : camerahighposition;
        if (input.GetButton("Jump") && nextjump < now) {
            nextjump = now + jumpinterval;
            moveDirection.y = jumpHeight;
            PlayOnce(myAudioSource, jumpclip);
            SetJumpOnAnimators(true);
            if (crouching) crouchcheck();
        } else {
            SetJumpOnAnimators(false);
        }
        StepSounds();
    } else {
        airTime += platform::GameTime().deltaTime;
        moveDirection.y -= gravity * platform::GameTime().deltaTime;
        nextjump = now + jumpinterval;
        PauseLoop();
    }

    platform::Input& input = platform::Engine::Current().Get<platform::Input>();
    if (input.GetButton("Fire2") && canrun && canrun2 && localvelocity.z > kRunForwardSpeed) {
        speed = runspeed;
        running = true;
    } else {
        speed = crouching ? crouchspeed : normalspeed;
        running = false;
    }

    if (respondstoInput) {
        targetVelocity *= speed;
        moveDirection.x = targetVelocity.x;
        moveDirection.z = targetVelocity.z;
    } else {
        moveDirection.x = 0.0f;
        moveDirection.z = 0.0f;
    }
}

void playercontroller::StepSounds() {
    const float share = speed > 0.0f ? localvelocity.Magnitude() / speed : 0.0f;
    if (share < kMovingShare) {
        PauseLoop();
        return;
    }
    // The loop of the speed the body moves at. Switching only from another step loop would
    // leave a body that crouches before its first steps silent, and one that runs straight off
    // a ladder on the climbing loop.
    const platform::ClipRef& wanted = speed == runspeed      ? runloop
                                      : speed == crouchspeed ? crouchloop
                                                             : walkloop;
    PlayLoop(wanted);
}

void playercontroller::crouchcheck() {
    // The ray starts at the feet, on the body's own capsule; what belongs to the body (its
    // capsule, the rig under it) is never the ceiling, whatever layers `mask` names.
    platform::Transform& self = GetTransform();
    for (const platform::RaycastHit& hit : platform::PhysicsWorld().RaycastAll(
             self.Position(), platform::Vec3::Up(), kStanceClearance, mask)) {
        const platform::Collider* blocker = hit.collider.Get();
        if (blocker && !blocker->GetTransform().IsChildOf(self)) return;
    }
    crouching = !crouching;
}

void playercontroller::Die() {
    if (platform::GameObject* dead = Deadplayer.Get()) {
        const platform::Transform& self = GetTransform();
        platform::Instantiate(*dead, self.Position(), self.Rotation());
    }
    platform::Destroy(&GetGameObject());
}

void playercontroller::FollowStanceWithCamera() {
    platform::Camera* main = platform::Camera::Main();
    if (!main) return;
    platform::Transform& camera = main->GetTransform();
    cameranewposition = camera.LocalPosition();
    cameranewpositionY = platform::mathf::Lerp(cameranewposition.y, cameranextposition,
                                               platform::GameTime().deltaTime * kCameraHeightRate);
    cameranewposition.y = cameranewpositionY;
    camera.SetLocalPosition(cameranewposition);
}

void playercontroller::FeedAnimators(bool grounded) {
    const float moving = localvelocity.Magnitude();
    for (const auto& handle : {weaponanimator, headanimator}) {
        platform::Animator* animator = handle.Get();
        if (!animator) continue;
        animator->SetBool("grounded", grounded);
        animator->SetFloat("speed", moving, dampTime, kAnimatorDampStep);
    }
}

void playercontroller::SetJumpOnAnimators(bool jump) {
    for (const auto& handle : {weaponanimator, headanimator}) {
        if (platform::Animator* animator = handle.Get()) animator->SetBool("jump", jump);
    }
}

void playercontroller::GroundContact(bool grounded) {
    const float now = static_cast<float>(platform::GameTime().time);
    if (prevGrounded && !grounded) PlayOnce(myAudioSource2, jumpclip);
    if (!prevGrounded && grounded) {
        if (airTime > falltreshold) Damage(airTime * falldamage * 2.0f);
        if (!LoopPlaying() && now > nextcheck) {
            PlayOnce(myAudioSource2, landclip);
            nextcheck = now + kLandSoundGap;
        }
    }
    prevGrounded = grounded;
}

void playercontroller::ShowHealth() {
    if (platform::Text* label = healthtext.Get())
        label->text = std::to_string(platform::mathf::RoundToInt(hitpoints / 10.0f));

    platform::RawImage* overlay = painflashtexture.Get();
    if (!overlay) return;
    const double now = platform::GameTime().time;
    // A new target restarts the fade from where the overlay is; an unchanged one lets it finish.
    const float target = 1.0f - hitpoints / kOverlayFullHealth;
    if (target != overlayTo_) {
        overlayFrom_ = overlay->color.a;
        overlayTo_ = target;
        overlayStart_ = now;
    }
    const float t = static_cast<float>(now - overlayStart_) / kOverlayFadeSeconds;
    overlay->color.a = platform::mathf::Lerp(overlayFrom_, overlayTo_, t);
}

void playercontroller::Damage(float damage) {
    if (platform::GameObject* recoil = recoilCamera.Get())
        recoil->SendMessage("dorecoil", platform::Arg{damage * kRecoilShare},
                            platform::SendMessageOptions::DontRequireReceiver);

    if (!LoopPlaying() && hitpoints >= 0.0f && !hurtsounds.empty()) {
        // Slot 0 holds the sound played last and is never drawn, so no sound comes twice in a
        // row. A single sound has nothing to alternate with and simply plays.
        const int count = static_cast<int>(hurtsounds.size());
        const int pick = count > 1 ? platform::Rng().Range(1, count) : 0;
        const float pitch = kHurtPitchBase + platform::Rng().Range(0.0f, kHurtPitchSpread);
        const auto slot = static_cast<std::size_t>(pick);
        if (platform::AudioSource* once = myAudioSource2.Get()) {
            once->SetPitch(pitch);
            if (hurtsounds[slot]) once->PlayOneShot(hurtsounds[slot]);
        }
        std::swap(hurtsounds[slot], hurtsounds[0]);
    }
    hitpoints -= damage;
}

bool playercontroller::LoopPlaying() const {
    const platform::AudioSource* loop = myAudioSource.Get();
    return loop && loop->IsPlaying();
}

void playercontroller::PlayLoop(const platform::ClipRef& clip) {
    platform::AudioSource* loop = myAudioSource.Get();
    if (!loop) return;
    if (loop->Clip() != clip) loop->SetClip(clip);
    loop->loop = true;
    if (loop->IsPaused()) {
        loop->UnPause();
    } else if (!loop->IsPlaying()) {
        loop->Play();
    }
}

void playercontroller::PauseLoop() {
    if (platform::AudioSource* loop = myAudioSource.Get(); loop && loop->IsPlaying()) loop->Pause();
}

void playercontroller::PlayOnce(const platform::Handle<platform::AudioSource>& source,
                                const platform::ClipRef& clip) {
    if (platform::AudioSource* player = source.Get(); player && clip) player->PlayOneShot(clip);
}
