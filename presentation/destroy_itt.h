#pragma once

#include <string_view>

#include "platform/core/script.h"

/// Removes its own object `time` seconds of game time after its first frame begins: shells,
/// debris and effects that should not pile up.
class DestroyItt : public platform::Script<DestroyItt> {
public:
    static constexpr std::string_view kTypeName = "DestroyItt";

    float time = 4.0f;

    void Start() override;
};
