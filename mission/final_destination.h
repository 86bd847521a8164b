#pragma once

#include <string_view>

#include "platform/core/script.h"

namespace platform {
class Collider;
}

/// The end of a leg of the route: reaching it reveals the next path.
class FinalDestination : public platform::Script<FinalDestination> {
public:
    static constexpr std::string_view kTypeName = "FinalDestination";

    platform::Handle<platform::GameObject> NextPath;

    void Start() override { platform::SetActive(NextPath, false); }
    void OnTriggerEnter(platform::Collider& other) override;
};
