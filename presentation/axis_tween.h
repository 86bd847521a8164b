#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/tween/easing.h"

/// Shared by the endless back-and-forth motions along one local axis (HorizontalMovement,
/// VerticalMovement, HorizontalRotation, VerticalRotation): from where the object is to `value`
/// on that axis and back, for ever, on scaled time, started before the first frame.
class AxisTween : public platform::Behaviour {
public:
    /// The axis letter as the scene writes it: "x", "y" or "z".
    std::string axis = "x";
    /// The coordinate, or the angle in degrees, to swing out to.
    float value = 0.0f;
    /// Seconds of one swing out (the swing back takes as long).
    float time = 1.0f;
    float delay = 0.0f;
    platform::Ease easeType = platform::Ease::Linear;

    void Start() override;

protected:
    enum class Swing { Position, Rotation };
    virtual Swing Animates() const = 0;
};
