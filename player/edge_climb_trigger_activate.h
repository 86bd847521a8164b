#pragma once

#include <string_view>

#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {
class BoxCollider;
class Collider;
}  // namespace platform

/// A trigger that switches another one on: the edge-climb trigger at the top of a climb only
/// listens once something has come near the foot of it.
class EdgeClimbTriggerActivate : public platform::Script<EdgeClimbTriggerActivate> {
public:
    static constexpr std::string_view kTypeName = "EdgeClimbTriggerActivate";

    platform::Handle<platform::BoxCollider> triggerToActivate;

    void OnTriggerEnter(platform::Collider& other) override;
};
