#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/view/keyframe_renderer.h"
#include "state/weapon_table.h"

/// The art table: which mesh of the art package each visible kind of the game is drawn with.
/// A kind missing here keeps its shapes; an entry the package lacks falls back to them at draw
/// time (see KeyframeRenderer), so nothing here is needed to play or to test headless.
namespace content {

struct ArtEntry {
    std::string_view key;
    std::string_view mesh;
    std::string_view skin;
    /// The animation list and the tags, for what has them ("" otherwise).
    std::string_view animations = {};
    std::string_view tags = {};
    platform::ModelFit fit = platform::ModelFit::Height;
    float size = 1.0f;
    /// Degrees about the vertical to face the game's forward (the cars lie across their files).
    float yaw = 0.0f;
};

/// Every entry, by key: soldier bodies ("Rifleman"...), their heads ("Rifleman Head"...), the
/// weapons of the weapon table by name ("M1991", "Sniper"...), vehicles ("Car01"...), props by
/// the first word of a block's name ("Crate", "Container"...), trees ("Palm", "Fir"...).
std::span<const ArtEntry> ArtTable();
/// The same entries with the weapons of `rows` in place of the weapon table's.
std::vector<ArtEntry> ArtTable(weapons::Table rows);
const ArtEntry* FindArt(std::string_view key);
const ArtEntry* FindArt(std::string_view key, std::span<const ArtEntry> table);

/// The entry of the first-person weapon `weapon`, keyed by its name; none for a row without a
/// mesh (the empty hands).
std::optional<ArtEntry> WeaponArt(const weapons::Weapon& weapon);

/// Draws `object` as the entry `key` (nothing when there is none), with every shape on and
/// under `standIns` as what stands in for it; returns the renderer added.
platform::KeyframeRenderer* Dress(platform::GameObject* object, std::string_view key,
                                  platform::GameObject* standIns = nullptr);
/// Draws `object` as `entry`, the same way.
platform::KeyframeRenderer* DressAs(platform::GameObject* object, const ArtEntry& entry,
                                    platform::GameObject* standIns = nullptr);

/// Who made the art and under which licences, line by line, as the package's copyright file
/// (/usr/share/doc/ufoai-data/copyright) gives them for the files of the table above.
std::span<const std::string_view> ArtCredits();

/// A soldier's body, head and weapon in hand over the figure under `hips` (its shapes stand
/// in), animated by the soldier's animator. `kind` is a body key ("Rifleman", "Scout",
/// "Heavy", "Bomber").
void DressSoldier(platform::GameObject* soldier, platform::GameObject* hips, std::string_view kind);

}  // namespace content
