#include "platform/render/internal/ui_theme.h"

#include <algorithm>
#include <array>

namespace platform::render {
namespace {

/// The colours of one kind of frame: inside, the rim, the light edge along its top and the
/// corner plates.
struct FrameLook {
    UiFrame frame;
    Color body;
    Color rim;
    Color light;
    Color corner;
    /// Rim thickness and corner plate side in canvas units.
    float rimWidth;
    float cornerSide;
};

constexpr Color kOlive{0.20f, 0.23f, 0.14f, 0.94f};
constexpr Color kOliveLight{0.33f, 0.37f, 0.22f, 0.96f};
constexpr Color kSand{0.82f, 0.74f, 0.52f, 1.0f};
constexpr Color kSteel{0.30f, 0.34f, 0.37f, 0.96f};
constexpr Color kSteelLight{0.52f, 0.57f, 0.60f, 1.0f};
constexpr Color kAccent{0.91f, 0.52f, 0.12f, 1.0f};
constexpr Color kAccentLight{1.0f, 0.76f, 0.38f, 1.0f};
constexpr Color kShade{0.06f, 0.07f, 0.05f, 0.96f};

constexpr std::array<FrameLook, 6> kLooks{{
    {UiFrame::Window, {0.11f, 0.13f, 0.09f, 1.0f}, kSand, kOliveLight, kSand, 3.0f, 14.0f},
    {UiFrame::Tile, kSteel, kShade, kSteelLight, kSand, 2.0f, 8.0f},
    {UiFrame::Button, kOlive, kSand, kOliveLight, kSand, 2.0f, 8.0f},
    {UiFrame::Action, kAccent, kShade, kAccentLight, kShade, 3.0f, 10.0f},
    {UiFrame::Highlight, {0.0f, 0.0f, 0.0f, 0.0f}, kAccent, kAccentLight, kAccentLight, 4.0f, 14.0f},
    {UiFrame::Stand, {0.0f, 0.0f, 0.0f, 0.0f}, kSand, {0.0f, 0.0f, 0.0f, 0.0f}, kSand, 3.0f, 18.0f},
}};

/// What a disabled frame turns to: its colours greyed and dimmed alike, so a locked button
/// reads as locked whatever its kind.
Color Greyed(Color c) {
    const float grey = (c.r + c.g + c.b) / 3.0f;
    return {grey * 0.6f, grey * 0.6f, grey * 0.6f, c.a};
}

}  // namespace

void FramePieces(const UiRect& r, UiFrame frame, FrameState state, float scale, float alpha,
                 std::vector<FramePiece>& pieces) {
    const auto look = std::find_if(kLooks.begin(), kLooks.end(),
                                   [frame](const FrameLook& l) { return l.frame == frame; });
    if (look == kLooks.end() || r.width <= 0.0f || r.height <= 0.0f) return;
    const auto tint = [&](Color c) {
        if (state == FrameState::Disabled) c = Greyed(c);
        c.a *= alpha;
        return c;
    };
    // The slices keep their canvas size; a widget smaller than two corners gets smaller ones.
    const float rim = std::max(1.0f, look->rimWidth * scale);
    const float corner = std::min({look->cornerSide * scale, r.width * 0.25f, r.height * 0.25f});
    const float right = r.x + r.width, bottom = r.y + r.height;
    pieces.push_back({{r.x + rim, r.y + rim, r.width - 2 * rim, r.height - 2 * rim}, tint(look->body)});
    pieces.push_back({{r.x + rim, r.y + rim, r.width - 2 * rim, rim}, tint(look->light)});
    pieces.push_back({{r.x, r.y, r.width, rim}, tint(look->rim)});
    pieces.push_back({{r.x, bottom - rim, r.width, rim}, tint(look->rim)});
    pieces.push_back({{r.x, r.y, rim, r.height}, tint(look->rim)});
    pieces.push_back({{right - rim, r.y, rim, r.height}, tint(look->rim)});
    for (const Vec2 at : {Vec2{r.x, r.y}, Vec2{right - corner, r.y}, Vec2{r.x, bottom - corner},
                          Vec2{right - corner, bottom - corner}})
        pieces.push_back({{at.x, at.y, corner, corner}, tint(look->corner)});
}

}  // namespace platform::render
