#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

/// The weapon table: every weapon of the player, one row each, in the order the player's
/// weapons follow (the weapon switch's order). The in-game shop and the lobby's store list the
/// rows with a shop offer in table order, the ten-weapon store the rows with a store slot by
/// slot; the player's rig, the first-person art and the sounds read the same row. A weapon is
/// added by adding its row; the lookups take the table, so a test can hand them a longer one.
/// Every text of a row is a literal: rows are copied freely and their views never dangle.
namespace weapons {

/// How the player uses a weapon.
enum class Handling {
    Hands,   ///< the empty hands: nothing to fire, never counted as a weapon
    Melee,   ///< swung at arm's reach
    Gun,     ///< fires from a magazine
    Thrown,  ///< thrown from a stock (the grenades); carried by every player
};

/// What a weapon does in a level.
struct Behaviour {
    Handling handling = Handling::Gun;
    float damage = 0.0f;
    float fireRate = 0.0f;
    bool automatic = false;
    int bulletsPerClip = 0;
    /// The reserve at the start (for a thrown weapon, how many).
    int ammo = 0;
    float reloadTime = 0.0f;
    float range = 0.0f;
    /// 0: the weapon has no sights to raise.
    float zoomFov = 0.0f;
    /// Held in both hands: the first-person model puts the left hand under the fore end.
    bool twoHanded = false;
};

/// A weapon for sale in the in-game shop and the lobby's store, which sell the same weapons
/// at the same prices under the same ownership flags.
struct ShopOffer {
    /// Whether the shops list the weapon at all.
    bool listed = false;
    /// The ownership flag (1 owned); empty for the weapon every player owns, never for sale.
    std::string_view key = {};
    int price = 0;
    /// The shops' picture object of the weapon.
    std::string_view image = {};
    /// The in-game shop's price label object.
    std::string_view priceLabel = {};
    /// What the purchase line of the log calls the price ("TotalEarning >= priceofAk47").
    std::string_view priceName = {};
};

/// A weapon of the lobby's ten-weapon store, owned under "Gun" + (slot + 1).
struct StoreSlot {
    /// -1: not in that store.
    int slot = -1;
    int price = 0;
};

/// The art package's mesh for the first-person weapon; an empty mesh keeps the shapes.
struct Art {
    std::string_view mesh = {};
    std::string_view skin = {};
    /// The first-person length in metres the mesh is fitted to.
    float length = 0.0f;
};

/// One clip the weapon plays and the recorded sounds it picks from (paths in the sound
/// archive, below its "sound/" folder). An empty clip: the weapon plays none.
struct Clip {
    std::string_view name = {};
    std::array<std::string_view, 2> files = {};
    float gain = 1.0f;
    /// Seconds the clip lasts.
    float seconds = 0.0f;
};

/// One weapon.
struct Weapon {
    /// The weapon's object under the player's weapons, its first-person model and its art.
    std::string_view name;
    /// What the ten-weapon store's details call it.
    std::string_view title = {};
    Behaviour behaviour = {};
    ShopOffer shop = {};
    StoreSlot store = {};
    Art art = {};
    /// A shot, a swing or a throw.
    Clip fire = {};
    /// A gun's reload; it lasts as long as the reload does, whatever its seconds say.
    Clip reload = {};
};

using Table = std::span<const Weapon>;

// Written out in full so that one row says everything about its weapon.
inline constexpr std::array<Weapon, 12> kWeapons = {{
    {.name = "Unarmed", .behaviour = {.handling = Handling::Hands, .fireRate = 0.5f}},
    {.name = "Knife",
     .title = "Knife",
     .behaviour = {.handling = Handling::Melee, .damage = 50.0f, .fireRate = 0.6f, .range = 1.8f},
     .store = {.slot = 1, .price = 500},
     .art = {"models/weapons/knife/knife.md2", "models/weapons/knife/knife.jpg", 0.3f},
     .fire = {"KnifeSwing", {"weapons/melee-swoosh.ogg"}, 1.0f, 0.6f}},
    // Every player's: no key, no price, first in both stores.
    {.name = "M1991",
     .title = "M1991",
     .behaviour = {Handling::Gun, 20.0f, 0.25f, true, 12, 60, 1.2f, 100.0f, 50.0f, false},
     .shop = {.listed = true, .image = "M1991_img"},
     .store = {.slot = 0, .price = 0},
     .art = {"models/weapons/pistol/pistol.md2", "models/weapons/pistol/pistol.jpg", 0.24f},
     .fire = {"M1991Fire", {"weapons/bullet-pistol.ogg", "weapons/bullet-pistol2.ogg"}, 1.0f, 0.8f},
     .reload = {"M1991Reload", {"weapons/reload-pistol.ogg"}}},
    {.name = "MachineGun",
     .title = "Machine Gun",
     .behaviour = {Handling::Gun, 18.0f, 0.08f, true, 60, 240, 2.5f, 150.0f, 45.0f, true},
     .shop = {true, "machinegun", 1099, "Machinegun_img", "PriceOfMachingun", "priceofmachinegun"},
     .store = {.slot = 2, .price = 800},
     .art = {"models/weapons/machinegun/machinegun.md2", "models/weapons/machinegun/machinegun.jpg", 0.95f},
     .fire = {"MachineGunFire", {"weapons/bullet-rifle-1x.ogg"}, 0.8f, 0.8f},
     .reload = {"MachineGunReload", {"weapons/reload-rifle.ogg"}}},
    {.name = "AK47",
     .title = "AK47",
     .behaviour = {Handling::Gun, 25.0f, 0.1f, true, 30, 150, 1.8f, 200.0f, 40.0f, true},
     .shop = {true, "ak47", 1200, "Ak47_img", "PriceOfAk47", "priceofAk47"},
     .store = {.slot = 3, .price = 1000},
     .art = {"models/weapons/assault/assault.md2", "models/weapons/assault/assault.jpg", 0.8f},
     .fire = {"AK47Fire", {"weapons/bullet-rifle.ogg"}, 0.85f, 0.8f},
     .reload = {"AK47Reload", {"weapons/reload-rifle.ogg"}}},
    // The gun the story missions hand out.
    {.name = "Sniper",
     .title = "Sniper",
     .behaviour = {Handling::Gun, 100.0f, 1.2f, false, 5, 25, 2.5f, 400.0f, 15.0f, true},
     .shop = {true, "SNIPER", 1500, "Sniper_img", "PriceOfSniper", "priceofSniper"},
     .store = {.slot = 4, .price = 1200},
     .art = {"models/weapons/sniper/sniper.md2", "models/weapons/sniper/sniper.jpg", 0.9f},
     // Long enough for the recorded report to ring out.
     .fire = {"SniperFire", {"weapons/bullet-sniper.ogg"}, 1.0f, 1.6f},
     .reload = {"SniperReload", {"weapons/reload-sniper.ogg"}}},
    {.name = "ShotGun",
     .title = "Shotgun",
     .behaviour = {Handling::Gun, 60.0f, 0.9f, false, 6, 36, 2.2f, 40.0f, 50.0f, true},
     .shop = {true, "SHOTGUN", 1800, "ShotGun_img", "PriceOfShotGun", "priceofShotGun"},
     .store = {.slot = 5, .price = 1500},
     .art = {"models/weapons/shotgun/shotgun.md2", "models/weapons/shotgun/shotgun.jpg", 0.85f},
     .fire = {"ShotGunFire", {"weapons/bullet-shotgun.ogg", "weapons/bullet-shotgunmini.ogg"}, 1.0f, 0.8f},
     .reload = {"ShotGunReload", {"weapons/reload-shotgun.ogg"}}},
    {.name = "MP5",
     .title = "MP5",
     .behaviour = {Handling::Gun, 22.0f, 0.07f, true, 30, 180, 1.6f, 120.0f, 45.0f, true},
     .shop = {true, "MP5", 2100, "MP5_img", "PriceOfMP5", "priceofMP5"},
     .store = {.slot = 6, .price = 1800},
     .art = {"models/weapons/smg/smg.md2", "models/weapons/smg/smg.jpg", 0.5f},
     .fire = {"MP5Fire", {"weapons/bullet-smg-1x.ogg"}, 0.8f, 0.8f},
     .reload = {"MP5Reload", {"weapons/reload-smg.ogg"}}},
    {.name = "SMG",
     .title = "SMG",
     .behaviour = {Handling::Gun, 20.0f, 0.07f, true, 32, 160, 1.6f, 100.0f, 45.0f, true},
     .shop = {true, "SMG", 1900, "SMG_img", "PriceOfSMG", "priceofSmg"},
     .store = {.slot = 7, .price = 2000},
     .art = {"models/weapons/pistol2/pistol2.md2", "models/weapons/pistol2/pistol2.jpg", 0.32f},
     .fire = {"SMGFire", {"weapons/bullet-smg.ogg"}, 0.8f, 0.8f},
     .reload = {"SMGReload", {"weapons/reload-smg.ogg"}}},
    {.name = "SCRifle",
     .title = "SC Rifle",
     .behaviour = {Handling::Gun, 35.0f, 0.15f, true, 20, 120, 2.0f, 250.0f, 30.0f, true},
     .shop = {true, "SCRIFLE", 1099, "SCRifle_img", "PriceOfSCRifle", "priceofScRifle"},
     .store = {.slot = 8, .price = 2500},
     .art = {"models/weapons/xaw95/xaw95.md2", "models/weapons/xaw95/xaw95.jpg", 0.8f},
     .fire = {"SCRifleFire", {"weapons/bullet-gauss.ogg"}, 0.85f, 0.8f},
     .reload = {"SCRifleReload", {"weapons/reload-rifle.ogg"}}},
    {.name = "HMG",
     .title = "HMG",
     .behaviour = {Handling::Gun, 30.0f, 0.06f, true, 100, 300, 3.0f, 200.0f, 45.0f, true},
     .shop = {true, "HMG", 2500, "HMG_img", "PriceOfHMG", "priceofHmg"},
     .store = {.slot = 9, .price = 3000},
     .art = {"models/weapons/chaingun/chaingun.md2", "models/weapons/chaingun/chaingun.jpg", 1.0f},
     .fire = {"HMGFire", {"weapons/bullet-heavybolter.ogg"}, 0.8f, 0.8f},
     .reload = {"HMGReload", {"weapons/reload-nail.ogg"}}},
    {.name = "Grenades",
     .behaviour = {.handling = Handling::Thrown, .fireRate = 1.0f, .ammo = 2},
     .art = {"models/weapons/fraggren/fraggren.md2", "models/weapons/fraggren/fraggren.jpg", 0.12f},
     .fire = {"GrenadePin", {"weapons/grenade-pin.ogg"}, 1.0f, 0.7f}},
}};

/// Whether `table` holds together: names unique, each store slot and each ownership flag taken
/// once, the store slots running from 0 without a gap, every shop offer with its picture and a
/// flag-owned one with its price label and price name, and exactly one thrown weapon (the
/// grenade button throws it).
constexpr bool WellFormed(Table table) {
    int thrown = 0;
    int slots = 0;
    int lastSlot = -1;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Weapon& weapon = table[i];
        if (weapon.name.empty()) return false;
        thrown += weapon.behaviour.handling == Handling::Thrown ? 1 : 0;
        if (weapon.store.slot >= 0) {
            ++slots;
            lastSlot = weapon.store.slot > lastSlot ? weapon.store.slot : lastSlot;
        }
        if (weapon.shop.listed && weapon.shop.image.empty()) return false;
        if (weapon.shop.listed && !weapon.shop.key.empty() &&
            (weapon.shop.priceLabel.empty() || weapon.shop.priceName.empty()))
            return false;
        for (std::size_t j = 0; j < i; ++j) {
            const Weapon& earlier = table[j];
            if (earlier.name == weapon.name) return false;
            if (weapon.store.slot >= 0 && earlier.store.slot == weapon.store.slot) return false;
            if (!weapon.shop.key.empty() && earlier.shop.key == weapon.shop.key) return false;
        }
    }
    return thrown == 1 && lastSlot + 1 == slots;
}
static_assert(WellFormed(kWeapons), "a weapon clashes with another or lacks what its offer shows");

/// The table's entry (its place in the weapon order) of the weapon `name`, if any.
constexpr std::optional<int> EntryOf(std::string_view name, Table table = kWeapons) {
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

/// The weapon-order entries of the shops' weapons, in shop order: shop index i is entry
/// ShopEntries(table)[i].
std::vector<int> ShopEntries(Table table = kWeapons);

/// The weapon-order entries of the ten-weapon store's weapons by slot; a slot no row fills
/// holds -1.
std::vector<int> StoreEntries(Table table = kWeapons);

/// How many weapons the shops sell under an ownership flag.
constexpr std::size_t KeyedOffers(Table table) {
    std::size_t count = 0;
    for (const Weapon& weapon : table) count += weapon.shop.listed && !weapon.shop.key.empty() ? 1 : 0;
    return count;
}

/// The ownership flags of the shops' weapons in shop order, the free weapon left out.
template <std::size_t N>
constexpr std::array<std::string_view, N> OfferKeys(Table table) {
    std::array<std::string_view, N> keys{};
    std::size_t next = 0;
    for (const Weapon& weapon : table)
        if (weapon.shop.listed && !weapon.shop.key.empty() && next < N) keys[next++] = weapon.shop.key;
    return keys;
}

}  // namespace weapons
