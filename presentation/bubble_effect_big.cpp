#include "presentation/bubble_effect_big.h"

#include "platform/core/engine.h"
#include "platform/tween/tween.h"
#include "presentation/scale_pulse.h"

namespace {

constexpr float kShrink = 0.88f;
constexpr float kStepSeconds = 0.6f;

}  // namespace

void bubbleEffectBig::OnEnable() {
    // Ids still held here have ended, or belong to the original this was copied from, whose
    // pulse a copy switched off must never stop.
    id1 = 0;
    id2 = 0;
    if (EffectOne) {
        Shrink();
    } else if (EffectTwo) {
        Grow();
    }
}

void bubbleEffectBig::OnDisable() {
    if (auto* service = platform::Engine::Current().Find<platform::TweenSystem>()) {
        service->Cancel(id1);
        service->Cancel(id2);
    }
}

void bubbleEffectBig::Shrink() {
    id1 = StartScalePulseStep(*this, kShrink, kStepSeconds, [this] { Grow(); });
}

void bubbleEffectBig::Grow() {
    id2 = StartScalePulseStep(*this, 1.0f / kShrink, kStepSeconds, [this] { Shrink(); });
}
