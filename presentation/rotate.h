#pragma once

#include <string_view>

#include "platform/base/math.h"
#include "platform/core/script.h"

/// Turns its object about the world's vertical axis at 100 degrees per second of game time,
/// keeping whatever tilt the scene gave it.
class Rotate : public platform::Script<Rotate> {
public:
    static constexpr std::string_view kTypeName = "Rotate";

    /// The world orientation as angles in degrees, taken from the object before the first frame.
    platform::Vec3 angle;

    void Start() override;
    void Update() override;
};
