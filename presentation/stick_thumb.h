#pragma once

#include <string>
#include <string_view>

#include "platform/core/script.h"

/// The move stick's thumb: it sits where the finger pushes the stick, off the ring's middle as
/// far as the push goes, and settles back to the middle when the finger lets go.
class StickThumb : public platform::Script<StickThumb> {
public:
    static constexpr std::string_view kTypeName = "StickThumb";

    /// The touch layer's axes of the stick.
    std::string axisX = "Joystick Move X";
    std::string axisY = "Joystick Move Y";
    /// How far a full push carries the thumb from the middle, in canvas units.
    float reach = 70.0f;

    void LateUpdate() override;
};
