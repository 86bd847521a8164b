#pragma once

// Only platform/render builds this: its library and its own tests define SOLDIER_MODULE_RENDER.
#if !defined(SOLDIER_MODULE_RENDER)
#error "platform/render/internal/model_pass.h is internal to platform/render; include platform/render/renderer.h instead"
#endif

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/model/model.h"
#include "platform/render/internal/shadow_pass.h"
#include "platform/view/keyframe_renderer.h"

namespace platform::render {

/// What the scene's lighting and fog are this frame, for the art's shader.
struct SceneLighting {
    Matrix4 viewProjection;
    Vec3 toLight;
    Color lightColor;
    Color ambient;
    Vec3 camera;
    Color fogColor;
    Vec3 fog;  // start, end, on
    /// The sun's shadow map drawn this frame; null draws without shadows.
    const ShadowPass* shadow = nullptr;
};

/// Draws the art's keyframe meshes (see KeyframeRenderer): each one sent to the card once with
/// every frame, and drawn with the two frames of its pose blended in the vertex shader. What
/// cannot be loaded is said once in the log and left to its stand-ins.
class ModelPass {
public:
    explicit ModelPass(Engine& engine) : engine_(engine) {}
    ~ModelPass();
    ModelPass(const ModelPass&) = delete;
    ModelPass& operator=(const ModelPass&) = delete;

    bool Setup(std::string& error);

    /// Poses this frame's models and lists the stand-ins they hide (sorted, for a binary search).
    /// Seen through another camera than the player's own (`firstPerson` false), the models made
    /// to stand over the world take their place in it like any other.
    void Collect(std::vector<const MeshRenderer*>& hidden, bool firstPerson);
    /// Draws the models collected, those over the world (`onTop`) or the others.
    int Draw(const SceneLighting& lighting, bool onTop);
    /// Draws the models in the world (not those over it) into the bound shadow map.
    int DrawCasters(const Matrix4& lightViewProjection);
    int Count() const { return static_cast<int>(items_.size()); }
    bool AnyOnTop() const {
        for (const Item& item : items_)
            if (item.onTop) return true;
        return false;
    }

    /// Loads every model of the loaded scenes, on or not yet (the first drawing of each would
    /// do it anyway).
    void Preload();
    /// Bytes of the skins on the card.
    std::size_t TextureBytes() const { return textureBytes_; }

private:
    struct GpuModel {
        std::shared_ptr<const KeyframeMesh> mesh;
        std::shared_ptr<const AnimationTable> clips;
        std::shared_ptr<const TagTable> tags;
        Vec3 min{}, max{};
        unsigned vao = 0, frames = 0, uvs = 0, indices = 0;
    };
    struct Item {
        const KeyframeRenderer* source;
        const GpuModel* model;
        unsigned texture;
        Matrix4 world;
        KeyframePose pose;
        Color tint;
        bool onTop;
    };

    /// Where a program of the pass reads a model's place and pose.
    struct PoseUniforms {
        int viewProjection = -1, model = -1, scaleA = -1, offsetA = -1, scaleB = -1, offsetB = -1, blend = -1,
            skin = -1;
        void Find(unsigned program);
    };

    /// Draws one posed model with the bound program, whose locations `uniforms` holds.
    void Submit(const Item& item, const PoseUniforms& uniforms) const;
    const GpuModel* Model(const KeyframeRenderer& renderer);
    unsigned Texture(const std::string& path);
    bool ArtAvailable();
    Matrix4 Fit(const KeyframeRenderer& renderer, const GpuModel& model) const;
    KeyframePose Pose(const KeyframeRenderer& renderer, const GpuModel& model) const;
    void Say(const std::string& what);

    Engine& engine_;
    unsigned program_ = 0, casterProgram_ = 0;
    PoseUniforms pose_, casterPose_;
    ShadowUniforms shadow_;
    int uTint_ = -1, uToLight_ = -1, uLightColor_ = -1, uAmbient_ = -1, uCamera_ = -1, uFogColor_ = -1,
        uFog_ = -1;
    unsigned white_ = 0;
    /// By path; a null entry is a path that failed (said once).
    std::unordered_map<std::string, std::unique_ptr<GpuModel>> models_;
    std::unordered_map<std::string, unsigned> textures_;
    std::size_t textureBytes_ = 0;
    int availability_ = -1;  // unknown, 0 no, 1 yes
    bool preloading_ = false;
    std::vector<Item> items_;
};

}  // namespace platform::render
