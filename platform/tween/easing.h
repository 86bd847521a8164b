#pragma once

#include <optional>
#include <string_view>

namespace platform {

/// Easing curves of tweens. Each maps progress t in [0, 1] to how far along the way from start
/// to target the value is: 0 at the start and exactly 1 at the end, overshooting in between for
/// Back, Elastic and Spring. Punch is the exception: it wobbles out towards the target and back,
/// so it is exactly 0 at both ends (a jolt that settles on the starting value).
// clang-format off
enum class Ease {
    Linear,
    EaseInQuad, EaseOutQuad, EaseInOutQuad,
    EaseInCubic, EaseOutCubic, EaseInOutCubic,
    EaseInQuart, EaseOutQuart, EaseInOutQuart,
    EaseInQuint, EaseOutQuint, EaseInOutQuint,
    EaseInSine, EaseOutSine, EaseInOutSine,
    EaseInExpo, EaseOutExpo, EaseInOutExpo,
    EaseInCirc, EaseOutCirc, EaseInOutCirc,
    EaseInBack, EaseOutBack, EaseInOutBack,
    EaseInElastic, EaseOutElastic, EaseInOutElastic,
    EaseInBounce, EaseOutBounce, EaseInOutBounce,
    Spring,
    Punch,
};
// clang-format on

/// The curve's value at progress t; t outside [0, 1] (or NaN) is taken as the nearer end.
float EaseAt(Ease ease, float t);

/// The curve named as level data writes it: "linear", "easeInOutBack", "spring", "punch".
/// Letter case is ignored. Unknown names give nothing.
std::optional<Ease> EaseFromName(std::string_view name);
/// The name EaseFromName reads back ("easeOutQuad").
std::string_view EaseName(Ease ease);

}  // namespace platform
