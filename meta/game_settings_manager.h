#pragma once

#include <string_view>

#include "platform/script.h"

/// Graphics quality, overall volume and the level-props switch.
class GameSettingsManager : public platform::Script<GameSettingsManager> {
public:
    static constexpr std::string_view kTypeName = "GameSettingsManager";

    /// The live controller of the loaded scene, set when its object is created.
    static inline platform::Handle<GameSettingsManager> instance;

    /// Back to the values a fresh process starts with.
    static void ResetStatics() {
        instance.Reset();
    }

    void Awake() override { instance = this; }
};
