#pragma once

#include <string_view>

#include "state/weapon_table.h"

namespace content {

/// The line on the lobby's ten-weapon store saying what its weapons are for.
inline constexpr std::string_view kStoreWeaponNote =
    "Carried into every level beside your shop gun: switch to it with the weapon button";

/// The weapon-order entry a level hands out beside the weapon shop's gun: the entry of the
/// store weapon last played ("Gun" holds its store slot), while it is owned. -1 when "Gun" was
/// never stored, names no store weapon of `table` or one not owned, so that an old or edited
/// save never carries a gun that was not paid for.
int CarriedStoreEntry(weapons::Table table = weapons::kWeapons);

}  // namespace content
