#pragma once

#include <string_view>

#include "platform/script.h"

/// The career spawner and kill counter.
class GameControllerMap : public platform::Script<GameControllerMap> {
public:
    static constexpr std::string_view kTypeName = "GameControllerMap";

    /// The live controller of the loaded scene, set when its object is created.
    static inline platform::Handle<GameControllerMap> instance;

    /// Back to the values a fresh process starts with.
    static void ResetStatics() {
        instance.Reset();
    }

    /// Enemies killed in this career level.
    int kill_enemies = 0;

    void Awake() override { instance = this; }
};
