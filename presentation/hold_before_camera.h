#pragma once

#include <string_view>

#include "platform/core/script.h"

/// Keeps its object on show before the main camera, standing on the ground ahead of the eye and
/// slowly turning, as a vehicle on a turntable: the lobby's vehicle screen shows the vehicle
/// chosen this way, in front of whatever the menu camera looks at.
class HoldBeforeCamera : public platform::Script<HoldBeforeCamera> {
public:
    static constexpr std::string_view kTypeName = "HoldBeforeCamera";

    float distance = 20.0f;
    /// The height of the ground it stands on.
    float ground = 0.0f;
    /// Degrees a second it turns (on real time: the lobby may sit paused).
    float turnSpeed = 20.0f;
    /// Floats on the line of sight, `distance` ahead, instead of standing on the ground: a
    /// small thing on show in the middle of the screen, such as a weapon on a store's stand.
    bool inSight = false;
    /// Metres to the right of and above the line of sight it floats on, when `inSight`: where
    /// a stand beside the middle of the screen shows it.
    float sightRight = 0.0f;
    float sightUp = 0.0f;

    void LateUpdate() override;

private:
    float yaw_ = 30.0f;
};
