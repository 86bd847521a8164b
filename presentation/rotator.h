#pragma once

#include <string_view>

#include "platform/core/game_object.h"
#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

/// Spins its object about its own axes at `dir` × `speed` degrees per second of game time:
/// showcase weapons, props and icons, which freeze with the game when it is paused.
class Rotator : public platform::Script<Rotator> {
public:
    static constexpr std::string_view kTypeName = "Rotator";

    platform::Vec3 dir;
    float speed = 100.0f;
    /// The transform being turned; always the object's own, taken before the first frame.
    platform::Handle<platform::Transform> target;

    void Start() override;
    void Update() override;
};
