#pragma once

// Only platform/render builds this: its library and its own tests define SOLDIER_MODULE_RENDER.
#if !defined(SOLDIER_MODULE_RENDER)
#error "platform/render/internal/sky_pass.h is internal to platform/render; include platform/render/renderer.h instead"
#endif

#include <string>

#include "platform/base/math.h"
#include "platform/view/render_settings.h"

namespace platform::render {

/// Where the sky is seen from this frame: the camera's axes, with the half-extent of the view
/// folded into the right and up ones (a pixel at the view's corner looks along forward + right
/// + up).
struct SkyView {
    Vec3 forward, right, up;
    Vec3 toLight;
    /// Whether there is a sun to draw (a scene with its sun light switched off has none).
    bool sun;
    /// Degrees the clouds have turned about the zenith.
    float rotation;
};

/// Draws an open sky behind the solid world: a gradient from the horizon up,
/// the sun's disc and its glow, and clouds from a tiling noise made once at setup. The fog
/// fades the world into the same horizon colour, so far things sink into it.
class SkyPass {
public:
    SkyPass() = default;
    ~SkyPass();
    SkyPass(const SkyPass&) = delete;
    SkyPass& operator=(const SkyPass&) = delete;

    bool Setup(std::string& error);
    /// Draws where the bound framebuffer's depth is still the far plane's, without writing
    /// depth; leaves its program bound.
    void Draw(const SkyView& view, const SkyLook& look, Color horizon);
    /// Bytes of the cloud texture on the card.
    std::size_t TextureBytes() const;

private:
    unsigned program_ = 0, vao_ = 0, clouds_ = 0;
    int uForward_ = -1, uRight_ = -1, uUp_ = -1, uToLight_ = -1, uSun_ = -1, uZenith_ = -1,
        uHorizon_ = -1, uSunColor_ = -1, uCloudColor_ = -1, uCover_ = -1, uTurn_ = -1, uClouds_ = -1;
};

}  // namespace platform::render
