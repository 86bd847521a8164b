#pragma once

#include <string_view>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {
class Damageable;
class GameObject;
}

/// A figure's limbs moving with what its body does: legs and arms swing with its speed over
/// the ground (faster and wider at a run), and once it is dead (its Damageable says so) the
/// figure topples over and lies, its hit boxes with it, as a body lies where it fell. The
/// object that moves and thinks is never turned; what falls is the part named `body`.
class FigureMotion : public platform::Script<FigureMotion> {
public:
    static constexpr std::string_view kTypeName = "FigureMotion";

    struct Limb {
        platform::Handle<platform::GameObject> part;
        /// Where in the stride it swings, in turns (0.5 is the other leg).
        float phase = 0.0f;
        /// Degrees forward and back at a full stride.
        float swing = 30.0f;
        platform::Quat rest = platform::Quat::Identity();
    };

    std::vector<Limb> limbs;
    /// What falls over when the figure dies.
    platform::Handle<platform::GameObject> body;
    /// Ground covered by one whole stride, and the speed at which a stride is at its widest.
    float strideLength = 1.6f;
    float fullSpeed = 4.0f;
    /// Seconds a fall takes.
    static constexpr float kFallSeconds = 0.6f;

    /// Adds a limb swinging from its present pose.
    void AddLimb(platform::GameObject* part, float phase, float swing);

    void Start() override;
    void LateUpdate() override;

    /// The swing of a limb in degrees at that point of the stride and speed (0 when still).
    static float SwingAt(float stride, float phase, float speed, float fullSpeed, float swing);

private:
    platform::Vec3 last_{};
    bool seen_ = false;
    float stride_ = 0.0f;  // turns
    float fall_ = 0.0f;    // 0 standing ... 1 lying
    platform::Quat bodyRest_ = platform::Quat::Identity();
    /// The component that takes the figure's hits, and a handle that says whether it is there.
    platform::Damageable* damage_ = nullptr;
    platform::Handle<platform::Behaviour> damageHolder_;
    /// Whether a pose was set, and the speed it was set for.
    bool posed_ = false;
    float lastSpeed_ = 0.0f;
};
