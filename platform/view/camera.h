#pragma once

// The view module: what a scene looks like, as plain values. It owns the cameras and lights (here),
// the mesh and keyframe renderers, the particle emitters and the scene-wide render settings. It
// never draws: headless runs only carry these fields, and the render module reads them to draw a
// frame.

#include <string_view>

#include "platform/core/script.h"

namespace platform {

/// A camera. Headless it only carries its settings; the main camera is the enabled camera on
/// the active object tagged "MainCamera".
class Camera : public Script<Camera> {
public:
    static constexpr std::string_view kTypeName = "Camera";

    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Higher draws later, on top.
    float depth = 0.0f;

    /// The main camera of the loaded scenes, or null.
    static Camera* Main();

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
