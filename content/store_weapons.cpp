#include "content/store_weapons.h"

#include <cstddef>

#include "frontend/gun_selection.h"
#include "platform/core/engine.h"
#include "platform/store/prefs_store.h"
#include "state/saved_keys.h"

namespace content {

int CarriedStoreEntry() {
    // Never played from the store: nothing was brought from it, not even the free weapon.
    if (!platform::Prefs().HasKey(keys::Gun)) return -1;
    const int weapon = platform::Prefs().GetInt(keys::Gun, 0);
    if (weapon < 0 || weapon >= static_cast<int>(kStoreWeapons.size())) return -1;
    if (platform::Prefs().GetInt(GunSelection::KeyOf(weapon), 0) != 1) return -1;
    return kStoreWeapons[static_cast<std::size_t>(weapon)].orderEntry;
}

}  // namespace content
