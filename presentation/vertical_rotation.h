#pragma once

#include <string_view>

#include "platform/core/script.h"
#include "presentation/axis_tween.h"

/// Despite its name it moves, not turns: the object's local position along one axis and back,
/// for ever, as the scenes that use it expect.
class VerticalRotation : public platform::Script<VerticalRotation, AxisTween> {
public:
    static constexpr std::string_view kTypeName = "VerticalRotation";

protected:
    Swing Animates() const override;
};
