#pragma once

#include <string_view>

#include "platform/script.h"

/// The second weapon store.
class GunSelection : public platform::Script<GunSelection> {
public:
    static constexpr std::string_view kTypeName = "GunSelection";

    /// The weapon shown in the store; survives scene loads.
    static inline int activeObjectIdx = 0;

    /// Back to the values a fresh process starts with.
    static void ResetStatics() {
        activeObjectIdx = 0;
    }
};
