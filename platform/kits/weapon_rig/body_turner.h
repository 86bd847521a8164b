#pragma once

#include <string_view>

#include "platform/base/math.h"
#include "platform/core/script.h"

namespace platform {

/// Turns the alternate rig's body about the world's up axis with the look input, and on a
/// ladder turns it to face the rungs instead. The body tells it each frame whether it climbs.
class BodyTurner : public Script<BodyTurner> {
public:
    static constexpr std::string_view kTypeName = "BodyTurner";

    /// Degrees of turn per unit of the look axis (the kit input map's `rigTurn`).
    float sensitivity = 3.0f;
    /// On a ladder: the look input is ignored and the body turns to `ladderForward`.
    bool climbing = false;
    /// The way to face while climbing (into the ladder); only its horizontal part counts.
    Vec3 ladderForward = Vec3::Forward();
    /// Degrees per second of scaled time while turning to the ladder.
    float climbTurnSpeed = 360.0f;

    void Update() override;
};

}  // namespace platform
