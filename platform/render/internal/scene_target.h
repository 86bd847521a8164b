#pragma once

// Only platform/render builds this: its library and its own tests define SOLDIER_MODULE_RENDER.
#if !defined(SOLDIER_MODULE_RENDER)
#error "platform/render/internal/scene_target.h is internal to platform/render; include platform/render/renderer.h instead"
#endif

#include <cstddef>

namespace platform::render {

/// Where the 3D view is drawn when it is not straight into the window: a smaller picture that
/// is stretched over it (a slow phone's), or one of several samples a pixel that is averaged
/// down into it (smooth edges). The interface is drawn afterwards at the window's own size.
class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    /// Binds the picture the view of a `width` x `height` window is drawn into, at `scale` of
    /// its size or with `samples` a pixel (a smaller picture has one), and sets the viewport.
    /// Returns false, binding nothing, when the view goes straight to the window: nothing asked
    /// or the driver cannot. A software renderer takes no extra samples.
    bool Begin(int width, int height, float scale, int samples);
    /// Copies the picture into the framebuffer `window`, over the whole of it.
    void End(unsigned window);

    int Width() const { return width_; }
    int Height() const { return height_; }
    std::size_t Bytes() const;

private:
    void Release();

    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
    int windowWidth_ = 0, windowHeight_ = 0;
    int maxSamples_ = -1;
    bool failed_ = false;
};

}  // namespace platform::render
