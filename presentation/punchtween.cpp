#include "presentation/punchtween.h"

#include "platform/core/game_object.h"

namespace {

constexpr platform::Vec3 kPunch{1.2f, 1.2f, 0.0f};
constexpr float kPunchSeconds = 1.0f;

}  // namespace

void punchtween::OnEnable() {
    restScale_ = GetTransform().LocalScale();
    punch_.Set(platform::Tweens()
                   .PunchScale(GetGameObject(), kPunch, kPunchSeconds)
                   .Loop(loopType)
                   .IgnoreTimeScale()
                   .OnCompleteMessage("tweenComplete"));
}

void punchtween::OnDisable() {
    // Tweens run on hidden objects too: a jolt left running would be half-way when the object
    // is shown again, and the next jolt would settle on that swollen scale for good.
    if (punch_.IsRunning()) GetTransform().SetLocalScale(restScale_);
    punch_.Cancel();
}
