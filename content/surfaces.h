#pragma once

#include <span>
#include <string_view>

#include "platform/view/surface.h"

/// The world's pictures: which tiling picture of the texture package each kind of surface wears
/// in each place. Nothing here is needed to play: without the package the world keeps its colours.
namespace content {

struct SurfaceRow {
    std::string_view scene;
    platform::Surface kind;
    std::string_view picture;
    /// "" for a picture without one.
    std::string_view normalMap;
    float tileMetres;
    /// How far the picture takes the colour the content painted (see SurfaceTexture::tint).
    float tint;
};

/// Every row, by scene: the desert outpost on sand and dirt, the green places on grass and mud,
/// the city, the harbour and the lobby's base on concrete and metal.
std::span<const SurfaceRow> SurfaceRows();

/// Sets the engine's surface table to the scene's rows (and nothing else: a scene without rows
/// is drawn in plain colours).
void PaveTheScene(std::string_view scene);

}  // namespace content
