#pragma once

// The render module: draws the loaded scenes and the interface into the OpenGL context, and writes
// screenshots. It owns what lives on the graphics card, the glyph atlas and the particles in
// flight, its internals sitting in internal/. It only reads the scene, never changes it, and no
// header of it shows OpenGL, the font or the picture library. What it dims, how it draws a held
// control or an emitter comes from typed fields the content set, never from an object's name.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/layout.h"

namespace platform {

/// What one frame drew.
struct RenderStats {
    /// Draw calls of the 3D view and of the interface.
    int sceneDraws = 0;
    int uiDraws = 0;
    /// Objects and particles drawn in the 3D view.
    int instances = 0;
    /// Of those, the art's keyframe meshes (see KeyframeRenderer).
    int models = 0;
    /// What the world's tiling pictures take on the card, their mip levels included.
    std::int64_t textureBytes = 0;
    /// Draw calls into the sun's shadow map.
    int shadowDraws = 0;
};

/// One text of the interface the last frame printed: whose it is, how tall its lines came out in
/// pixels after shrinking to fit its rectangle, and whether it was a button's caption made from
/// the button's name for want of a text or an icon of its own.
struct PrintedText {
    const GameObject* object = nullptr;
    float pixels = 0.0f;
    bool fromName = false;
};

/// Draws the loaded scenes into the current OpenGL context (3.3 core, or ES 3.0 on a phone):
/// the 3D view from the main camera with one directional light, ambient light, fog and the sky
/// colour of the render settings; the particle emitters as small sprites; then every canvas on
/// top; an advert the player has to close over all of it. It only reads the scene: what it keeps of its own (meshes on the graphics card, the
/// glyphs, the particles in flight) never reaches the game.
///
/// Objects are batched by mesh and colour: the solid ones of one mesh go in one instanced draw,
/// the see-through ones after them from far to near. Storage is kept from frame to frame, so a
/// frame that draws no more than the one before allocates nothing.
class Renderer {
public:
    /// Needs the context current. When something cannot be set up (a shader the driver refuses,
    /// no font), Ready() is false and Error() says what.
    explicit Renderer(Engine& engine);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Ready() const;
    const std::string& Error() const;

    /// Draws a frame into the bound framebuffer of `width` x `height` pixels.
    void Draw(int width, int height);

    /// Where the last frame put the interface: what a touch at a point hits.
    const UiLayout& Layout() const;
    /// Whether the last frame showed an advert over everything (the simulated network's, when
    /// the player closes adverts), and where its close control was, when it had one yet.
    bool AdvertShown() const;
    const std::optional<UiRect>& AdvertClose() const;
    const RenderStats& Stats() const;
    /// Every text the last frame printed, in the order drawn.
    const std::vector<PrintedText>& Printed() const;

    /// Reads and sends to the card the art of every model now in the scene, the pictures of its
    /// surfaces and those its interface names, which the first frame that shows them would do
    /// anyway (the libraries keep them for the process; the card's copy lives as long as this
    /// renderer).
    void PreloadArt();

    /// Whether the world's surfaces are lit through their normal maps (on unless turned off;
    /// the lower quality levels do without).
    void SetNormalMaps(bool on);
    bool NormalMaps() const;

    /// Waits until the card has carried out everything drawn so far. A frame is only sent when
    /// Draw returns, and a software renderer does most of its work after that; timings that
    /// mean to count the drawing call this.
    void Finish() const;

    /// Bytes of the textures and drawing buffers this renderer keeps on the card (the glyphs,
    /// the skins, the world's pictures, the effects' sheet, the sky's clouds, the shadow map,
    /// the view's own picture); `RenderStats::textureBytes` is the world's pictures alone.
    std::size_t TextureBytes() const;

    /// The last frame as RGBA rows from the top, `width` x `height`.
    void ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Writes an RGBA image (rows from the top) as a PNG file; a name that is a link is refused,
/// never followed. Returns false and says why in `error` when it cannot.
bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width,
              int height, std::string& error);

/// The font the interface is drawn with: DejaVu Sans where Debian puts it, or the file named by
/// SOLDIER_FONT.
std::filesystem::path InterfaceFontFile();

}  // namespace platform
