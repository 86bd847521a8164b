/*
 * Turns the weapon's last shot time, its reload state and the holder's ground speed into a kick, a
 * dip and a bob, once a frame. The pose is rebuilt from the position stored at wake-up, so offsets
 * never add up from frame to frame.
 */
#include "player/view_model_motion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/view/particles.h"

void ViewModelMotion::Awake() {
    rest = GetGameObject().GetTransform().LocalPosition();
}

void ViewModelMotion::LateUpdate() {
    const platform::WeaponUnit* unit = weapon.Get();
    if (!unit) return;
    const platform::Time& time = platform::Engine::Current().time;
    const float sinceShot = static_cast<float>(time.time) - unit->shootStartTime;
    // Falls in a straight line from 1 to 0: 0.03 s after a shot it is 0.75.
    const float kick = sinceShot >= 0.0f && sinceShot < kKickSeconds ? 1.0f - sinceShot / kKickSeconds : 0.0f;
    // The dip eases in and out over a fifth of a second.
    const float target = unit->reloading ? 1.0f : 0.0f;
    dip_ = platform::mathf::MoveTowards(dip_, target, time.deltaTime * 5.0f);
    if (platform::GameObject* shown = flash.Get()) {
        const bool on = sinceShot >= 0.0f && sinceShot < kFlashSeconds && unit->bulletsPerClip > 0;
        if (shown->ActiveSelf() != on) {
            shown->SetActive(on);
            // One flash sprite a shot, where the muzzle is as it goes off.
            if (on)
                if (auto* sprite = shown->GetComponent<platform::ParticleSystem>()) sprite->Emit(1);
        }
    }
    platform::Transform& transform = GetGameObject().GetTransform();
    // Across the ground only: a jump or a fall does not bob the gun.
    const platform::GameObject* holder = GetGameObject().Parent();
    // The model's own position includes last frame's sway and kick, which would read as walking,
    // so the parent's is preferred.
    const platform::Vec3 at = holder ? holder->GetTransform().Position() : transform.Position();
    const platform::Vec3 moved{at.x - last_.x, 0.0f, at.z - last_.z};
    // The first frame has no earlier position to compare with, so it counts as standing still.
    const float speed = seen_ && time.deltaTime > 0.0f ? moved.Magnitude() / time.deltaTime : 0.0f;
    last_ = at;
    seen_ = true;
    bob_ = platform::mathf::MoveTowards(bob_, std::clamp(speed / kFullBobSpeed, 0.0f, 1.0f), time.deltaTime * 4.0f);
    stride_ = std::fmod(stride_ + time.deltaTime * (4.0f + 6.0f * bob_), 2.0f * platform::mathf::kPi);
    // The absolute cosine drops the gun twice for each full sideways swing, once per step.
    const platform::Vec3 sway{0.012f * bob_ * std::sin(stride_), -0.01f * bob_ * std::fabs(std::cos(stride_)), 0.0f};
    transform.SetLocalPosition(rest + sway + platform::Vec3{0.0f, 0.012f * kick - 0.16f * dip_, -0.05f * kick});
    const platform::Quat turn = platform::Quat::Euler(-7.0f * kick + 30.0f * dip_, 0.0f, 10.0f * dip_);
    transform.SetLocalRotation(turn);
    // Undoes the model's turn first, so the two cancel and the streak holds its line.
    if (platform::GameObject* streak = tracer.Get())
        streak->GetTransform().SetLocalRotation(platform::Quat::Inverse(turn) * tracerLine);
}
