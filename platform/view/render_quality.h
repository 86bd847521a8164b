#pragma once

#include "platform/core/engine.h"

namespace platform {

/// The graphics choices of the settings screen, lowest first.
enum class GraphicsQuality { VeryLow, Low, High };

/// How much the renderer draws: chosen as a whole from a graphics level (Choose), each part
/// read by the pass that depends on it. Unlike the look settings it is the player's choice, so
/// it outlives scenes.
class RenderQuality : public EngineService {
public:
    explicit RenderQuality(Engine&) { Choose(GraphicsQuality::High); }

    /// Sets every part below to what the level draws.
    void Choose(GraphicsQuality quality);

    GraphicsQuality level = GraphicsQuality::High;
    /// Side of the sun's shadow map in texels; 0 casts no shadows.
    int shadowMapSize = 0;
    /// Whether surfaces that have a normal map are drawn with it.
    bool normalMaps = false;
    /// The 3D view's share of the window's size on each side (the interface stays sharp).
    float resolutionScale = 1.0f;
    /// Nothing of the world is drawn past this many metres, the fog closing in before it; 0 no
    /// limit but the camera's own.
    float drawDistance = 0.0f;
    /// Samples per pixel of the 3D view, where the driver has them; 1 is none.
    int multisamples = 1;
};

}  // namespace platform
