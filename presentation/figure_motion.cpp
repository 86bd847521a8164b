#include "presentation/figure_motion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/kits/combat/damage.h"

void FigureMotion::AddLimb(platform::GameObject* part, float phase, float swing) {
    if (!part) return;
    limbs.push_back({part, phase, swing, part->GetTransform().LocalRotation()});
}

void FigureMotion::Start() {
    if (platform::GameObject* falling = body.Get()) bodyRest_ = falling->GetTransform().LocalRotation();
    // A copy starts with its own: what it was copied from knew the original's.
    damage_ = nullptr;
    damageHolder_ = platform::Handle<platform::Behaviour>();
    posed_ = false;
}

float FigureMotion::SwingAt(float stride, float phase, float speed, float fullSpeed, float swing) {
    const float reach = std::clamp(speed / std::max(fullSpeed, 0.01f), 0.0f, 1.0f);
    return std::sin((stride + phase) * 2.0f * platform::mathf::kPi) * swing * reach;
}

void FigureMotion::LateUpdate() {
    const platform::Time& time = platform::Engine::Current().time;
    const float dt = time.deltaTime;
    const platform::Vec3 at = GetGameObject().GetTransform().Position();
    float speed = 0.0f;
    if (seen_ && dt > 0.0f) {
        platform::Vec3 moved = at - last_;
        moved.y = 0.0f;
        speed = moved.Magnitude() / dt;
        // A jump of the whole figure (a spawn, a warp) is no stride.
        if (speed > 20.0f) speed = 0.0f;
    }
    last_ = at;
    seen_ = true;

    // What takes the figure's hits stays the same component while it lives; found once.
    if (!damageHolder_) {
        damage_ = platform::FindDamageable(GetGameObject());
        damageHolder_ = dynamic_cast<platform::Behaviour*>(damage_);
    }
    const platform::Damageable* damage = damageHolder_ ? damage_ : nullptr;
    const bool dead = damage && damage->IsDead();
    const float fallBefore = fall_;
    if (dead) {
        speed = 0.0f;
        fall_ = std::min(1.0f, fall_ + dt / kFallSeconds);
    }
    stride_ = std::fmod(stride_ + speed * dt / std::max(strideLength, 0.01f), 1.0f);
    // Standing still, or lying where it fell: the pose of the last frame holds.
    const bool still = speed == 0.0f && posed_ && lastSpeed_ == 0.0f && fall_ == fallBefore;
    lastSpeed_ = speed;
    posed_ = true;
    if (still) return;
    for (const Limb& limb : limbs) {
        platform::GameObject* part = limb.part.Get();
        if (!part) continue;
        const float angle = SwingAt(stride_, limb.phase, speed, fullSpeed, limb.swing);
        part->GetTransform().SetLocalRotation(limb.rest * platform::Quat::Euler(angle, 0.0f, 0.0f));
    }
    if (platform::GameObject* falling = body.Get()) {
        // Backwards onto the ground, easing in as a falling body does.
        const float eased = fall_ * fall_;
        falling->GetTransform().SetLocalRotation(bodyRest_ * platform::Quat::Euler(-88.0f * eased, 0.0f, 0.0f));
    }
}
