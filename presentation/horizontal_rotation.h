#pragma once

#include <string_view>

#include "platform/core/script.h"
#include "presentation/axis_tween.h"

/// Turns the object about one local axis to an angle and back, for ever.
class HorizontalRotation : public platform::Script<HorizontalRotation, AxisTween> {
public:
    static constexpr std::string_view kTypeName = "HorizontalRotation";

protected:
    Swing Animates() const override;
};
