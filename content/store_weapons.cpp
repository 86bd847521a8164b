#include "content/store_weapons.h"

#include <cstddef>
#include <vector>

#include "frontend/gun_selection.h"
#include "platform/core/engine.h"
#include "platform/store/prefs_store.h"
#include "state/saved_keys.h"

namespace content {

int CarriedStoreEntry(weapons::Table table) {
    // Never played from the store: nothing was brought from it, not even the free weapon.
    if (!platform::Prefs().HasKey(keys::Gun)) return -1;
    const int slot = platform::Prefs().GetInt(keys::Gun, 0);
    const std::vector<int> entries = weapons::StoreEntries(table);
    if (slot < 0 || slot >= static_cast<int>(entries.size())) return -1;
    if (platform::Prefs().GetInt(GunSelection::KeyOf(slot), 0) != 1) return -1;
    return entries[static_cast<std::size_t>(slot)];
}

}  // namespace content
