#pragma once

#include <string_view>

#include "platform/script.h"

/// The older in-game panel manager.
class UIManager : public platform::Script<UIManager> {
public:
    static constexpr std::string_view kTypeName = "UIManager";

    /// The live controller of the loaded scene, set when its object is created.
    static inline platform::Handle<UIManager> instance;

    /// Back to the values a fresh process starts with.
    static void ResetStatics() {
        instance.Reset();
    }

    void Awake() override { instance = this; }
};
