/*
 * Start stores the transform that Update turns, scaled by frame time.
 */
#include "presentation/rotator.h"

#include "platform/core/engine.h"

void Rotator::Start() {
    target = &GetTransform();
}

void Rotator::Update() {
    if (!target) return;
    target->Rotate(dir * (speed * platform::GameTime().deltaTime));
}
