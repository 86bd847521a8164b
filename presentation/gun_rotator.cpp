/*
 * Scales the turn by frame time: speed 2 over 0.5 seconds gives 30 degrees.
 */
#include "presentation/gun_rotator.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace {

constexpr float kDegreesPerSpeed = 30.0f;

}  // namespace

void GunRotator::Update() {
    GetTransform().Rotate({0.0f, speed * kDegreesPerSpeed * platform::GameTime().deltaTime, 0.0f});
}
