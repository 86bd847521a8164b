/*
 * Each Update adds a fixed roll: speed 0.2 gives 6 degrees.
 */
#include "presentation/frame_rotator.h"

#include "platform/core/game_object.h"

namespace {

constexpr float kDegreesPerSpeed = 30.0f;

}  // namespace

void rotator::Update() {
    GetTransform().Rotate({0.0f, 0.0f, speed * kDegreesPerSpeed});
}
