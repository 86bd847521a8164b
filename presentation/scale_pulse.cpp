/*
 * The goal is fixed at the call from the current scale, so factors multiply from step to step: 1 ×
 * 0.9, then × 1/0.9, is back at 1.
 */
#include "presentation/scale_pulse.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/tween/tween.h"

int StartScalePulseStep(platform::Behaviour& owner, float factor, float seconds,
                        std::function<void()> next) {
    platform::GameObject& object = owner.GetGameObject();
    return platform::Tweens()
        .Scale(object, object.GetTransform().LocalScale() * factor, seconds)
        .Ease(platform::Ease::EaseInOutSine)
        .IgnoreTimeScale()
        .OnComplete(std::move(next))
        .Owner(owner);
}
