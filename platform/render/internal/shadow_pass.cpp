/*
 * Draws the depth of the shadow casters as the sun sees them into a texture, and gives other
 * programs the GLSL and uniforms to test their surfaces against it. Setup comes first, then Resize
 * to make the map; Aim follows, because its texel snapping needs the map's size. Each map is drawn
 * between Begin, which sends Aim's matrix to the caster program, and End. Surface programs built
 * with WithShadowTerm then get their values from Apply and the texture from BindMap.
 */
#include "platform/render/internal/shadow_pass.h"

#include <epoxy/gl.h>

#include <cmath>

#include "platform/render/internal/shader_program.h"

namespace platform::render {
namespace {

// Each of the term's four taps is filtered by the card between four texels (a compare-mode
// depth texture with linear filtering), so together they soften the edge over about three.
// It keeps to explicit precisions: it sits before the body's own default.
constexpr const char* kShadowTerm = R"(
uniform highp sampler2DShadow uShadowMap;
uniform highp mat4 uShadowMatrix;
uniform highp vec3 uShadow;  // on, one texel of the map, a texel's width in metres
highp float SunShadow(highp vec3 world, highp vec3 normal) {
    if (uShadow.x < 0.5) return 1.0;
    // Lifted off the surface by a texel or so, so no surface shadows itself.
    highp vec4 p = uShadowMatrix * vec4(world + normal * (uShadow.z * 1.5), 1.0);
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    highp float t = uShadow.y * 0.75;
    highp float z = p.z - 0.0008;
    highp float lit = texture(uShadowMap, vec3(p.x - t, p.y - t, z)) + texture(uShadowMap, vec3(p.x + t, p.y - t, z)) +
                      texture(uShadowMap, vec3(p.x - t, p.y + t, z)) + texture(uShadowMap, vec3(p.x + t, p.y + t, z));
    return lit * 0.25;
}
)";

// The model matrix arrives as four column vectors at locations 2 to 5, so whatever draws with this
// program must feed those as well as the position at 0.
constexpr const char* kCasterVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

// Nothing to colour: the depth test writes the map by itself.
constexpr const char* kCasterFragment = R"(
precision mediump float;
void main() {}
)";

}  // namespace

// The body must not carry a version line of its own, since LinkProgram puts one before the whole
// text.
std::string WithShadowTerm(const char* fragmentBody) { return std::string(kShadowTerm) + fragmentBody; }

// A name the program does not use gives -1, which the glUniform calls in Apply ignore.
void ShadowUniforms::Find(unsigned program) {
    map = glGetUniformLocation(program, "uShadowMap");
    matrix = glGetUniformLocation(program, "uShadowMatrix");
    params = glGetUniformLocation(program, "uShadow");
}

ShadowPass::~ShadowPass() {
    Resize(0);
    if (program_) glDeleteProgram(program_);
}

bool ShadowPass::Setup(std::string& error) {
    program_ = LinkProgram(kCasterVertex, kCasterFragment, "the shadow's shaders", error);
    if (!program_) return false;
    uLightViewProjection_ = glGetUniformLocation(program_, "uLightViewProjection");
    return true;
}

bool ShadowPass::Resize(int size) {
    // The same size again costs nothing, and 0 with no map falls out here as false.
    if (size == size_ && (size == 0 || texture_)) return texture_ != 0;
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    framebuffer_ = texture_ = 0;
    size_ = size;
    if (size <= 0) return false;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup return the result of a comparison instead of the depth: 1 where the surface
    // is no farther from the sun than the stored caster. With linear filtering the card blends
    // four such results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    GLint outer = 0;
    // The caller's framebuffer is remembered and bound again below, so a resize does not redirect
    // its drawing.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &outer);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    // There is no colour attachment, so drawing and reading colour are switched off; otherwise
    // desktop GL may report the framebuffer incomplete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(outer));
    if (!complete) {
        // Frees both objects and stops at the size check, so this goes one call deep and leaves
        // `size_` at 0.
        Resize(0);
        return false;
    }
    return true;
}

// Builds an orthographic view from three axes: right and up span the square, forward runs away
// from the sun. Dividing by `reach` and `depth` brings the box to -1 ... 1, with -1 in depth
// nearest the sun.
void ShadowPass::Aim(Vec3 centre, Vec3 toLight, float reach) {
    const Vec3 forward = (toLight * -1.0f).Normalized();
    // With the sun almost overhead, the y axis is nearly parallel to `forward` and their cross
    // product would shrink to nothing, so z takes its place.
    const Vec3 up0 = std::fabs(forward.y) > 0.99f ? Vec3{0.0f, 0.0f, 1.0f} : Vec3{0.0f, 1.0f, 0.0f};
    const Vec3 right = Vec3::Cross(up0, forward).Normalized();
    const Vec3 up = Vec3::Cross(forward, right);
    const float depth = reach * 1.5f;
    // For a reach of 40 and a 2048 map, a texel covers 80 / 2048 = 0.0390625 metres. A centre at
    // 1.0 along `right` is then 25.6 texels and snaps down to 25, or 0.9765625.
    texelWorld_ = size_ > 0 ? 2.0f * reach / static_cast<float>(size_) : 0.0f;
    const auto snap = [&](float v) { return texelWorld_ > 0.0f ? std::floor(v / texelWorld_) * texelWorld_ : v; };
    const float cx = snap(Vec3::Dot(right, centre)), cy = snap(Vec3::Dot(up, centre));
    // Depth needs no snapping: casters and surfaces go through the same matrix, so a shift along
    // the light moves both alike.
    const float cz = Vec3::Dot(forward, centre);
    Matrix4& m = lightViewProjection_;
    m = Matrix4::Identity();
    const Vec3 rows[3] = {right * (1.0f / reach), up * (1.0f / reach), forward * (1.0f / depth)};
    const float moves[3] = {-cx / reach, -cy / reach, -cz / depth};
    for (int row = 0; row < 3; ++row) {
        m(row, 0) = rows[row].x;
        m(row, 1) = rows[row].y;
        m(row, 2) = rows[row].z;
        m(row, 3) = moves[row];
    }
    // From the sun's clip space (-1 ... 1) to the map's texture coordinates and depth (0 ... 1).
    shadowMatrix_ = Matrix4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4::Scale({0.5f, 0.5f, 0.5f}) * m;
}

void ShadowPass::Begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_, size_);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // Keeps the caster nearest the sun in each texel.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Both sides cast: the ground's plane and open models have only one.
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    glUniformMatrix4fv(uLightViewProjection_, 1, GL_FALSE, lightViewProjection_.m.data());
}

// Puts back the framebuffer, viewport and culling only; the caster program, the depth settings and
// disabled blending stay as Begin left them.
void ShadowPass::End(unsigned restore, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, restore);
    glViewport(0, 0, width, height);
    glEnable(GL_CULL_FACE);
}

// Needs the program that `uniforms` was found in to be in use. Without a map the first parameter
// is 0, and SunShadow returns 1 before it samples anything.
void ShadowPass::Apply(const ShadowUniforms& uniforms) const {
    glUniform1i(uniforms.map, kShadowUnit);
    glUniformMatrix4fv(uniforms.matrix, 1, GL_FALSE, shadowMatrix_.m.data());
    glUniform3f(uniforms.params, texture_ ? 1.0f : 0.0f, size_ > 0 ? 1.0f / static_cast<float>(size_) : 0.0f,
                texelWorld_);
}

void ShadowPass::BindMap() const {
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Unit 0 is made active again, so a later bind that picks no unit does not replace the map.
    glActiveTexture(GL_TEXTURE0);
}

// A 2048 map counts as 2048 * 2048 * 4 bytes, or 16 MiB.
std::size_t ShadowPass::TextureBytes() const {
    // Twenty-four bits of depth take four bytes a texel on the card.
    return texture_ ? static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_) * 4 : 0;
}

}  // namespace platform::render
