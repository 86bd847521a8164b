#pragma once

// Only platform/render builds this: its library and its own tests define SOLDIER_MODULE_RENDER.
#if !defined(SOLDIER_MODULE_RENDER)
#error "platform/render/internal/shape_distance.h is internal to platform/render; include platform/render/renderer.h instead"
#endif

// Signed distances to the simple shapes the interface's drawn icons are made of, in the icon's
// own square (u, v): below zero inside, zero on the edge. The glyph atlas and the HUD's drawn
// likenesses both cut their shapes from these.

#include <algorithm>
#include <cmath>

namespace platform::render {

inline float Circle(float u, float v, float cx, float cy, float r) { return std::hypot(u - cx, v - cy) - r; }

/// A ring round the middle of radius `r`.
inline float Ring(float u, float v, float r, float thickness) {
    return std::fabs(std::hypot(u, v) - r) - thickness * 0.5f;
}

/// A box of half sizes `hw` by `hh` about (cx, cy).
inline float Box(float u, float v, float cx, float cy, float hw, float hh) {
    const float dx = std::fabs(u - cx) - hw;
    const float dy = std::fabs(v - cy) - hh;
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
}

/// Distance to the segment from (ax, ay) to (bx, by), minus half its width.
inline float Segment(float u, float v, float ax, float ay, float bx, float by, float width) {
    const float px = u - ax, py = v - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - width * 0.5f;
}

}  // namespace platform::render
