#pragma once

// The view module: what a scene looks like, as plain values. It owns the cameras and lights (here),
// the mesh and keyframe renderers, the particle emitters and the scene-wide render settings. It
// never draws: headless runs only carry these fields, and the render module reads them to draw a
// frame.

#include <string_view>

#include "platform/core/script.h"

namespace platform {

/// A camera. Headless it only carries its settings. Two questions pick one out: the main camera
/// (the enabled camera on the active object tagged "MainCamera": the player's eyes, whose rays
/// aim and whose ears hear) and the shown camera (the one the screen draws). They differ while
/// a flight over the level or a companion's view is on.
class Camera : public Script<Camera> {
public:
    static constexpr std::string_view kTypeName = "Camera";

    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Of the cameras that are on, the deepest is the one shown: a view switched on for a while
    /// (a flight, a companion's eyes) stands deeper than the one it interrupts.
    float depth = 0.0f;

    /// The main camera of the loaded scenes, or null.
    static Camera* Main();
    /// The camera the screen shows, or null: of the enabled cameras on active objects of the
    /// loaded scenes, the one of the greatest depth, and between equals the one switched on
    /// last, so the screen follows whichever view the game turned to.
    static Camera* Shown();

    void OnEnable() override;
    void OnDisable() override;
};

/// A light source.
class Light : public Script<Light> {
public:
    static constexpr std::string_view kTypeName = "Light";

    enum class Type { Directional, Point, Spot };
    Type type = Type::Point;
    float intensity = 1.0f;
    float range = 10.0f;
    Color color = Color::White();
};

}  // namespace platform
