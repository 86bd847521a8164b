#pragma once

#include <string_view>

#include "platform/core/script.h"

/// Turns a showcased gun about its own vertical axis at `speed` × 30 degrees per second of
/// game time.
class GunRotator : public platform::Script<GunRotator> {
public:
    static constexpr std::string_view kTypeName = "GunRotator";

    float speed = 0.0f;

    void Update() override;
};
