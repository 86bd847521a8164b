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

struct EnemyKind;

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

/// Every entry, by key: the bodies and heads of the enemy kinds (content/enemy_kinds.h), the
/// weapons of the weapon table by name ("M1991", "Sniper"...), vehicles ("Car01"...), props by
/// the look a block is given ("Crate", "Container"...), trees ("Palm", "Fir"...).
std::span<const ArtEntry> ArtTable();
/// The same table with the bodies and heads of `kinds` in place of the shipped kinds', and the
/// weapons of `rows` in place of the weapon table's.
std::vector<ArtEntry> ArtTable(std::span<const EnemyKind> kinds, weapons::Table rows);
/// The same with only the enemy kinds changed.
std::vector<ArtEntry> ArtTable(std::span<const EnemyKind> kinds);
/// The same with only the weapons changed.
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
platform::KeyframeRenderer* Dress(platform::GameObject* object, const ArtEntry& entry,
                                  platform::GameObject* standIns = nullptr);

/// Who made the art and under which licences, line by line, as the package's copyright file
/// (/usr/share/doc/ufoai-data/copyright) gives them for the files of the table above; the last
/// line for the world's textures (/usr/share/doc/ufoai-textures/copyright, content/surfaces.cpp).
std::span<const std::string_view> ArtCredits();

/// A soldier's body, head and weapon in hand, as its kind's row gives them, over the figure
/// under `hips` (its shapes stand in), animated by the soldier's animator.
void DressSoldier(platform::GameObject* soldier, platform::GameObject* hips, const EnemyKind& kind);

}  // namespace content
