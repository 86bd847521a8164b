#pragma once

#include <string_view>

#include "platform/script.h"

/// The weapon shop.
class GunSelectionScript1 : public platform::Script<GunSelectionScript1> {
public:
    static constexpr std::string_view kTypeName = "GunSelectionScript1";

    /// The shop's working copy of the coin count after a purchase, written back to "TotalEarning".
    static inline int TotalEarningM = 1000;

    /// Back to the values a fresh process starts with.
    static void ResetStatics() {
        TotalEarningM = 1000;
    }
};
