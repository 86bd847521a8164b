#pragma once

#include <string_view>

#include "platform/script.h"

/// The second weapon store's weapon entry.
class GunSelectionScript : public platform::Script<GunSelectionScript> {
public:
    static constexpr std::string_view kTypeName = "GunSelectionScript";

    /// The store's working copy of the coin count after a purchase.
    static inline int TotalEarningM = 1000;

    /// Back to the values a fresh process starts with.
    static void ResetStatics() {
        TotalEarningM = 1000;
    }
};
