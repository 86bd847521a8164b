#include "content/art.h"

#include <array>
#include <string>
#include <vector>

#include "presentation/model_motion.h"

namespace content {
namespace {

using platform::ModelFit;

// Written out in full: the table is what the tests check against the archives. The weapons'
// entries come from the weapon table's rows.
constexpr std::array<ArtEntry, 25> kTable{{
    // Soldier bodies by kind, with their clips and the points their heads and weapons hang at.
    {"Rifleman", "models/soldiers/male/body.md2", "models/soldiers/male/body.png", "models/soldiers/male/body.anm",
     "models/soldiers/male/body.tag", ModelFit::Height, 1.85f},
    {"Scout", "models/soldiers/malelight/body.md2", "models/soldiers/malelight/body.png",
     "models/soldiers/malelight/body.anm", "models/soldiers/malelight/body.tag", ModelFit::Height, 1.8f},
    {"Heavy", "models/soldiers/malepower/body.md2", "models/soldiers/malepower/body.png",
     "models/soldiers/malepower/body.anm", "models/soldiers/malepower/body.tag", ModelFit::Height, 1.95f},
    {"Bomber", "models/soldiers/malemedium/body.md2", "models/soldiers/malemedium/body.png",
     "models/soldiers/malemedium/body.anm", "models/soldiers/malemedium/body.tag", ModelFit::Height, 1.8f},
    {"Rifleman Head", "models/soldiers/male/head02.md2", "models/soldiers/male/head02a.png", "", "",
     ModelFit::Scale, 1.0f},
    {"Scout Head", "models/soldiers/malelight/head05.md2", "models/soldiers/malelight/head05a.png", "", "",
     ModelFit::Scale, 1.0f},
    {"Heavy Head", "models/soldiers/malepower/head01.md2", "models/soldiers/malepower/head01a.png", "", "",
     ModelFit::Scale, 1.0f},
    {"Bomber Head", "models/soldiers/malemedium/head01.md2", "models/soldiers/malemedium/helmet.png", "", "",
     ModelFit::Scale, 1.0f},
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

constexpr std::array<std::string_view, 9> kCredits{{
    "Soldiers, weapons, vehicles, props and trees: UFO: Alien Invasion's art (Debian package ufoai-data),",
    "copyright 2002-2014 the UFO:AI Team and its artists, used unchanged and read from the package.",
    "GPL-2+ and GPL-2: Martin Gerhardy, Werner Hoehrer, Lukas Beyeler, Nate Wright, Willem Sitters, kOba,",
    "DarkRain, Tejay Penfold, Kostia Romanov, Daniel Holden, Ryan Span, David Townsend, Jake Gustafson,",
    "Michal Bilinski, Wojtek Ruszczewski, Julius Krischan Makowka, Christian Hoffmann, Pawel Michalkiewicz,",
    "Gerd Heisse, Manuel Gschrey, Olivier Alloschery, RaXaR, feanix, bayo, quazgar, Tinker and others.",
    "GPL-3+: MakeHuman, Nate Wright, Flying Steel (the soldiers' heads).",
    "CC-BY-SA-3.0: Joshua Combs, Werner Hoehrer, Ryan Span, Daniel Holden, Pavel Yakushevich, Marika Speck",
    "and others (plants). Public domain: DarkRain, Nobiax/yughues, qubodup, bayo (the barrel).",
}};

}  // namespace

std::span<const std::string_view> ArtCredits() { return kCredits; }

std::span<const ArtEntry> ArtTable() {
    static const std::vector<ArtEntry> table = ArtTable(weapons::kWeapons);
    return table;
}

std::vector<ArtEntry> ArtTable(weapons::Table rows) {
    std::vector<ArtEntry> table(kTable.begin(), kTable.end());
    for (const weapons::Weapon& weapon : rows)
        if (const std::optional<ArtEntry> entry = WeaponArt(weapon)) table.push_back(*entry);
    return table;
}

const ArtEntry* FindArt(std::string_view key) { return FindArt(key, ArtTable()); }

const ArtEntry* FindArt(std::string_view key, std::span<const ArtEntry> table) {
    for (const ArtEntry& entry : table)
        if (entry.key == key) return &entry;
    return nullptr;
}

std::optional<ArtEntry> WeaponArt(const weapons::Weapon& weapon) {
    if (weapon.art.mesh.empty()) return std::nullopt;
    // Fitted to the first-person length.
    return ArtEntry{weapon.name, weapon.art.mesh, weapon.art.skin, "", "", ModelFit::Length, weapon.art.length};
}

platform::KeyframeRenderer* Dress(platform::GameObject* object, std::string_view key,
                                  platform::GameObject* standIns) {
    const ArtEntry* entry = FindArt(key);
    if (!entry) return nullptr;
    return DressAs(object, *entry, standIns);
}

platform::KeyframeRenderer* DressAs(platform::GameObject* object, const ArtEntry& entry,
                                    platform::GameObject* standIns) {
    if (!object) return nullptr;
    auto* look = object->AddComponent<platform::KeyframeRenderer>();
    look->mesh = entry.mesh;
    look->skin = entry.skin;
    look->animations = entry.animations;
    look->tags = entry.tags;
    look->fit = entry.fit;
    look->fitSize = entry.size;
    look->scale = entry.size;
    look->rotation = platform::Quat::Euler(0.0f, entry.yaw, 0.0f);
    if (standIns) look->AddStandIns(*standIns);
    return look;
}

void DressSoldier(platform::GameObject* soldier, platform::GameObject* hips, std::string_view kind) {
    platform::GameObject* art = platform::GameObject::Create("Art", soldier);
    platform::KeyframeRenderer* body = Dress(art, kind, hips);
    if (!body) return;
    if (platform::KeyframeRenderer* head =
            Dress(platform::GameObject::Create("ArtHead", art), std::string(kind) + " Head")) {
        head->attachTo = body;
        head->tag = "tag_head";
    }
    // Each kind with its own gun in the right hand, at the body's scale (the package's meshes
    // share one unit).
    const std::string_view gun = kind == "Scout" ? "MP5" : kind == "Heavy" ? "MachineGun" : kind == "Bomber" ? "M1991" : "AK47";
    if (platform::KeyframeRenderer* weapon = Dress(platform::GameObject::Create("ArtWeapon", art), gun)) {
        weapon->fit = platform::ModelFit::Scale;
        weapon->scale = 1.0f;
        weapon->rotation = platform::Quat::Identity();
        weapon->attachTo = body;
        weapon->tag = "tag_rweapon";
    }
    soldier->AddComponent<ModelMotion>()->body = body;
}

}  // namespace content
