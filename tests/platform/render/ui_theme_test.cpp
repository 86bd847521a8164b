// The menus' framed looks as the renderer cuts them: nine-slice corners that keep their size,
// and the disabled and see-through states.

#include <gtest/gtest.h>

#include <vector>

#include "platform/render/internal/ui_theme.h"

namespace platform::render {
namespace {

std::vector<FramePiece> Pieces(const UiRect& r, UiFrame frame, FrameState state = FrameState::Normal,
                               float scale = 1.0f, float alpha = 1.0f) {
    std::vector<FramePiece> pieces;
    FramePieces(r, frame, state, scale, alpha, pieces);
    return pieces;
}

/// The corner plates: the pieces that touch two edges of the widget and are square.
std::vector<UiRect> Corners(const std::vector<FramePiece>& pieces, const UiRect& r) {
    std::vector<UiRect> corners;
    for (const FramePiece& piece : pieces) {
        const UiRect& p = piece.rect;
        const bool left = p.x == r.x, right = p.x + p.width == r.x + r.width;
        const bool top = p.y == r.y, bottom = p.y + p.height == r.y + r.height;
        if ((left != right) && (top != bottom) && p.width == p.height) corners.push_back(p);
    }
    return corners;
}

TEST(UiTheme, CornersKeepTheirSizeWhateverTheWidgetsSizeAndShrinkOnlyToFit) {
    struct Case {
        UiRect rect;
        float scale;
        float corner;
    };
    // A button's plates are 8 canvas units; at twice the scale 16 pixels; on a widget only 20
    // high a quarter of it, so that the four never meet.
    for (const Case& c : {Case{{10, 20, 200, 64}, 1.0f, 8.0f}, Case{{0, 0, 600, 300}, 1.0f, 8.0f},
                          Case{{0, 0, 600, 300}, 2.0f, 16.0f}, Case{{5, 5, 200, 20}, 1.0f, 5.0f}}) {
        const std::vector<UiRect> corners = Corners(Pieces(c.rect, UiFrame::Button, FrameState::Normal, c.scale), c.rect);
        ASSERT_EQ(corners.size(), 4u) << c.rect.width << " x " << c.rect.height;
        for (const UiRect& corner : corners) EXPECT_FLOAT_EQ(corner.width, c.corner);
    }
}

TEST(UiTheme, DisabledFramesAreGreyAndTheWidgetsOpacityCarriesOver) {
    const UiRect r{0, 0, 240, 72};
    for (const UiFrame frame : {UiFrame::Window, UiFrame::Tile, UiFrame::Button, UiFrame::Action}) {
        const std::vector<FramePiece> normal = Pieces(r, frame);
        const std::vector<FramePiece> disabled = Pieces(r, frame, FrameState::Disabled, 1.0f, 0.5f);
        ASSERT_EQ(normal.size(), disabled.size());
        bool coloured = false;
        for (std::size_t i = 0; i < normal.size(); ++i) {
            const Color& c = normal[i].color;
            const Color& d = disabled[i].color;
            coloured = coloured || c.r != c.g || c.g != c.b;
            EXPECT_FLOAT_EQ(d.r, d.g);
            EXPECT_FLOAT_EQ(d.g, d.b);
            EXPECT_FLOAT_EQ(d.a, c.a * 0.5f);
        }
        EXPECT_TRUE(coloured) << "a live frame is drawn in the palette's colours";
    }
    EXPECT_TRUE(Pieces(r, UiFrame::None).empty());
    EXPECT_TRUE(Pieces({0, 0, 0, 40}, UiFrame::Button).empty());
}

}  // namespace
}  // namespace platform::render
