#pragma once

#include <string_view>

#include "platform/script.h"

/// Counts the objectives of a story mission and the kills of the survival arena.
class ObjectivesHandler : public platform::Script<ObjectivesHandler> {
public:
    static constexpr std::string_view kTypeName = "ObjectivesHandler";

    /// The live controller of the loaded scene, set when its object is created.
    static inline platform::Handle<ObjectivesHandler> instance;

    /// Back to the values a fresh process starts with.
    static void ResetStatics() {
        instance.Reset();
    }

    /// The displayed target of the story counter, and the events counted so far.
    int TotalEnemies2 = 0;
    int TotalEnemies3 = 0;

    void Awake() override { instance = this; }
};
