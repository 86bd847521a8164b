#include "player/view_model_motion.h"

#include <algorithm>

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
    transform.SetLocalPosition(rest + platform::Vec3{0.0f, 0.012f * kick - 0.16f * dip_, -0.05f * kick});
    const platform::Quat turn = platform::Quat::Euler(-7.0f * kick + 30.0f * dip_, 0.0f, 10.0f * dip_);
    transform.SetLocalRotation(turn);
    if (platform::GameObject* streak = tracer.Get())
        streak->GetTransform().SetLocalRotation(platform::Quat::Inverse(turn) * tracerLine);
}
