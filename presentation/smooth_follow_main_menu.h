#pragma once

#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {
class GameObject;
}

/// The lobby camera: trails behind and above one of the show targets, easing its heading and
/// height after it, and moves on to the next target every few seconds, round and round.
class SmoothFollowMainMenu : public platform::Script<SmoothFollowMainMenu> {
public:
    static constexpr std::string_view kTypeName = "SmoothFollowMainMenu";
    static void DeclareOperations(platform::OperationTable& table);

    /// The show targets, followed in turn.
    std::vector<platform::Handle<platform::GameObject>> target;
    /// Horizontal distance behind the target.
    float distance = 20.0f;
    /// Height above the target.
    float height = 12.0f;
    /// Smoothing rates of height and heading, per second.
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    int targetIndex = 0;
    /// Seconds on each target.
    float targetSwitchTime = 5.0f;
    /// Seconds since the last switch.
    float switchTime = 0.0f;
    /// Takes the first target's place on `switchTarget`.
    platform::Handle<platform::GameObject> extraTarget;

    void Update() override;
    void LateUpdate() override;

    /// Puts `extraTarget` in the first target's place.
    void switchTarget();
};
