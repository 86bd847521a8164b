#pragma once

#include <string_view>

#include "platform/core/script.h"
#include "presentation/axis_tween.h"

/// Swings the object's local position along one axis and back, for ever (a drifting arrow or
/// label).
class HorizontalMovement : public platform::Script<HorizontalMovement, AxisTween> {
public:
    static constexpr std::string_view kTypeName = "HorizontalMovement";

protected:
    Swing Animates() const override;
};
