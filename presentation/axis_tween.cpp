/*
 * Start turns the axis letter into an index, asks the subclass through Animates whether position
 * or rotation swings, and builds one ping-pong tween from the answer. A letter other than x, y or
 * z logs an error and starts no tween.
 */
#include "presentation/axis_tween.h"

#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"

namespace {

std::optional<int> AxisIndex(const std::string& letter) {
    if (letter == "x") return 0;
    if (letter == "y") return 1;
    if (letter == "z") return 2;
    return std::nullopt;
}

}  // namespace

void AxisTween::Start() {
    const std::optional<int> index = AxisIndex(axis);
    if (!index) {
        platform::Logger().Error(std::string(TypeName()) + " on " + GetGameObject().Path() +
                                 ": axis \"" + axis + "\" is not x, y or z; it does not move");
        return;
    }
    platform::GameObject& object = GetGameObject();
    platform::TweenSystem& tweens = platform::Tweens();
    platform::TweenBuilder swing{nullptr, 0};
    if (Animates() == Swing::Rotation) {
        // Rotate takes all three angles, so the other two are passed on at their present values:
        // with axis "y", value 90 and angles (10, 0, 5), the goal is (10, 90, 5).
        platform::Vec3 angles = GetTransform().LocalEulerAngles();
        float* const perAxis[] = {&angles.x, &angles.y, &angles.z};
        *perAxis[*index] = value;
        swing = tweens.Rotate(object, angles, time);
    } else {
        // In the order of AxisIndex, so index 2 picks MoveLocalZ.
        constexpr platform::TweenKind kKinds[] = {platform::TweenKind::MoveLocalX,
                                                  platform::TweenKind::MoveLocalY,
                                                  platform::TweenKind::MoveLocalZ};
        swing = tweens.Start(kKinds[*index], object, {value, 0.0f, 0.0f, 0.0f}, time);
    }
    swing.Delay(delay).Ease(easeType).Loop(platform::LoopMode::PingPong);
}
