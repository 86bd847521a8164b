#pragma once

#include <string_view>

#include "platform/core/script.h"

/// A gentle pulse of a button's scale that starts before the first frame and never stops, on
/// real time. Hiding the button does not stop it.
class bubbleEffect : public platform::Script<bubbleEffect> {
public:
    static constexpr std::string_view kTypeName = "bubbleEffect";

    void Start() override;

private:
    void Shrink();
    void Grow();
};
