#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/base/math.h"
#include "platform/core/engine.h"

namespace platform {

/// A material's named float properties (what shaders read).
class Material {
public:
    explicit Material(std::string name = {}) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    void SetFloat(std::string_view property, float value) { floats_[std::string(property)] = value; }
    /// 0 for a property never set.
    float GetFloat(std::string_view property) const {
        auto it = floats_.find(std::string(property));
        return it == floats_.end() ? 0.0f : it->second;
    }
    bool HasProperty(std::string_view property) const { return floats_.count(std::string(property)) > 0; }

private:
    std::string name_;
    std::map<std::string, float, std::less<>> floats_;
};

/// Whether the view shows a sky of its own behind the world, or only its one colour.
enum class SkyKind { Flat, Open };

/// The sky of a scene: from the horizon (the settings' sky colour, which the fog fades into) up
/// to the zenith, the sun's disc where the scene's sun light comes from, and drifting clouds.
struct SkyLook {
    SkyKind kind = SkyKind::Flat;
    Color zenith{0.30f, 0.48f, 0.80f, 1.0f};
    Color sunColor{1.0f, 0.95f, 0.80f, 1.0f};
    /// Across the sun's disc, in degrees.
    float sunSize = 2.0f;
    /// The share of the sky the clouds cover: 0 clear, 1 overcast.
    float cloudCover = 0.4f;
    Color cloudColor{1.0f, 1.0f, 1.0f, 1.0f};
};

/// Scene-wide look settings: the sky, the light that comes from everywhere, and the fog that
/// fades far things into the sky. Headless they are only values; a window draws with them.
class RenderSettings : public EngineService {
public:
    explicit RenderSettings(Engine&) {}
    Material skybox{"Skybox"};
    /// What the view shows where nothing is drawn.
    Color skyColor{0.56f, 0.70f, 0.86f, 1.0f};
    SkyLook sky;
    /// Added to every surface, lit or not.
    Color ambientLight{0.42f, 0.42f, 0.46f, 1.0f};
    bool fog = true;
    Color fogColor{0.62f, 0.72f, 0.84f, 1.0f};
    /// Fog starts at this distance from the camera and hides everything beyond the end.
    float fogStartDistance = 45.0f;
    float fogEndDistance = 180.0f;
};

}  // namespace platform
