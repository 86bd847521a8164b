/*
 * Pairs each key with a mesh, a skin and a fitted size, and turns such entries into keyframe
 * renderers on game objects. The full table is put together from the enemy kinds, the weapon rows
 * and the fixed rows below, then searched from front to back, so the order in which the parts are
 * joined decides which of two equal keys is found. Dress copies one entry into a new renderer, and
 * DressSoldier calls it three times to build a body with a head and a gun attached. The default
 * table is built on first use and kept, while the tables built for other kinds or rows belong to
 * the caller.
 */
#include "content/art.h"

#include <array>
#include <string>
#include <vector>

#include "content/enemy_kinds.h"
#include "presentation/model_motion.h"

namespace content {
namespace {

using platform::ModelFit;

// Written out in full: the table is what the tests check against the archives. The enemy
// kinds' bodies and heads come from their rows (content/enemy_kinds.cpp), the weapons' from the
// weapon table's rows (state/weapon_table.h).
constexpr std::array<ArtEntry, 21> kTable{{
    // The missions' cars and the lobby's vehicle, by length.
    {"Car01", "models/objects/cars/jeep/jeep.md2", "models/objects/cars/jeep/jeep_mil.jpg", "", "",
     ModelFit::Length, 4.4f, -90.0f},
    {"Car02", "models/objects/cars/hummer/hummer.md2", "models/objects/cars/hummer/hummer.png", "", "",
     ModelFit::Length, 4.8f, -90.0f},
    {"Car03", "models/objects/cars/landy/landy.md2", "models/objects/cars/landy/landy.png", "", "",
     ModelFit::Length, 4.4f, -90.0f},
    {"Car04", "models/objects/cars/4x4/4x4.md2", "models/objects/cars/4x4/4x4.jpg", "", "", ModelFit::Length, 4.4f, -90.0f},
    {"Car05", "models/objects/trucks/truck2/truck.md2", "models/objects/trucks/truck2/truck.png", "", "",
     ModelFit::Length, 6.0f, -90.0f},
    {"Car06", "models/objects/cars/puma/puma.md2", "models/objects/cars/puma/puma.png", "", "",
     ModelFit::Length, 5.0f, -90.0f},
    {"Car07", "models/objects/trucks/truck/truck.md2", "models/objects/trucks/truck/truck.jpg", "", "",
     ModelFit::Length, 6.0f, -90.0f},
    {"ShowJeep", "models/objects/cars/jeep/jeep.md2", "models/objects/cars/jeep/jeep_mil.jpg", "", "",
     ModelFit::Length, 4.4f, -90.0f},
    // Blocks of the arenas by the first word of their name, stretched to the block.
    {"Crate", "models/objects/crate/crate.md2", "models/objects/crate/crate.png", "", "", ModelFit::Box, 1.0f},
    {"Container", "models/objects/construct/container/container.md2",
     "models/objects/construct/container/container.png", "", "", ModelFit::Box, 1.0f},
    {"Barrel", "models/objects/barrel_fuel/barrel_fuel.md2", "models/objects/barrel_fuel/fuel_can.png", "", "",
     ModelFit::Box, 1.0f},
    {"Generator", "models/objects/construct/generator/generator.md2",
     "models/objects/construct/generator/generator.png", "", "", ModelFit::Box, 1.0f},
    // The scenery past the fighting: tents and fences by length, drums and tanks by height.
    {"Tent", "models/objects/tent/tent.md2", "models/objects/tent/tent.png", "", "", ModelFit::Length, 4.5f},
    {"Fence", "models/objects/fence/fence.md2", "models/objects/fence/fence.png", "", "", ModelFit::Length, 4.0f},
    {"Drum", "models/objects/barrel/barrel.md2", "models/objects/barrel/barrel.jpg", "", "", ModelFit::Height, 1.0f},
    {"OilTank", "models/objects/oiltank/oiltank.md2", "models/objects/oiltank/oiltank.png", "", "",
     ModelFit::Height, 3.5f},
    // Trees and plants, by height.
    {"Palm", "models/objects/vegi/palm_v1/palm_v1.md2", "models/objects/vegi/palm_v1/palm_v1.png", "", "",
     ModelFit::Height, 7.0f},
    {"Fir", "models/objects/vegi/fir/fir.md2", "models/objects/vegi/fir/fir.png", "", "", ModelFit::Height, 8.0f},
    {"Tree", "models/objects/vegi/tree02/tree2_a.md2", "models/objects/vegi/tree02/tree2_a.png", "", "",
     ModelFit::Height, 7.0f},
    {"Bush", "models/objects/vegi/bush/bush01.md2", "models/objects/vegi/bush/bush.png", "", "", ModelFit::Height,
     1.2f},
    {"Cactus", "models/objects/vegi/cactus/cactus1.md2", "models/objects/vegi/cactus/cactus1.png", "", "",
     ModelFit::Height, 2.5f},
}};

// One passage broken into lines, with sentences running on from one line to the next, so the order
// matters. The array's size is part of its type: too many lines will not compile, but too few
// leave empty ones at the end.
constexpr std::array<std::string_view, 10> kCredits{{
    "Soldiers, weapons, vehicles, props and trees: UFO: Alien Invasion's art (Debian package ufoai-data),",
    "copyright 2002-2014 the UFO:AI Team and its artists, used unchanged and read from the package.",
    "GPL-2+ and GPL-2: Martin Gerhardy, Werner Hoehrer, Lukas Beyeler, Nate Wright, Willem Sitters, kOba,",
    "DarkRain, Tejay Penfold, Kostia Romanov, Daniel Holden, Ryan Span, David Townsend, Jake Gustafson,",
    "Michal Bilinski, Wojtek Ruszczewski, Julius Krischan Makowka, Christian Hoffmann, Pawel Michalkiewicz,",
    "Gerd Heisse, Manuel Gschrey, Olivier Alloschery, RaXaR, feanix, bayo, quazgar, Tinker and others.",
    "GPL-3+: MakeHuman, Nate Wright, Flying Steel (the soldiers' heads).",
    "CC-BY-SA-3.0: Joshua Combs, Werner Hoehrer, Ryan Span, Daniel Holden, Pavel Yakushevich, Marika Speck",
    "and others (plants). Public domain: DarkRain, Nobiax/yughues, qubodup, bayo (the barrel).",
    "Ground and wall textures: ufoai-textures, GPL-2+ and GPL-2, CC-BY-SA-3.0 (Nate Wright and others).",
}};

}  // namespace

std::span<const std::string_view> ArtCredits() { return kCredits; }

// The result has two entries for each kind, one for each weapon with a mesh, and the 21 fixed
// rows: 3 kinds and 5 weapons, one of them without a mesh, give 6 + 4 + 21 = 31. Entries hold
// string views, so the text behind `kinds` and `rows` must outlive the table.
std::vector<ArtEntry> ArtTable(std::span<const EnemyKind> kinds, weapons::Table rows) {
    std::vector<ArtEntry> table;
    // Bodies, heads and weapons go in ahead of the fixed rows, and FindArt stops at the first
    // match, so a weapon named "Crate" would hide the crate block's row. Nothing here checks for
    // repeated keys.
    for (const EnemyKind& kind : kinds) table.push_back(kind.body);
    for (const EnemyKind& kind : kinds) table.push_back(kind.head);
    for (const weapons::Weapon& weapon : rows)
        if (const std::optional<ArtEntry> entry = WeaponArt(weapon)) table.push_back(*entry);
    table.insert(table.end(), kTable.begin(), kTable.end());
    return table;
}

std::vector<ArtEntry> ArtTable(std::span<const EnemyKind> kinds) { return ArtTable(kinds, weapons::kWeapons); }

std::vector<ArtEntry> ArtTable(weapons::Table rows) { return ArtTable(EnemyKinds(), rows); }

// Built on the first call and not changed afterwards, so the span, and the pointers FindArt takes
// from it, stay valid while the program runs.
std::span<const ArtEntry> ArtTable() {
    static const std::vector<ArtEntry> table = ArtTable(EnemyKinds(), weapons::kWeapons);
    return table;
}

const ArtEntry* FindArt(std::string_view key) { return FindArt(key, ArtTable()); }

// Compares whole keys, case included, one entry after another. The pointer leads into the caller's
// table, so that table must be kept, unchanged, for as long as the entry is used.
const ArtEntry* FindArt(std::string_view key, std::span<const ArtEntry> table) {
    for (const ArtEntry& entry : table)
        if (entry.key == key) return &entry;
    return nullptr;
}

std::optional<ArtEntry> WeaponArt(const weapons::Weapon& weapon) {
    // An empty mesh path marks a row with nothing to draw, and ArtTable then leaves the weapon
    // out. In the entry below, yaw is not given and stays at 0.
    if (weapon.art.mesh.empty()) return std::nullopt;
    // Fitted to the first-person length.
    return ArtEntry{weapon.name, weapon.art.mesh, weapon.art.skin, "", "", ModelFit::Length, weapon.art.length};
}

platform::KeyframeRenderer* Dress(platform::GameObject* object, std::string_view key,
                                  platform::GameObject* standIns) {
    // This searches the default table only. To draw from a table built with other kinds or rows,
    // look the entry up there and pass it to the overload below.
    const ArtEntry* entry = FindArt(key);
    return entry ? Dress(object, *entry, standIns) : nullptr;
}

platform::KeyframeRenderer* Dress(platform::GameObject* object, const ArtEntry& entry,
                                  platform::GameObject* standIns) {
    // A null object is the one case in which this overload returns null, and callers rely on that
    // to skip further setup.
    if (!object) return nullptr;
    auto* look = object->AddComponent<platform::KeyframeRenderer>();
    look->art = entry.key;
    look->mesh = entry.mesh;
    look->skin = entry.skin;
    look->animations = entry.animations;
    look->tags = entry.tags;
    look->fit = entry.fit;
    // The entry's one size goes into both fields, so a row needs no second number whatever its
    // fit. DressSoldier later replaces the fit and the scale for the gun.
    look->fitSize = entry.size;
    look->scale = entry.size;
    // The jeep's yaw of -90 becomes a quarter turn about the vertical, while a row that gives no
    // yaw gets no turn.
    look->rotation = platform::Quat::Euler(0.0f, entry.yaw, 0.0f);
    if (standIns) look->AddStandIns(*standIns);
    return look;
}

void DressSoldier(platform::GameObject* soldier, platform::GameObject* hips, const EnemyKind& kind) {
    platform::GameObject* art = platform::GameObject::Create("Art", soldier);
    platform::KeyframeRenderer* body = Dress(art, kind.body, hips);
    // The head, the gun and the motion all refer to the body's renderer, so without one there is
    // nothing to attach or move. By then the "Art" object has already been asked for.
    if (!body) return;
    if (platform::KeyframeRenderer* head = Dress(platform::GameObject::Create("ArtHead", art), kind.head)) {
        head->attachTo = body;
        head->tag = "tag_head";
    }
    // The kind's gun in the right hand, at the body's scale (the package's meshes share one
    // unit).
    if (platform::KeyframeRenderer* weapon = Dress(platform::GameObject::Create("ArtWeapon", art), kind.gun)) {
        // These settings must follow Dress, which has just written the entry's own fit, scale and
        // turn. Fitting the gun by its entry would size it apart from the body.
        weapon->fit = platform::ModelFit::Scale;
        weapon->scale = 1.0f;
        weapon->rotation = platform::Quat::Identity();
        weapon->attachTo = body;
        weapon->tag = "tag_rweapon";
    }
    // Only the body is handed over, since the head and the gun are tied to it through attachTo.
    // `soldier` is used here without a check, so it must not be null.
    soldier->AddComponent<ModelMotion>()->body = body;
}

}  // namespace content
