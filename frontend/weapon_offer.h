#pragma once

#include <cstddef>
#include <span>

#include "platform/ui/ui.h"
#include "state/weapon_table.h"

/// One weapon of a shop screen: its row of the weapon table (key, price, names) and the
/// screen's objects that show it. The scene fills one per shop index.
struct WeaponOffer {
    weapons::Weapon weapon;
    /// The weapon's picture, out only while the weapon is on show.
    platform::Handle<platform::Image> image;
    /// Its own price label, on a screen with one per weapon (the in-game shop); else null.
    platform::Handle<platform::Text> price;

    /// Every player's weapon: no key, never for sale.
    bool Free() const { return weapon.shop.key.empty(); }
};

/// The offer of shop index `index`, or null past the offers (a scene with more models than
/// weapons).
inline const WeaponOffer* OfferAt(std::span<const WeaponOffer> offers, int index) {
    if (index < 0 || index >= static_cast<int>(offers.size())) return nullptr;
    return &offers[static_cast<std::size_t>(index)];
}
