#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/base/math.h"
#include "platform/core/engine.h"

namespace platform {

/// What a piece of the world is made of, as far as its picture goes: a renderer says which kind
/// it is, and the scene's surface table says which picture each kind wears there. `None` keeps
/// the renderer's plain colour.
enum class Surface { None, Ground, Road, Wall, Tower, Crate, Zone };
inline constexpr std::size_t kSurfaceKinds = 7;

/// A tiling picture of the texture package and its normal map, by their paths in the archive
/// ("textures/tex_nature/dirt001.png"); an empty `picture` draws the plain colour.
struct SurfaceTexture {
    std::string picture;
    /// "" when the picture has none: the surface is lit as flat.
    std::string normalMap;
    /// Metres of the world one repeat of the picture covers, along both of its sides.
    float tileMetres = 4.0f;
    /// How far the picture is pulled to the renderer's colour: at 0 it shows its own colours, at
    /// 1 it averages to the colour (the scene's palette, with the picture's grain).
    float tint = 1.0f;
};

/// The pictures of the scene now loaded, by surface kind; set by the content as it builds a
/// scene, read by the window as it draws. Headless it is only values.
class SurfaceTable : public EngineService {
public:
    explicit SurfaceTable(Engine&) {}

    void Set(Surface kind, SurfaceTexture texture) { textures_[Index(kind)] = std::move(texture); }
    /// Every kind back to its plain colour.
    void Clear() { textures_ = {}; }
    /// Null for `None` and for a kind the scene gives no picture.
    const SurfaceTexture* Of(Surface kind) const {
        const SurfaceTexture& texture = textures_[Index(kind)];
        return kind == Surface::None || texture.picture.empty() ? nullptr : &texture;
    }

private:
    static std::size_t Index(Surface kind) { return static_cast<std::size_t>(kind); }
    std::array<SurfaceTexture, kSurfaceKinds> textures_{};
};

/// Where on its picture a point of a surface falls: the point's world position seen along the
/// axis the face's world normal leans on most, divided by the tile. Boxes of any scale share the
/// one grid of the world, so a stretched wall shows the picture at its own size and a moving
/// crate slides under it no more than the world does. The scene's shader computes the same.
Vec2 WorldTiling(Vec3 world, Vec3 normal, float tileMetres);

}  // namespace platform
