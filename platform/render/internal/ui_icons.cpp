/*
 * Fills the interface atlas with white drawn shapes and archive pictures, and tells which region
 * an image shows. Shapes are signed distances, negative inside, over a square from -1 to 1; Paint
 * turns them into alpha, while Fit resamples real pictures. Prepare has to run first, because
 * Picture falls back on the likenesses it stores. Picture caches its answer for each path, found
 * or not, and Preload asks for the loaded scenes' paths ahead of time. A picture added to the
 * atlas raises a flag that TakeChanged reads and clears.
 */
#include "platform/render/internal/ui_icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/model/art_library.h"
#include "platform/render/internal/shape_distance.h"

namespace platform::render {
namespace {

using Distance = std::function<float(float, float)>;

/// An open chevron pointing up, its tip at (cx, cy).
float Chevron(float u, float v, float cx, float cy, float span, float width) {
    // Two strokes fall from the tip at 45 degrees. Callers turn the shape through its arguments:
    // passing -v points it down, swapping u and v points it right.
    return std::min(Segment(u, v, cx - span, cy - span, cx, cy, width), Segment(u, v, cx, cy, cx + span, cy - span, width));
}
/// Inside a triangle given anticlockwise: the largest distance past its edges.
float Triangle(float u, float v, Vec2 a, Vec2 b, Vec2 c) {
    // Signed distance from the line through p and q, positive to its right. For an edge from (0,
    // 0) to (1, 0), the point (0, 1) gives -1, which is inside. The corners must differ, or the
    // length is zero.
    const auto edge = [&](Vec2 p, Vec2 q) {
        const float dx = q.x - p.x, dy = q.y - p.y, length = std::hypot(dx, dy);
        return ((u - p.x) * dy - (v - p.y) * dx) / length;
    };
    // A point is inside only when it is inside all three edges, so the largest value decides.
    return std::max({edge(a, b), edge(b, c), edge(c, a)});
}
// The nearest part decides, so a point inside one part is inside the whole. The list must not be
// empty.
float Union(std::initializer_list<float> parts) { return std::min(parts); }

/// The likenesses drawn for the thumb controls, white on clear so the image's colour tints them;
/// each in -1 ... 1 with y up.
struct DrawnIcon {
    // A view of a string literal, which lives as long as the program; Prepare copies it for its
    // key.
    std::string_view name;
    // Measured in half-sides of the icon, so Paint can scale it to a region's size.
    Distance distance;
};

// Built on the first call and kept. The order matters when the atlas runs short: Prepare stops at
// the first likeness that does not fit.
const std::vector<DrawnIcon>& DrawnIcons() {
    static const std::vector<DrawnIcon> icons = {
        {"Fire", [](float u, float v) {  // a pistol, muzzle to the right
             return Union({Box(u, v, 0.05f, 0.25f, 0.75f, 0.2f), Segment(u, v, -0.4f, 0.1f, -0.58f, -0.6f, 0.36f),
                           Segment(u, v, -0.05f, 0.05f, 0.05f, -0.2f, 0.08f)});
         }},
        {"Zoom", [](float u, float v) {  // a scope's view: a ring and its cross
             return Union({Ring(u, v, 0.62f, 0.14f), Box(u, v, 0, 0, 0.85f, 0.04f), Box(u, v, 0, 0, 0.04f, 0.85f)});
         }},
        {"Crouch", [](float u, float v) {  // a head low over bent legs, an arrow down beside
             // The chevron gets -v, so its tip lands at v = -0.7, just below the shaft's end at
             // -0.65.
             return Union({Circle(u, v, -0.3f, 0.45f, 0.22f), Segment(u, v, -0.3f, 0.2f, -0.3f, -0.2f, 0.2f),
                           Segment(u, v, -0.3f, -0.2f, 0.05f, -0.35f, 0.16f), Segment(u, v, 0.05f, -0.35f, 0.0f, -0.75f, 0.16f),
                           Segment(u, v, 0.6f, 0.6f, 0.6f, -0.65f, 0.1f), Chevron(u, -v, 0.6f, 0.7f, 0.2f, 0.1f)});
         }},
        {"Jump", [](float u, float v) { return Union({Chevron(u, v, 0, 0.55f, 0.5f, 0.2f), Chevron(u, v, 0, 0.0f, 0.5f, 0.2f),
                                                      Box(u, v, 0, -0.7f, 0.6f, 0.07f)}); }},
        {"Use", [](float u, float v) {  // an open hand
             return Union({Box(u, v, 0.0f, -0.35f, 0.38f, 0.35f), Segment(u, v, -0.3f, -0.1f, -0.32f, 0.62f, 0.17f),
                           Segment(u, v, -0.1f, -0.1f, -0.1f, 0.8f, 0.17f), Segment(u, v, 0.1f, -0.1f, 0.12f, 0.75f, 0.17f),
                           Segment(u, v, 0.3f, -0.1f, 0.33f, 0.55f, 0.17f), Segment(u, v, -0.35f, -0.45f, -0.75f, -0.05f, 0.2f)});
         }},
        {"Reload", [](float u, float v) {  // a circling arrow, open at the top right, its head turning down
             const float angle = std::atan2(v, u);
             // Between 0.35 and 1.35 radians, about 20 to 77 degrees, a distance of 1 counts as
             // well outside and leaves the gap in the ring.
             const float arc = angle > 0.35f && angle < 1.35f ? 1.0f : Ring(u, v, 0.55f, 0.17f);
             return std::min(arc, Triangle(u, v, {0.3f, 0.3f}, {0.62f, -0.12f}, {0.82f, 0.34f}));
         }},
        {"Rifle", [](float u, float v) {  // a rifle's side, muzzle to the right
             return Union({Box(u, v, 0.15f, 0.12f, 0.55f, 0.1f), Box(u, v, 0.82f, 0.16f, 0.16f, 0.04f),
                           Segment(u, v, -0.4f, 0.1f, -0.9f, 0.0f, 0.26f), Segment(u, v, 0.15f, 0.0f, 0.25f, -0.45f, 0.18f),
                           Segment(u, v, -0.2f, 0.0f, -0.3f, -0.32f, 0.15f), Box(u, v, 0.0f, 0.28f, 0.18f, 0.05f)});
         }},
        {"Run", [](float u, float v) { return Union({Chevron(v, u, 0.0f, 0.55f, 0.5f, 0.2f), Chevron(v, u, 0.0f, 0.0f, 0.5f, 0.2f)}); }},
        {"Bullet", [](float u, float v) {
             return Union({Box(u, v, 0, -0.3f, 0.24f, 0.45f), Circle(u, v, 0, 0.15f, 0.24f), Box(u, v, 0, -0.82f, 0.3f, 0.07f)});
         }},
        {"Case", [](float u, float v) {  // a carrying case, for the weapons on offer
             // Adding 1 below v = 0.4 pushes that part of the ring outside, so only its upper half
             // remains as the handle.
             return Union({Box(u, v, 0, -0.15f, 0.8f, 0.5f), Ring(u - 0.0f, v - 0.42f, 0.24f, 0.1f) + (v < 0.4f ? 1.0f : 0.0f)});
         }},
        {"Info", [](float u, float v) {  // an "i" in a ring, for the briefing
             return Union({Ring(u, v, 0.8f, 0.12f), Circle(u, v, 0, 0.38f, 0.11f), Box(u, v, 0, -0.18f, 0.09f, 0.32f)});
         }},
        {"Heart", [](float u, float v) {
             const float lobes = std::min(Circle(u, v, -0.32f, 0.25f, 0.36f), Circle(u, v, 0.32f, 0.25f, 0.36f));
             // The slanted sides use the unit normal (0.8, 0.6), so their distance is true, and
             // the absolute value mirrors them. At u = 0 they meet at v = -0.7.
             const float point = std::max(std::fabs(u) * 0.8f + (0.05f - v) * 0.6f - 0.45f, -v - 0.75f);
             // The wedge keeps widening upwards, so it is cut off at v = 0.3 and the lobes form
             // the top.
             return std::min(lobes, std::max(point, v - 0.3f));
         }},
    };
    return icons;
}

/// The archive pictures the interface names, with the likeness drawn when the archive is not there.
struct ArtStandIn {
    std::string_view path;
    // Must equal a name in DrawnIcons, or the fallback finds nothing.
    std::string_view drawn;
};
// Picture compares whole paths with this list; a path that is not here has no likeness to fall
// back on.
constexpr ArtStandIn kStandIns[] = {
    {"pics/hudphone/sprites/shoot.png", "Fire"},
    {"pics/hudphone/sprites/lookat.png", "Zoom"},
    {"pics/hudphone/sprites/crouch.png", "Crouch"},
    {"pics/hudphone/sprites/standup.png", "Jump"},
    {"pics/hudphone/sprites/hand.png", "Use"},
    {"pics/hudphone/sprites/indicator_health.png", "Heart"},
    {"pics/hudphone/sprites/item.png", "Case"},
    {"pics/icons/information.png", "Info"},
};

/// Paints a shape's coverage in white into a region, antialiased over one texel.
void Paint(Atlas& atlas, const AtlasRegion& region, const Distance& distance, float alpha = 1.0f) {
    for (int y = 0; y < region.height; ++y)
        for (int x = 0; x < region.width; ++x) {
            // Samples at the texel's centre: in a region 128 wide, x = 0 gives 0.5 / 128 * 2 - 1,
            // about -0.996. The next line flips the rows, which run downwards while v runs up.
            const float u = (x + 0.5f) / region.width * 2.0f - 1.0f;
            const float v = 1.0f - (y + 0.5f) / region.height * 2.0f;
            // Half the width converts the distance to texels. At width 128 a distance of 0 covers
            // half, and -1/128 is half a texel inside and covers fully. The width serves both
            // axes, so regions are expected to be square.
            const float cover = std::clamp(0.5f - distance(u, v) * region.width * 0.5f, 0.0f, 1.0f) * alpha;
            std::uint8_t* texel = atlas.Texel(region.x + x, region.y + y);
            texel[0] = texel[1] = texel[2] = 255;
            // The larger alpha wins, so painting over a region adds to what is there and does not
            // erase it.
            texel[3] = static_cast<std::uint8_t>(std::lround(std::max(cover, texel[3] / 255.0f) * 255.0f));
        }
}

/// Whether a picture is a dark drawing on white or clear (most of the phone set): it is then
/// shown as a white mask of its ink, so the widget's colour tints it like the drawn icons.
bool IsInk(const platform::Picture& picture) {
    double spread = 0.0;
    double opaque = 0.0;
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        const double a = picture.rgba[i + 3] / 255.0;
        const auto [lo, hi] = std::minmax({picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]});
        // Weighted by alpha, so the hidden colour of clear pixels does not count. An opaque pure
        // red pixel adds 1, a grey one 0.
        spread += a * (hi - lo) / 255.0;
        opaque += a;
    }
    // A wholly clear picture is not ink, and the first test also keeps the division from a zero
    // divisor. One red pixel among nine black ones averages 0.1 and still passes as ink.
    return opaque > 0.0 && spread / opaque < 0.15;
}

/// Copies a picture into the region, fitted whole and centred, each texel the mean of the
/// picture's pixels under it.
void Fit(Atlas& atlas, const AtlasRegion& region, const platform::Picture& picture) {
    const bool ink = IsInk(picture);
    // Picture pixels per atlas texel, set by the longer side. A 192 by 96 picture in a region of
    // 96 gives k = 2, offsetX = 0 and offsetY = (96 - 48) / 2 = 24.
    const float k = std::max(picture.width, picture.height) / static_cast<float>(region.width);
    const float offsetX = (region.width - picture.width / k) * 0.5f;
    const float offsetY = (region.height - picture.height / k) * 0.5f;
    for (int y = 0; y < region.height; ++y)
        for (int x = 0; x < region.width; ++x) {
            // The range is half open and rounded outwards, so even an enlarged picture, with k
            // below 1, gives each texel inside it at least one pixel. A pixel straddling two
            // texels counts in full for both.
            const int x0 = static_cast<int>(std::floor((x - offsetX) * k)), x1 = static_cast<int>(std::ceil((x + 1 - offsetX) * k));
            const int y0 = static_cast<int>(std::floor((y - offsetY) * k)), y1 = static_cast<int>(std::ceil((y + 1 - offsetY) * k));
            double sum[4] = {0, 0, 0, 0};
            int count = 0;
            // Clamping to the picture leaves the range empty for texels in the margins, and count
            // stays 0.
            for (int py = std::max(y0, 0); py < std::min(y1, picture.height); ++py)
                for (int px = std::max(x0, 0); px < std::min(x1, picture.width); ++px) {
                    const std::uint8_t* p = &picture.rgba[(static_cast<std::size_t>(py) * picture.width + px) * 4];
                    const double a = p[3] / 255.0;
                    // Colour is weighted by alpha so that clear pixels do not bleed into the
                    // edges.
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * a;
                    sum[3] += a;
                    ++count;
                }
            std::uint8_t* texel = atlas.Texel(region.x + x, region.y + y);
            // Margins and wholly clear spots become clear white, which also avoids dividing by
            // zero below.
            if (count == 0 || sum[3] <= 0.0) {
                texel[0] = texel[1] = texel[2] = 255;
                texel[3] = 0;
                continue;
            }
            // Alpha is averaged over every pixel, colour only over the opaque weight: one opaque
            // red pixel beside a clear one gives full red at alpha 0.5.
            const double alpha = sum[3] / count;
            double colour[3];
            for (int c = 0; c < 3; ++c) colour[c] = sum[c] / sum[3];
            if (ink) {
                const double light = (colour[0] + colour[1] + colour[2]) / (3.0 * 255.0);
                texel[0] = texel[1] = texel[2] = 255;
                // Darkness becomes opacity: opaque black gives 255, white gives 0, and a grey of
                // 128 gives 127.
                texel[3] = static_cast<std::uint8_t>(std::lround(alpha * (1.0 - light) * 255.0));
            } else {
                for (int c = 0; c < 3; ++c) texel[c] = static_cast<std::uint8_t>(std::lround(colour[c]));
                texel[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0));
            }
        }
}

}  // namespace

void UiIcons::Prepare() {
    if (auto face = atlas_.Allocate(kFaceSide, kFaceSide)) {
        face_ = *face;
        // A radius just under 1 leaves nearly two texels at the border, room for the soft edge.
        Paint(atlas_, face_, [](float u, float v) { return Circle(u, v, 0, 0, 0.97f); });
    }
    if (auto rim = atlas_.Allocate(kFaceSide, kFaceSide)) {
        rim_ = *rim;
        Paint(atlas_, rim_, [](float u, float v) { return Ring(u, v, 0.94f, 0.05f); });
    }
    for (const DrawnIcon& icon : DrawnIcons()) {
        const std::optional<AtlasRegion> region = atlas_.Allocate(Atlas::kIconSize, Atlas::kIconSize);
        // The likenesses after this one stay out of drawn_, and Drawn returns nullopt for them.
        if (!region) return;
        Paint(atlas_, *region, icon.distance);
        drawn_.emplace(std::string(icon.name), *region);
    }
}

std::optional<AtlasRegion> UiIcons::Drawn(std::string_view name) const {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    if (auto it = drawn_.find(name); it != drawn_.end()) return it->second;
    return std::nullopt;
}

std::optional<AtlasRegion> UiIcons::Find(const Image& image) {
    // A path that yields neither a picture nor a likeness falls through to the sprite.
    if (!image.icon.empty())
        if (std::optional<AtlasRegion> picture = Picture(image.icon)) return picture;
    // An icon the atlas already has under this name wins over the drawn likeness.
    if (std::optional<AtlasRegion> icon = atlas_.Icon(image.sprite)) return icon;
    return Drawn(image.sprite);
}

std::optional<AtlasRegion> UiIcons::Picture(std::string_view path) {
    // A stored nullopt is an answer as well, so a missing picture is neither read nor logged
    // again.
    if (auto it = pictures_.find(path); it != pictures_.end()) return it->second;
    std::optional<AtlasRegion> found;
    std::string error;
    const std::shared_ptr<const platform::Picture> picture = ArtLibrary::Shared().Skin(path, error);
    if (picture && picture->width > 0 && picture->height > 0) {
        // Space is taken only once the picture has been read, so a missing one uses none.
        found = atlas_.Allocate(kArtSide, kArtSide);
        if (found) {
            Fit(atlas_, *found, *picture);
            // Likenesses do not set this, since Prepare painted them before the atlas was first
            // sent.
            changed_ = true;
        } else {
            error = "the interface's atlas is full";
        }
    }
    if (!found) {
        std::string_view drawn;
        for (const ArtStandIn& standIn : kStandIns)
            if (standIn.path == path) drawn = standIn.drawn;
        found = Drawn(drawn);
        // Without the archive every picture is missing for the same reason: one line says so.
        if (!ArtLibrary::Shared().Available()) {
            // The exchange returns the old value, so only the first missing picture writes the
            // line.
            if (!std::exchange(toldNoArchive_, true))
                log_.Warning("interface: " + ArtLibrary::Shared().Unavailable() +
                             "; the display's pictures are drawn likenesses");
        } else {
            log_.Warning("interface: no picture " + std::string(path) + " (" + error + "); " +
                         (found ? "its drawn likeness shows" : "nothing shows for it"));
        }
    }
    // Stores the likeness, or nullopt, under the path as well, so later calls stop at the lookup
    // above.
    pictures_.emplace(std::string(path), found);
    return found;
}

void UiIcons::Preload(const SceneManager& scenes) {
    if (!ArtLibrary::Shared().Available()) return;
    // The lambda receives itself as an argument in order to recurse, and needs the explicit void
    // because its return type could not be deduced before that call. It does not check whether an
    // object is active.
    const auto visit = [&](const auto& self, const GameObject& object) -> void {
        for (const Image* image : object.GetComponents<Image>())
            if (!image->icon.empty()) Picture(image->icon);
        for (const auto& child : object.Children()) self(self, *child);
    };
    // A path named in both scenes is read once, thanks to Picture's cache.
    for (const Scene* scene : {&scenes.PersistentScene(), &scenes.ActiveScene()})
        for (const auto& root : scene->Roots()) visit(visit, *root);
}

// Asking clears the flag, so the caller that gets true has to send the atlas again; a second ask
// returns false.
bool UiIcons::TakeChanged() { return std::exchange(changed_, false); }

}  // namespace platform::render
