/*
 * Shrink and Grow each start the other on completion; the reciprocal factor brings a scale of 0.9
 * back to 1.
 */
#include "presentation/bubble_effect.h"

#include "presentation/scale_pulse.h"

namespace {

constexpr float kShrink = 0.9f;
constexpr float kStepSeconds = 0.6f;

}  // namespace

void bubbleEffect::Start() {
    Shrink();
}

void bubbleEffect::Shrink() {
    StartScalePulseStep(*this, kShrink, kStepSeconds, [this] { Grow(); });
}

void bubbleEffect::Grow() {
    StartScalePulseStep(*this, 1.0f / kShrink, kStepSeconds, [this] { Shrink(); });
}
