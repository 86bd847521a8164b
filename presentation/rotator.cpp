#include "presentation/rotator.h"

#include "platform/engine.h"

void Rotator::Start() {
    target = &GetTransform();
}

void Rotator::Update() {
    if (!target) return;
    target->Rotate(dir * (speed * platform::GameTime().deltaTime));
}
