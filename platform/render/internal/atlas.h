#pragma once

// Only platform/render builds this: its library and its own tests define SOLDIER_MODULE_RENDER.
#if !defined(SOLDIER_MODULE_RENDER)
#error "platform/render/internal/atlas.h is internal to platform/render; include platform/render/renderer.h instead"
#endif

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The interface's one texture: a white patch for flat colour, the glyphs of the interface font
// and the icons, which are drawn in code. Internal to the renderer.

namespace platform::render {

/// A region of the atlas in texels.
struct AtlasRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// One glyph of the font at the atlas's glyph size, in pixels, y up from the baseline.
struct Glyph {
    AtlasRegion region;
    int minX = 0;
    int maxY = 0;
    int advance = 0;
    bool present = false;
};

class Atlas {
public:
    static constexpr int kSize = 1024;
    /// Pixel height glyphs are rasterised at; texts are scaled from it.
    static constexpr int kGlyphSize = 40;
    static constexpr int kIconSize = 64;
    static constexpr char kFirstGlyph = ' ';
    static constexpr char kLastGlyph = '~';

    Atlas();

    /// Rasterises the printable ASCII glyphs of the font. False (and `error`) when the font
    /// cannot be read.
    bool LoadFont(const std::filesystem::path& file, std::string& error);
    /// Draws every icon the game names into the atlas.
    void DrawIcons();

    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    /// Flat colour: the inside of the white patch, so that filtering never reaches past it.
    AtlasRegion White() const { return {white_.x + 1, white_.y + 1, white_.width - 2, white_.height - 2}; }
    const Glyph* GlyphOf(char c) const;
    int Ascent() const { return ascent_; }
    int LineHeight() const { return lineHeight_; }
    /// The icon drawn for a sprite name, if the game has one.
    std::optional<AtlasRegion> Icon(std::string_view sprite) const;

    /// A free region of that size (a shelf packer); nullopt when the atlas is full.
    std::optional<AtlasRegion> Allocate(int width, int height);
    /// Texel (x, y) of the atlas, RGBA.
    std::uint8_t* Texel(int x, int y) { return &pixels_[(static_cast<std::size_t>(y) * kSize + x) * 4]; }

private:
    std::vector<std::uint8_t> pixels_;
    AtlasRegion white_;
    std::array<Glyph, kLastGlyph - kFirstGlyph + 1> glyphs_{};
    std::vector<std::pair<std::string, AtlasRegion>> icons_;
    int ascent_ = kGlyphSize;
    int lineHeight_ = kGlyphSize;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
};

}  // namespace platform::render
