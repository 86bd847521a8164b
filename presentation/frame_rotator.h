#pragma once

// Holds class `rotator`; rotator.h is already taken by `Rotator`.

#include <string_view>

#include "platform/core/script.h"

/// Rolls its object about its own forward axis by `speed` × 30 degrees every frame. The step is
/// per frame, not per second, so it keeps turning while the game is paused (loading spinners).
class rotator : public platform::Script<rotator> {
public:
    static constexpr std::string_view kTypeName = "rotator";

    float speed = 0.0f;

    void Update() override;
};
