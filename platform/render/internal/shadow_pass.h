#pragma once

// Only platform/render builds this: its library and its own tests define SOLDIER_MODULE_RENDER.
#if !defined(SOLDIER_MODULE_RENDER)
#error "platform/render/internal/shadow_pass.h is internal to platform/render; include platform/render/renderer.h instead"
#endif

#include <cstddef>
#include <string>

#include "platform/base/math.h"

namespace platform::render {

/// The texture unit the shadow map is read from, away from the ones the surfaces' pictures use.
inline constexpr int kShadowUnit = 5;

/// A fragment shader body with the sun's shadow term before it: `float SunShadow(vec3 world,
/// vec3 normal)`, 1 in the sun and down to 0 in shadow, for the body to scale its sunlight by.
std::string WithShadowTerm(const char* fragmentBody);

/// Where a program reads the shadow term's uniforms.
struct ShadowUniforms {
    int map = -1, matrix = -1, params = -1;
    void Find(unsigned program);
};

/// The sun's shadow: the depth of everything that casts one, seen from the sun over a square of
/// the play area round the camera, drawn into a depth texture before the view. Surfaces then
/// compare their own depth with it at four points, each filtered by the card, for soft edges.
class ShadowPass {
public:
    ShadowPass() = default;
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    bool Setup(std::string& error);

    /// Makes the map `size` texels a side (0 frees it). False when the driver cannot, which
    /// leaves no map: the view is then drawn without shadows.
    bool Resize(int size);
    bool Active() const { return texture_ != 0; }

    /// Aims the sun's view at a square `reach` metres each way round `centre`, lit from
    /// `toLight`; moved only in whole texels, so shadow edges stand still as the camera moves.
    void Aim(Vec3 centre, Vec3 toLight, float reach);

    /// Binds the map's framebuffer and program to draw casters into; ends with the framebuffer
    /// `restore` bound again at the viewport given.
    void Begin();
    void End(unsigned restore, int width, int height);
    /// Where the shape's instanced casters program reads the sun's view.
    unsigned Program() const { return program_; }
    const Matrix4& LightViewProjection() const { return lightViewProjection_; }

    /// Sets the term's uniforms of the bound program (the map unbound reads as no shadow).
    void Apply(const ShadowUniforms& uniforms) const;
    /// Binds the map to its unit (kShadowUnit).
    void BindMap() const;
    std::size_t TextureBytes() const;

private:
    unsigned program_ = 0, framebuffer_ = 0, texture_ = 0;
    int uLightViewProjection_ = -1;
    int size_ = 0;
    float texelWorld_ = 0.0f;
    Matrix4 lightViewProjection_ = Matrix4::Identity();
    Matrix4 shadowMatrix_ = Matrix4::Identity();
};

}  // namespace platform::render
