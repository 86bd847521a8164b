#include "presentation/rotate.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace {

constexpr float kDegreesPerSecond = 100.0f;

}  // namespace

void Rotate::Start() {
    angle = GetTransform().EulerAngles();
}

void Rotate::Update() {
    // Kept within one turn: a lobby left open for hours would otherwise grow the angle until
    // each frame's step is lost in float rounding and the spin stutters.
    angle.y = platform::mathf::Repeat(angle.y + kDegreesPerSecond * platform::GameTime().deltaTime,
                                      360.0f);
    GetTransform().SetEulerAngles(angle);
}
