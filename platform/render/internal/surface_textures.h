#pragma once

// Only platform/render builds this: its library and its own tests define SOLDIER_MODULE_RENDER.
#if !defined(SOLDIER_MODULE_RENDER)
#error "platform/render/internal/surface_textures.h is internal to platform/render; include platform/render/renderer.h instead"
#endif

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/view/surface.h"

namespace platform::render {

/// A surface's pictures on the card, as the scene shader samples them.
struct SurfaceBinding {
    unsigned picture = 0;
    /// 0 when the picture has no normal map (or it could not be read).
    unsigned normalMap = 0;
    float tileMetres = 4.0f;
    float tint = 1.0f;
    /// One over the picture's average colour: what makes the picture, times the renderer's
    /// colour, average to that colour.
    Vec3 inverseMean{1.0f, 1.0f, 1.0f};
};

/// The world's tiling pictures on the card, read through the texture library on first use with
/// their mip levels, repeating; one log line for each thing that could not be read, after which
/// the surface keeps its plain colour.
class SurfaceTextures {
public:
    explicit SurfaceTextures(Engine& engine) : engine_(engine) {}
    ~SurfaceTextures();
    SurfaceTextures(const SurfaceTextures&) = delete;
    SurfaceTextures& operator=(const SurfaceTextures&) = delete;

    /// Looks up this frame's picture of every surface kind in the scene's table (null where it
    /// has none or it could not be read).
    void Update();
    const SurfaceBinding* Of(Surface kind) const { return frame_[static_cast<std::size_t>(kind)]; }

    /// What the pictures on the card take, their mip levels included.
    std::int64_t Bytes() const { return bytes_; }

private:
    const SurfaceBinding* Bind(const SurfaceTexture& texture);
    /// A picture on the card (0 when it could not be read), and its average colour.
    unsigned Upload(const std::string& path, Vec3* mean);

    Engine& engine_;
    std::map<std::string, SurfaceBinding> bindings_;
    struct Uploaded {
        unsigned texture = 0;
        Vec3 mean{1.0f, 1.0f, 1.0f};
    };
    std::map<std::string, Uploaded> textures_;
    std::array<const SurfaceBinding*, kSurfaceKinds> frame_{};
    /// What the table said of each kind when frame_ was last looked up.
    std::array<std::optional<SurfaceTexture>, kSurfaceKinds> seen_{};
    std::int64_t bytes_ = 0;
};

}  // namespace platform::render
