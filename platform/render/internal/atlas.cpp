/*
 * Packs white-only pictures into one RGBA pixel buffer and remembers where each lies. The
 * constructor, the font loader and the icon drawing all take their space from one shelf packer,
 * which never gives space back, so whichever runs first gets room first. Icons are signed distance
 * functions: the smaller of two distances joins shapes, the larger keeps their overlap, and a
 * Paint turns the result into alpha. Glyphs are instead copied from pictures made by SDL_ttf.
 * Lookups by character or sprite name find only what has been loaded or drawn before them.
 */
#include "platform/render/internal/atlas.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/internal/shape_distance.h"

namespace platform::render {
namespace {

/// Coverage of a shape at a texel, 0 ... 1, from a signed distance in texels (negative inside).
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Draws into one region through closures that know only the -1 ... 1 square, so the same shape
// works at any icon size. Distances are scaled by the width alone, which holds for square regions
// such as the icons'. It keeps a reference to the atlas and must not outlive it.
struct Paint {
    Atlas& atlas;
    AtlasRegion region;

    /// Blends white of `alpha` coverage into the icon (icons are white; the image's colour
    /// tints them).
    void Shape(const std::function<float(float, float)>& distance, float alpha = 1.0f) {
        for (int y = 0; y < region.height; ++y) {
            for (int x = 0; x < region.width; ++x) {
                // Centred coordinates, -1 ... 1, y up.
                const float u = (x + 0.5f) / region.width * 2.0f - 1.0f;
                // Row 0 is the top of the picture, so v is flipped: in a 64-texel icon the first
                // row gets v = 1 - 1/64, about 0.98.
                const float v = 1.0f - (y + 0.5f) / region.height * 2.0f;
                // One unit is half the region's width, 32 texels in a 64-texel icon. A point 0.01
                // outside the edge is 0.32 texels away and gets coverage 0.5 - 0.32 = 0.18, which
                // softens the edge.
                const float cover = Coverage(distance(u, v) * region.width * 0.5f) * alpha;
                std::uint8_t* texel = atlas.Texel(region.x + x, region.y + y);
                const float old = texel[3] / 255.0f;
                // The usual "over" blend: new coverage lies on top and the old alpha shows through
                // the remainder. With alpha at most 1 the result stays within 0 ... 1 and fits the
                // byte below.
                const float out = cover + old * (1.0f - cover);
                texel[0] = texel[1] = texel[2] = 255;
                texel[3] = static_cast<std::uint8_t>(std::lround(out * 255.0f));
            }
        }
    }

    /// Takes a shape out of what is drawn (a cross cut from a box).
    void Cut(const std::function<float(float, float)>& distance) {
        for (int y = 0; y < region.height; ++y) {
            for (int x = 0; x < region.width; ++x) {
                const float u = (x + 0.5f) / region.width * 2.0f - 1.0f;
                const float v = 1.0f - (y + 0.5f) / region.height * 2.0f;
                const float cover = Coverage(distance(u, v) * region.width * 0.5f);
                std::uint8_t* texel = atlas.Texel(region.x + x, region.y + y);
                // Only alpha is scaled down; the colour stays white. Full coverage leaves 0, and a
                // half-covered edge texel keeps half its alpha, so the cut is as soft as a drawn
                // edge.
                texel[3] = static_cast<std::uint8_t>(std::lround(texel[3] * (1.0f - cover)));
            }
        }
    }
};

/// A triangle pointing along +v, inside -0.6 ... 0.6.
float Arrow(float u, float v) {
    // The slanted sides meet at the tip (0, 0.6) and reach |u| = 0.55 / 0.9, about 0.61, at the
    // base v = -0.5. The slope's length is about 1.03, close enough to a true distance for a soft
    // edge. Callers turn the arrow by swapping arguments: Arrow(v, -u) has its tip where -u = 0.6,
    // on the left.
    const float edge1 = (v - 0.6f) * 0.5f + std::fabs(u) * 0.9f;
    return std::max(edge1, -0.5f - v);
}
// Joins two round lobes with a wedge cut off above v = 0.3. The wedge is 0.75 wide to either side
// there and narrows to its tip at v = -0.7, where 0.6 × 0.75 = 0.45. The factors 0.8 and 0.6 form
// a unit vector, so its sides measure true distances.
float Heart(float u, float v) {
    const float lobes = std::min(Circle(u, v, -0.32f, 0.25f, 0.36f), Circle(u, v, 0.32f, 0.25f, 0.36f));
    const float point = std::max(std::fabs(u) * 0.8f + (0.05f - v) * 0.6f - 0.45f, -v - 0.75f);
    return std::min(lobes, std::max(point, v - 0.3f));
}

using IconShape = std::function<void(Paint&)>;

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. Its order is the order in which icons take atlas space, and its names are the exact,
// case-sensitive keys for Atlas::Icon.
const std::vector<std::pair<std::string_view, IconShape>>& Icons() {
    static const std::vector<std::pair<std::string_view, IconShape>> icons = {
        {"Crosshair", [](Paint& p) {
             p.Shape([](float u, float v) {
                 const float h = std::fabs(v) - 0.06f;
                 const float w = std::fabs(u) - 0.06f;
                 // Two bars, each 0.06 to either side of its axis and 0.9 long from the centre.
                 // The next line removes the middle square: at the centre it gives 0.25, outside,
                 // while at (0.5, 0) the result is -0.06, inside.
                 const float arms = std::min(std::max(h, std::fabs(u) - 0.9f) , std::max(w, std::fabs(v) - 0.9f));
                 return std::max(arms, 0.25f - std::max(std::fabs(u), std::fabs(v)));
             });
         }},
        {"Hitmarker", [](Paint& p) {
             p.Shape([](float u, float v) {
                 // Taking absolute values folds both diagonals onto one, and 0.7071 (1/√2) turns
                 // the difference into the distance from it. Limiting r to 0.3 ... 0.8 leaves four
                 // separate strokes.
                 const float a = std::fabs(std::fabs(u) - std::fabs(v)) * 0.7071f - 0.06f;
                 const float r = std::max(std::fabs(u), std::fabs(v));
                 return std::max(a, std::max(0.3f - r, r - 0.8f));
             });
         }},
        {"PickupReticle", [](Paint& p) { p.Shape([](float u, float v) { return Ring(u, v, 0.5f, 0.12f); }); }},
        {"NoPickupReticle", [](Paint& p) { p.Shape([](float u, float v) { return Ring(u, v, 0.3f, 0.08f); }, 0.6f); }},
        {"SwapReticle", [](Paint& p) {
             // Adding to u moves a shape left, so the upward arrow sits at u = -0.3. Negating both
             // coordinates turns the second one half round and puts it at u = 0.3, pointing down.
             p.Shape([](float u, float v) { return std::min(Arrow(u + 0.3f, v), Arrow(-u + 0.3f, -v)); });
         }},
        {"HealthReticle", [](Paint& p) { p.Shape(Heart); }},
        {"HealthBar", [](Paint& p) { p.Shape([](float u, float v) { return Box(u, v, 0, 0, 0.95f, 0.95f); }); }},
        {"Grenade", [](Paint& p) {
             p.Shape([](float u, float v) {
                 return std::min(Circle(u, v, 0.0f, -0.15f, 0.6f), Box(u, v, 0.0f, 0.55f, 0.18f, 0.15f));
             });
         }},
        {"Blood", [](Paint& p) {
             // The edges of the view run red; the middle stays clear to see through.
             for (int y = 0; y < p.region.height; ++y) {
                 for (int x = 0; x < p.region.width; ++x) {
                     const float u = (x + 0.5f) / p.region.width * 2.0f - 1.0f;
                     const float v = (y + 0.5f) / p.region.height * 2.0f - 1.0f;
                     // Alpha starts at radius 0.6 and grows outwards. In a 64-texel icon the
                     // middle of a side (radius 0.98) gets about 82 and a corner (radius 1.39)
                     // about 168. The picture is symmetric, so the direction of v does not matter
                     // here.
                     const float edge = std::clamp((std::hypot(u, v) - 0.6f) / 0.8f, 0.0f, 1.0f);
                     std::uint8_t* texel = p.atlas.Texel(p.region.x + x, p.region.y + y);
                     texel[0] = texel[1] = texel[2] = 255;
                     texel[3] = static_cast<std::uint8_t>(std::lround(edge * 170.0f));
                 }
             }
         }},
        {"Black", [](Paint& p) { p.Shape([](float u, float v) { return Box(u, v, 0, 0, 1.0f, 1.0f); }); }},
        {"StickBase", [](Paint& p) {
             p.Shape([](float u, float v) { return Circle(u, v, 0, 0, 0.95f); }, 0.25f);
             // Drawn second, so it blends over the faint disc: where both cover a texel fully,
             // alpha comes to 0.8 + 0.25 × 0.2 = 0.85.
             p.Shape([](float u, float v) { return Ring(u, v, 0.92f, 0.05f); }, 0.8f);
         }},
        {"StickKnob", [](Paint& p) { p.Shape([](float u, float v) { return Circle(u, v, 0, 0, 0.45f); }, 0.8f); }},
        {"ReloadRing", [](Paint& p) { p.Shape([](float u, float v) { return Ring(u, v, 0.75f, 0.2f); }, 0.35f); }},
        {"ReloadFill", [](Paint& p) { p.Shape([](float u, float v) { return Ring(u, v, 0.75f, 0.2f); }); }},
        {"RevivalRing", [](Paint& p) { p.Shape([](float u, float v) { return Ring(u, v, 0.8f, 0.15f); }); }},
        {"CountBadge", [](Paint& p) { p.Shape([](float u, float v) { return Circle(u, v, 0, 0, 0.9f); }); }},
        {"VideoBadge", [](Paint& p) {
             p.Shape([](float u, float v) { return Box(u, v, 0, 0, 0.9f, 0.65f); }, 0.9f);
         }},
        {"LevelStar", [](Paint& p) {
             p.Shape([](float u, float v) {
                 // A five-pointed star: within the pentagon, or within one of its five points.
                 constexpr float kPi = 3.14159265f;
                 const float r = std::hypot(u, v);
                 // With u first the angle is measured from +v, which puts one tip straight up.
                 const float angle = std::atan2(u, v);
                 const float sector = 2.0f * kPi / 5.0f;
                 // Folds the angle to its offset from the nearest spoke, -36 ... 36 degrees. The
                 // added full turn keeps fmod's input positive, as atan2 can be negative. For 80
                 // degrees: 80 + 360 + 36 = 476, modulo 72 is 44, less 36 is 8, the offset from
                 // the spoke at 72.
                 const float a = std::fmod(angle + kPi * 2.0f + sector * 0.5f, sector) - sector * 0.5f;
                 // Along the spoke the star's edge runs from the tip (0.9) in to the notch (0.38).
                 const float edge = 0.9f - (0.9f - 0.38f) * std::fabs(a) / (sector * 0.5f);
                 return r - edge;
             });
         }},
        {"GunLock", [](Paint& p) {
             p.Shape([](float u, float v) {
                 // Adding 1 below v = 0.2 pushes the ring's lower half far outside, so only the
                 // upper half remains as the shackle above the body.
                 return std::min(Box(u, v, 0, -0.25f, 0.55f, 0.4f), Ring(u, v - 0.2f, 0.35f, 0.14f) + (v < 0.2f ? 1.0f : 0.0f));
             });
         }},
        {"MissionLock", [](Paint& p) {
             p.Shape([](float u, float v) {
                 return std::min(Box(u, v, 0, -0.25f, 0.55f, 0.4f), Ring(u, v - 0.2f, 0.35f, 0.14f) + (v < 0.2f ? 1.0f : 0.0f));
             });
         }},
        {"Hand", [](Paint& p) { p.Shape([](float u, float v) { return Arrow(u, -v); }); }},
        {"TrackerDog", [](Paint& p) {
             p.Shape([](float u, float v) {
                 const float head = Circle(u, v, 0.0f, 0.0f, 0.45f);
                 const float ears = std::min(Circle(u, v, -0.45f, 0.35f, 0.2f), Circle(u, v, 0.45f, 0.35f, 0.2f));
                 return std::min(head, std::min(ears, Circle(u, v, 0.0f, -0.45f, 0.2f)));
             });
         }},
        {"Forward", [](Paint& p) { p.Shape(Arrow, 0.8f); }},
        {"Back", [](Paint& p) { p.Shape([](float u, float v) { return Arrow(u, -v); }, 0.8f); }},
        {"Left", [](Paint& p) { p.Shape([](float u, float v) { return Arrow(v, -u); }, 0.8f); }},
        {"Right", [](Paint& p) { p.Shape([](float u, float v) { return Arrow(v, u); }, 0.8f); }},
        {"AmmoOffer", [](Paint& p) { p.Shape([](float u, float v) { return Box(u, v, 0, 0, 0.98f, 0.98f); }, 0.85f); }},
        {"NoEnoughCoins", [](Paint& p) { p.Shape([](float u, float v) { return Box(u, v, 0, 0, 0.98f, 0.98f); }, 0.85f); }},
        {"Coin", [](Paint& p) {
             p.Shape([](float u, float v) { return Circle(u, v, 0, 0, 0.85f); });
         }},
        {"Play", [](Paint& p) { p.Shape([](float u, float v) { return Arrow(v, u); }); }},
        {"Pause", [](Paint& p) {
             p.Shape([](float u, float v) { return std::min(Box(u, v, -0.3f, 0, 0.15f, 0.6f), Box(u, v, 0.3f, 0, 0.15f, 0.6f)); });
         }},
        {"MiniMapDisc", [](Paint& p) {
             p.Shape([](float u, float v) { return Circle(u, v, 0, 0, 0.98f); }, 0.35f);
             p.Shape([](float u, float v) { return Ring(u, v, 0.96f, 0.04f); }, 0.9f);
         }},
        {"MiniMapPlayer", [](Paint& p) { p.Shape(Arrow); }},
        {"enemy", [](Paint& p) { p.Shape([](float u, float v) { return Circle(u, v, 0, 0, 0.7f); }); }},
        {"convoy", [](Paint& p) { p.Shape([](float u, float v) { return Box(u, v, 0, 0, 0.8f, 0.5f); }); }},
        {"checkpoint", [](Paint& p) { p.Shape([](float u, float v) { return Ring(u, v, 0.6f, 0.3f); }); }},
        {"destination", [](Paint& p) { p.Shape([](float u, float v) { return Arrow(u, -v); }); }},
        {"FirstAid", [](Paint& p) {
             p.Shape([](float u, float v) { return Box(u, v, 0, 0, 0.8f, 0.62f); }, 0.95f);
             // Must follow the Shape call, because Cut only reduces alpha that is already there.
             // The two crossed bars become a transparent cross.
             p.Cut([](float u, float v) {
                 return std::min(Box(u, v, 0, 0, 0.42f, 0.13f), Box(u, v, 0, 0, 0.13f, 0.42f));
             });
         }},
        {"Settings", [](Paint& p) {
             p.Shape([](float u, float v) {
                 // A cog: a ring with eight teeth.
                 const float angle = std::atan2(v, u);
                 // The cosine repeats eight times a turn, and the outer radius jumps between 0.82
                 // on a tooth and 0.66 between teeth. The 0.28 term on the next line opens the
                 // hole in the middle.
                 const float teeth = std::cos(angle * 8.0f) > 0.3f ? 0.82f : 0.66f;
                 return std::max(std::hypot(u, v) - teeth, 0.28f - std::hypot(u, v));
             });
         }},
        {"Tick", [](Paint& p) {
             p.Shape([](float u, float v) {
                 // Both strokes share the end point (-0.15, -0.45), so they join without a gap.
                 return std::min(Segment(u, v, -0.6f, 0.0f, -0.15f, -0.45f, 0.18f),
                                 Segment(u, v, -0.15f, -0.45f, 0.65f, 0.5f, 0.18f));
             });
         }},
    };
    return icons;
}

}  // namespace

Atlas::Atlas() : pixels_(static_cast<std::size_t>(kSize) * kSize * 4, 0) {
    // The first request on an empty atlas needs 6 × 6 texels and cannot fail, so the optional is
    // read unchecked. The pixel buffer and the shelf counters are already initialised when this
    // body runs.
    white_ = *Allocate(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) std::fill_n(Texel(white_.x + x, white_.y + y), 4, 255);
}

// Fills shelves from left to right and opens the next one below the tallest region of the current
// shelf. Earlier shelves are not revisited. A 64-texel icon takes 66, so 15 fit on an empty shelf
// (990); the 16th would end at 1056 and starts a new one.
std::optional<AtlasRegion> Atlas::Allocate(int width, int height) {
    // A texel of space around each region keeps filtering from bleeding into neighbours.
    const int w = width + 2;
    const int h = height + 2;
    if (shelfX_ + w > kSize) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    // The width is tested as well because a region wider than the atlas does not fit even on a
    // fresh shelf.
    if (shelfY_ + h > kSize || w > kSize) return std::nullopt;
    const AtlasRegion region{shelfX_ + 1, shelfY_ + 1, width, height};
    shelfX_ += w;
    // The shelf grows to its tallest region, so requests of similar height made together waste the
    // least space.
    shelfHeight_ = std::max(shelfHeight_, h);
    return region;
}

bool Atlas::LoadFont(const std::filesystem::path& file, std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("the font library did not start: ") + TTF_GetError();
        return false;
    }
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), kGlyphSize);
    if (!font) {
        error = "cannot open the font " + file.string() + ": " + TTF_GetError();
        return false;
    }
    ascent_ = TTF_FontAscent(font);
    lineHeight_ = TTF_FontHeight(font);
    const SDL_Color white{255, 255, 255, 255};
    // The last glyph is 126, so the counter stops at 127, which still fits a signed char.
    for (char c = kFirstGlyph; c <= kLastGlyph; ++c) {
        Glyph& glyph = glyphs_[static_cast<std::size_t>(c - kFirstGlyph)];
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics(font, static_cast<Uint16>(c), &minX, &maxX, &minY, &maxY, &advance) != 0)
            continue;
        glyph.advance = advance;
        // Set before the picture is made: a glyph that cannot be rendered or placed keeps its
        // advance and an empty region, so text after it still lands in the right place. Without
        // metrics the glyph stays absent.
        glyph.present = true;
        SDL_Surface* rendered = TTF_RenderGlyph_Blended(font, static_cast<Uint16>(c), white);
        if (!rendered) continue;
        // RGBA32 fixes the byte order as R, G, B, A on any machine, which the copy below needs to
        // find alpha at byte 3.
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!surface) continue;
        // The rendered glyph is a box of the font's height from the top of the ascent, and as
        // wide as its advance; keep it whole, placed by that box.
        if (auto region = Allocate(surface->w, surface->h)) {
            SDL_LockSurface(surface);
            for (int y = 0; y < surface->h; ++y) {
                // Rows are stepped by pitch, since a surface may pad them beyond width × 4 bytes.
                const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
                for (int x = 0; x < surface->w; ++x) {
                    std::uint8_t* texel = Texel(region->x + x, region->y + y);
                    texel[0] = texel[1] = texel[2] = 255;
                    texel[3] = row[x * 4 + 3];
                }
            }
            SDL_UnlockSurface(surface);
            glyph.region = *region;
            glyph.minX = 0;
            glyph.maxY = ascent_;
        }
        SDL_FreeSurface(surface);
    }
    TTF_CloseFont(font);
    return true;
}

// Returns null for characters outside the range and for those the font gave no metrics. Bytes
// above 127 fail the range test whether char is signed or not, so the index stays in bounds. The
// pointer is into the atlas itself and is valid only as long as it lives.
const Glyph* Atlas::GlyphOf(char c) const {
    if (c < kFirstGlyph || c > kLastGlyph) return nullptr;
    const Glyph& glyph = glyphs_[static_cast<std::size_t>(c - kFirstGlyph)];
    return glyph.present ? &glyph : nullptr;
}

void Atlas::DrawIcons() {
    for (const auto& [name, shape] : Icons()) {
        const std::optional<AtlasRegion> region = Allocate(kIconSize, kIconSize);
        // Icons are all one size and space is never freed, so once one does not fit, no later one
        // would. The icons left out are then unknown to Icon.
        if (!region) return;
        Paint paint{*this, *region};
        shape(paint);
        icons_.emplace_back(std::string(name), *region);
    }
}

// Searches the drawn icons in order and returns the first exact match; before DrawIcons it finds
// nothing.
std::optional<AtlasRegion> Atlas::Icon(std::string_view sprite) const {
    for (const auto& [name, region] : icons_)
        if (name == sprite) return region;
    return std::nullopt;
}

}  // namespace platform::render
