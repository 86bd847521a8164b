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

    void Awake() override { instance = this; }
};
