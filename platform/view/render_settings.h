#pragma once

#include <map>
#include <string>
#include <string_view>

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

/// Scene-wide look settings: the sky material.
class RenderSettings : public EngineService {
public:
    explicit RenderSettings(Engine&) {}
    Material skybox{"Skybox"};
};

}  // namespace platform
