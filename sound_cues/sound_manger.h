#pragma once

#include <string_view>

#include "platform/physics/collider.h"
#include "platform/core/script.h"

/// A trigger zone that plays the audio source on its own object while the player is inside it.
class SoundManger : public platform::Script<SoundManger> {
public:
    static constexpr std::string_view kTypeName = "SoundManger";

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
};
