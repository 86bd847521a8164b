#include "presentation/stick_thumb.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/touch_input.h"

void StickThumb::LateUpdate() {
    const platform::TouchInput& touch = platform::Engine::Current().Get<platform::TouchInput>();
    platform::Vec2 push{touch.GetAxis(axisX), touch.GetAxis(axisY)};
    // The stick's push is already a disc; the keys' diagonals are not.
    if (push.Magnitude() > 1.0f) push = push.Normalized();
    GetTransform().SetLocalPosition({push.x * reach, push.y * reach, 0.0f});
}
