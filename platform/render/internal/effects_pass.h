#pragma once

// Only platform/render builds this: its library and its own tests define SOLDIER_MODULE_RENDER.
#if !defined(SOLDIER_MODULE_RENDER)
#error "platform/render/internal/effects_pass.h is internal to platform/render; include platform/render/renderer.h instead"
#endif

#include <array>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/view/mesh_renderer.h"
#include "platform/view/particles.h"

namespace platform::render {

/// The particles in flight for what the emitters emitted, drawn as camera-facing sprites from
/// the art package's effect pictures: animated through their frames, added to the light for
/// flashes, fire and sparks, blended for smoke, dust, chips and blood. Without the pictures it
/// says so once in the log and hands the particles to the renderer as plain coloured specks.
///
/// All its storage is reserved up front, so a steady frame allocates nothing.
class EffectsPass {
public:
    explicit EffectsPass(Engine& engine) : engine_(engine) {}
    ~EffectsPass();
    EffectsPass(const EffectsPass&) = delete;
    EffectsPass& operator=(const EffectsPass&) = delete;

    bool Setup(std::string& error);

    /// Reads the pictures and sends them to the card once (the first emission would anyway).
    void Preload();
    /// Takes in what the emitters emitted since the last frame and ages what flies by `dt`.
    void Step(float dt);
    /// Forgets every particle in flight (nothing is seen).
    void Clear();
    /// Whether the particles are drawn as sprites; false until loaded and without the art.
    bool Sprites() const { return texture_ != 0; }
    /// What its sprite sheet takes on the card (nothing before the sheet is made).
    std::size_t TextureBytes() const;
    /// The shapes the emitters stand in for their sprites while those are drawn (unsorted).
    void CollectHidden(std::vector<const MeshRenderer*>& hidden) const;

    /// A particle as the renderer draws it without sprites.
    struct Speck {
        Vec3 position;
        float size;
        Color color;
    };
    /// The particles as plain specks, when Sprites() is false.
    const std::vector<Speck>& Specks();
    int Count() const { return static_cast<int>(particles_.size()); }

    /// Draws the sprites over the scene's depth without writing it; returns the draw calls.
    int Draw(const Matrix4& viewProjection, Vec3 camera, Quat cameraRotation);

private:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age;
        float life;
        float size;
        float spin;
        float distance;  // squared, from the camera, for drawing far to near
        unsigned char look;
        unsigned char frame;  // the first frame, for a look that picks one at random
    };
    struct Tracked {
        Handle<ParticleSystem> system;
        long long seen = 0;
    };
    struct Vertex {
        float x, y, z, u, v;
        Color color;
    };

    float Random01();
    void Load();
    void Quad(const Particle& particle, Vec3 right, Vec3 up);

    Engine& engine_;
    unsigned program_ = 0, vao_ = 0, buffer_ = 0, texture_ = 0;
    int uViewProjection_ = -1, uSheet_ = -1;
    std::size_t capacity_ = 0;
    bool loaded_ = false;
    unsigned randomState_ = 12345u;
    /// Where each look's frames start in the sheet, by look.
    std::array<int, 16> firstCell_{};
    std::vector<Particle> particles_;
    std::vector<Tracked> tracked_;
    std::vector<Speck> specks_;
    std::vector<Vertex> vertices_;
};

}  // namespace platform::render
