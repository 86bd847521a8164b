#pragma once

#include <string_view>

#include "platform/core/script.h"

/// Turns the sky at `Speed` degrees per second of game time.
class SkyBoxRotation : public platform::Script<SkyBoxRotation> {
public:
    static constexpr std::string_view kTypeName = "SkyBoxRotation";

    float Speed = 0.0f;

    void Update() override;
};
