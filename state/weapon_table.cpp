/*
 * Builds the shops' lists of weapon table indices, one in table order and one placed by slot
 * number.
 */
#include "state/weapon_table.h"

namespace weapons {

std::vector<int> ShopEntries(Table table) {
    std::vector<int> entries;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].shop.listed) entries.push_back(static_cast<int>(i));
    return entries;
}

std::vector<int> StoreEntries(Table table) {
    std::vector<int> entries;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int slot = table[i].store.slot;
        if (slot < 0) continue;
        // Rows need not come in slot order, so the list grows as needed and new places hold -1. In
        // kWeapons the Knife (entry 1, slot 1) comes first and gives {-1, 1}; M1991 (entry 2, slot
        // 0) then makes it {2, 1}.
        if (static_cast<std::size_t>(slot) >= entries.size()) entries.resize(static_cast<std::size_t>(slot) + 1, -1);
        entries[static_cast<std::size_t>(slot)] = static_cast<int>(i);
    }
    return entries;
}

}  // namespace weapons
