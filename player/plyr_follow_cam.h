#pragma once

#include <string_view>

#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {
class GameObject;
}

/// Keeps its object level with a target along x, after the target has moved for the frame.
class PlyrFollowCam : public platform::Script<PlyrFollowCam> {
public:
    static constexpr std::string_view kTypeName = "PlyrFollowCam";

    platform::Handle<platform::GameObject> target;

    void LateUpdate() override;
};
