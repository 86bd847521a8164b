#pragma once

#include <string_view>

#include "platform/core/script.h"
#include "presentation/axis_tween.h"

/// Bobs the object's local position along one axis and back, for ever.
class VerticalMovement : public platform::Script<VerticalMovement, AxisTween> {
public:
    static constexpr std::string_view kTypeName = "VerticalMovement";

protected:
    Swing Animates() const override;
};
