#include "platform/tween/easing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace platform {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Each family is written once as its ease-in curve; the ease-out is that curve played backwards
// and upside down, and the in-out is the in curve on the first half and the out curve on the
// second. So the three shapes of a family always agree with each other.
enum class Family { Quad, Cubic, Quart, Quint, Sine, Expo, Circ, Back, Elastic, Bounce };
enum class Shape { In, Out, InOut };

double BounceOut(double t) {
    constexpr double n = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

// `paired` is the in half of an in-out curve: Back pulls back further there and Elastic swings
// on a longer period, as the in-out curves game designers know do.
double In(Family family, double t, bool paired) {
    switch (family) {
        case Family::Quad: return t * t;
        case Family::Cubic: return t * t * t;
        case Family::Quart: return t * t * t * t;
        case Family::Quint: return t * t * t * t * t;
        case Family::Sine: return 1.0 - std::cos(t * kPi / 2.0);
        case Family::Expo: return t <= 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0);
        case Family::Circ: return 1.0 - std::sqrt(std::max(0.0, 1.0 - t * t));
        case Family::Back: {
            const double overshoot = paired ? 1.70158 * 1.525 : 1.70158;
            return (overshoot + 1.0) * t * t * t - overshoot * t * t;
        }
        case Family::Elastic: {
            if (t <= 0.0) return 0.0;
            const double phase = paired ? 11.125 : 10.75;
            const double period = paired ? 4.5 : 3.0;
            return -std::pow(2.0, 10.0 * t - 10.0) *
                   std::sin((10.0 * t - phase) * 2.0 * kPi / period);
        }
        case Family::Bounce: return 1.0 - BounceOut(1.0 - t);
    }
    return t;
}

double Shaped(Family family, Shape shape, double t) {
    switch (shape) {
        case Shape::In: return In(family, t, false);
        case Shape::Out: return 1.0 - In(family, 1.0 - t, false);
        case Shape::InOut:
            return t < 0.5 ? In(family, 2.0 * t, true) / 2.0
                           : 1.0 - In(family, 2.0 - 2.0 * t, true) / 2.0;
    }
    return t;
}

// An underdamped spring: overshoots by about a quarter, swings back and settles. The (1 - t)
// factor pins it to exactly 1 at the end whatever the damping left.
double SpringCurve(double t) {
    return 1.0 - std::cos(3.5 * kPi * t) * std::exp(-4.0 * t) * (1.0 - t);
}

// Three swings that die away, pinned to 0 at both ends. Divided by the height of the first
// swing, so a punch of 1.2 really reaches 1.2 before wobbling back.
double PunchCurve(double t) {
    constexpr double firstSwing = 0.8458758281;
    const double u = 1.0 - t;
    return std::sin(6.0 * kPi * t) * u * u / firstSwing;
}

struct Named {
    Ease ease;
    std::string_view name;
};

constexpr std::array<Named, 33> kNames{{
    {Ease::Linear, "linear"},
    {Ease::EaseInQuad, "easeInQuad"},       {Ease::EaseOutQuad, "easeOutQuad"},
    {Ease::EaseInOutQuad, "easeInOutQuad"}, {Ease::EaseInCubic, "easeInCubic"},
    {Ease::EaseOutCubic, "easeOutCubic"},   {Ease::EaseInOutCubic, "easeInOutCubic"},
    {Ease::EaseInQuart, "easeInQuart"},     {Ease::EaseOutQuart, "easeOutQuart"},
    {Ease::EaseInOutQuart, "easeInOutQuart"}, {Ease::EaseInQuint, "easeInQuint"},
    {Ease::EaseOutQuint, "easeOutQuint"},   {Ease::EaseInOutQuint, "easeInOutQuint"},
    {Ease::EaseInSine, "easeInSine"},       {Ease::EaseOutSine, "easeOutSine"},
    {Ease::EaseInOutSine, "easeInOutSine"}, {Ease::EaseInExpo, "easeInExpo"},
    {Ease::EaseOutExpo, "easeOutExpo"},     {Ease::EaseInOutExpo, "easeInOutExpo"},
    {Ease::EaseInCirc, "easeInCirc"},       {Ease::EaseOutCirc, "easeOutCirc"},
    {Ease::EaseInOutCirc, "easeInOutCirc"}, {Ease::EaseInBack, "easeInBack"},
    {Ease::EaseOutBack, "easeOutBack"},     {Ease::EaseInOutBack, "easeInOutBack"},
    {Ease::EaseInElastic, "easeInElastic"}, {Ease::EaseOutElastic, "easeOutElastic"},
    {Ease::EaseInOutElastic, "easeInOutElastic"}, {Ease::EaseInBounce, "easeInBounce"},
    {Ease::EaseOutBounce, "easeOutBounce"}, {Ease::EaseInOutBounce, "easeInOutBounce"},
    {Ease::Spring, "spring"},               {Ease::Punch, "punch"},
}};

// The families sit in the enum as runs of In, Out, InOut right after Linear.
static_assert(static_cast<int>(Ease::EaseInQuad) == 1);
static_assert(static_cast<int>(Ease::EaseInOutBounce) == 30);
static_assert(static_cast<int>(Ease::Punch) + 1 == static_cast<int>(kNames.size()));

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

float EaseAt(Ease ease, float t) {
    // Exact ends, whatever rounding the curve's own formula leaves there: a finished tween sits
    // precisely on its target (or, for a punch, on its start).
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return ease == Ease::Punch ? 0.0f : 1.0f;
    const double x = t;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::Spring: return static_cast<float>(SpringCurve(x));
        case Ease::Punch: return static_cast<float>(PunchCurve(x));
        default: break;
    }
    const int index = static_cast<int>(ease) - 1;
    const auto family = static_cast<Family>(index / 3);
    const auto shape = static_cast<Shape>(index % 3);
    return static_cast<float>(Shaped(family, shape, x));
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (const Named& entry : kNames) {
        if (SameLetters(entry.name, name)) return entry.ease;
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    for (const Named& entry : kNames) {
        if (entry.ease == ease) return entry.name;
    }
    return "linear";
}

}  // namespace platform
