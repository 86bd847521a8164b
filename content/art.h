#pragma once

#include <span>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/view/keyframe_renderer.h"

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
/// weapons by their view-model name ("M1991", "Sniper"...), vehicles ("Car01"...), props by
/// the first word of a block's name ("Crate", "Container"...), trees ("Palm", "Fir"...).
std::span<const ArtEntry> ArtTable();
const ArtEntry* FindArt(std::string_view key);

/// Draws `object` as the entry `key` (nothing when there is none), with every shape on and
/// under `standIns` as what stands in for it; returns the renderer added.
platform::KeyframeRenderer* Dress(platform::GameObject* object, std::string_view key,
                                  platform::GameObject* standIns = nullptr);

/// Who made the art and under which licences, line by line, as the package's copyright file
/// (/usr/share/doc/ufoai-data/copyright) gives them for the files of the table above.
std::span<const std::string_view> ArtCredits();

/// A soldier's body, head and weapon in hand over the figure under `hips` (its shapes stand
/// in), animated by the soldier's animator. `kind` is a body key ("Rifleman", "Scout",
/// "Heavy", "Bomber").
void DressSoldier(platform::GameObject* soldier, platform::GameObject* hips, std::string_view kind);

}  // namespace content
