#pragma once

// Only platform/render builds this: its library and its own tests define SOLDIER_MODULE_RENDER.
#if !defined(SOLDIER_MODULE_RENDER)
#error "platform/render/internal/ui_theme.h is internal to platform/render; include platform/render/renderer.h instead"
#endif

#include <vector>

#include "platform/base/math.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui.h"

// The menus' one look: framed windows, tiles and buttons in olive, sand and steel with one
// accent for the action button, cut into flat pieces the renderer fills. Internal to the renderer.

namespace platform::render {

/// One flat-coloured rectangle of a frame, in screen pixels.
struct FramePiece {
    UiRect rect;
    Color color;
};

/// What state the framed widget is in, as a player reads it off the frame.
enum class FrameState { Normal, Disabled };

/// The pieces of `frame` drawn over `r` (nine-slice: a body, four edges and four corner plates
/// that keep their size whatever the size of the widget), `scale` pixels per canvas unit, its
/// opacity `alpha`. Appends to `pieces`; None appends nothing.
void FramePieces(const UiRect& r, UiFrame frame, FrameState state, float scale, float alpha,
                 std::vector<FramePiece>& pieces);

}  // namespace platform::render
