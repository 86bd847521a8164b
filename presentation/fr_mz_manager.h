#pragma once

#include <string_view>

#include "platform/core/script.h"

/// Each time the object is shown, replays its two scene-made tween animations, "rotate" and
/// then "shake", from their start.
class Fr_Mz_Manager : public platform::Script<Fr_Mz_Manager> {
public:
    static constexpr std::string_view kTypeName = "Fr_Mz_Manager";

    void OnEnable() override;
};
