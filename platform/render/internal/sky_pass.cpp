/*
 * Paints the sky behind the scene with a single triangle: a gradient from horizon to zenith, the
 * sun with its glow, and drifting clouds. Setup links the program, looks up its uniforms and fills
 * the cloud texture once with noise made on the processor. Draw then sends the view and the look
 * as uniforms and lets the fragment shader work out each pixel from its direction. It belongs
 * after the solid scene, in a framebuffer with depth, since it fills only pixels still at the
 * cleared far depth.
 */
#include "platform/render/internal/sky_pass.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/render/internal/shader_program.h"

namespace platform::render {
namespace {

// One triangle past the screen's corners at the far plane, its corners numbered by the
// vertex: no buffer.
constexpr const char* kSkyVertex = R"(
precision highp float;
out vec2 vView;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vView = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Each pixel's direction is forward plus its screen position times right and up, so the lengths of
// those two set how wide the view is. The square root makes the horizon's colour give way quickly
// just above it. Dividing by height plus 0.12 spreads the cloud pattern towards the horizon
// without dividing by zero there. Cover lowers the noise threshold: at 0.4, clouds begin at a
// noise of 0.5 and are full at 0.75.
constexpr const char* kSkyFragment = R"(
precision mediump float;
in vec2 vView;
uniform highp vec3 uForward;
uniform highp vec3 uRight;
uniform highp vec3 uUp;
uniform highp vec3 uToLight;
uniform highp vec3 uSun;  // cosines of the glow's and the disc's edges, on
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunColor;
uniform vec3 uCloudColor;
uniform float uCover;
uniform vec2 uTurn;  // cosine and sine of the clouds' turn
uniform sampler2D uClouds;
out vec4 fragColor;
void main() {
    highp vec3 dir = normalize(uForward + vView.x * uRight + vView.y * uUp);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 colour = mix(uHorizon, uZenith, sqrt(up));
    if (uSun.z > 0.0) {
        highp float s = dot(dir, uToLight);
        colour += uSunColor * 0.4 * pow(max(s, 0.0), 40.0);
        colour = mix(colour, uSunColor, smoothstep(uSun.x, uSun.y, s));
    }
    // Clouds on a dome overhead: the far ones squeezed towards the horizon and lost in its haze.
    if (uCover > 0.0 && dir.y > 0.0) {
        highp vec2 p = dir.xz / (dir.y + 0.12);
        p = vec2(p.x * uTurn.x - p.y * uTurn.y, p.x * uTurn.y + p.y * uTurn.x) * 0.22;
        float n = texture(uClouds, p).r * 0.7 + texture(uClouds, p * 3.1 + 0.37).r * 0.3;
        float cloud = smoothstep(0.9 - uCover, 1.15 - uCover, n) * smoothstep(0.0, 0.3, dir.y);
        // Their thick middles are darker than their sunlit rims.
        vec3 shade = uCloudColor * (1.0 - 0.25 * smoothstep(1.0 - uCover, 1.5 - uCover, n));
        colour = mix(colour, shade, cloud * 0.92);
    }
    fragColor = vec4(colour, 1.0);
}
)";

// Texels a side. The grids of 4 to 32 cells divide it evenly, so the finest still has four texels
// a cell to blend over.
constexpr int kCloudSize = 128;

/// Noise that tiles over the texture: random heights on a `cells` grid, smoothly blended,
/// four grids summed from coarse to fine.
std::vector<std::uint8_t> CloudNoise() {
    // A fixed seed gives the same clouds on every run. It must not be zero, because the shifts and
    // xors below would then yield zero for ever.
    std::uint32_t state = 0x2545F491u;
    const auto next = [&] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xFFFF) / 65535.0f;
    };
    std::vector<float> sum(static_cast<std::size_t>(kCloudSize) * kCloudSize, 0.0f);
    float weight = 0.5f;
    // The weights run 0.5, 0.25, 0.125 and 0.0625, so finer grids add detail without hiding the
    // broad shapes.
    for (int cells = 4; cells <= 32; cells *= 2, weight *= 0.5f) {
        std::vector<float> grid(static_cast<std::size_t>(cells) * cells);
        for (float& g : grid) g = next();
        const auto at = [&](int x, int y) {
            // Wraps both ways round: on the 4-cell grid, column 4 reads column 0. The right and
            // bottom edges so blend into the left and top ones, which lets the texture repeat
            // without a seam.
            const int row = (y % cells + cells) % cells, column = (x % cells + cells) % cells;
            return grid[static_cast<std::size_t>(row) * static_cast<std::size_t>(cells) + static_cast<std::size_t>(column)];
        };
        const float step = static_cast<float>(cells) / kCloudSize;
        for (int y = 0; y < kCloudSize; ++y) {
            for (int x = 0; x < kCloudSize; ++x) {
                const float fx = x * step, fy = y * step;
                const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
                const float tx = fx - ix, ty = fy - iy;
                // Eases the blend so that its slope is zero at each grid point and the cells leave
                // no creases. On the 4-cell grid, x = 40 gives fx = 1.25, so tx is 0.25 and sx is
                // 0.15625.
                const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
                const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * sx;
                const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * sx;
                sum[static_cast<std::size_t>(y) * kCloudSize + static_cast<std::size_t>(x)] += weight * (top + (bottom - top) * sy);
            }
        }
    }
    // Stretched over the whole range, so a cover of a fifth shows a fifth of the sky's share.
    float low = sum[0], high = sum[0];
    for (float v : sum) low = std::fmin(low, v), high = std::fmax(high, v);
    // The floor avoids a division by zero if all the sums were equal.
    const float range = std::fmax(high - low, 1e-6f);
    std::vector<std::uint8_t> texels(sum.size());
    for (std::size_t i = 0; i < sum.size(); ++i)
        texels[i] = static_cast<std::uint8_t>(std::lround((sum[i] - low) / range * 255.0f));
    return texels;
}

}  // namespace

SkyPass::~SkyPass() {
    if (clouds_) glDeleteTextures(1, &clouds_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

// Must succeed before Draw. If the program does not link, it returns before making the vertex
// array or the texture.
bool SkyPass::Setup(std::string& error) {
    program_ = LinkProgram(kSkyVertex, kSkyFragment, "the sky's shaders", error);
    if (!program_) return false;
    const auto at = [&](const char* name) { return glGetUniformLocation(program_, name); };
    uForward_ = at("uForward");
    uRight_ = at("uRight");
    uUp_ = at("uUp");
    uToLight_ = at("uToLight");
    uSun_ = at("uSun");
    uZenith_ = at("uZenith");
    uHorizon_ = at("uHorizon");
    uSunColor_ = at("uSunColor");
    uCloudColor_ = at("uCloudColor");
    uCover_ = at("uCover");
    uTurn_ = at("uTurn");
    uClouds_ = at("uClouds");
    // The shader reads no attributes, but a core profile still refuses to draw without a vertex
    // array bound.
    glGenVertexArrays(1, &vao_);
    const std::vector<std::uint8_t> noise = CloudNoise();
    glGenTextures(1, &clouds_);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    // The noise is one byte a texel with no padding between rows; GL's default alignment of 4 is
    // put back after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kCloudSize, kCloudSize, 0, GL_RED, GL_UNSIGNED_BYTE, noise.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The minifying filter below reads the smaller copies, and without them the texture would be
    // incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Cloud coordinates run well outside 0 ... 1, so the picture has to repeat, which its tiling
    // noise allows.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return true;
}

// For 128 texels a side this gives 21845 bytes.
std::size_t SkyPass::TextureBytes() const {
    // The picture and its smaller copies come to a third more than itself.
    return clouds_ ? static_cast<std::size_t>(kCloudSize) * kCloudSize * 4 / 3 : 0;
}

void SkyPass::Draw(const SkyView& view, const SkyLook& look, Color horizon) {
    // At the far plane, so only where nothing is drawn yet.
    glEnable(GL_DEPTH_TEST);
    // The triangle's depth is exactly 1, the same as a cleared pixel, so GL_LESS would reject all
    // of it.
    glDepthFunc(GL_LEQUAL);
    // The sky tests depth but leaves it as the scene wrote it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(program_);
    glUniform3f(uForward_, view.forward.x, view.forward.y, view.forward.z);
    glUniform3f(uRight_, view.right.x, view.right.y, view.right.z);
    glUniform3f(uUp_, view.up.x, view.up.y, view.up.z);
    glUniform3f(uToLight_, view.toLight.x, view.toLight.y, view.toLight.z);
    // `sunSize` is the disc's width in degrees, so half of it is the radius; a negative size
    // counts as none.
    const float radius = std::fmax(look.sunSize, 0.0f) * 0.5f * mathf::kDeg2Rad;
    // Cosines fall as angles grow, so the wider angle comes first, as smoothstep needs its lower
    // edge first. A size of 2 gives a radius of 1 degree, and the disc fades in from 1.25 degrees
    // to 0.8. At radius 0 both edges would meet, so the sun is switched off.
    glUniform3f(uSun_, std::cos(radius * 1.25f), std::cos(radius * 0.8f), view.sun && radius > 0.0f ? 1.0f : 0.0f);
    glUniform3f(uZenith_, look.zenith.r, look.zenith.g, look.zenith.b);
    glUniform3f(uHorizon_, horizon.r, horizon.g, horizon.b);
    glUniform3f(uSunColor_, look.sunColor.r, look.sunColor.g, look.sunColor.b);
    glUniform3f(uCloudColor_, look.cloudColor.r, look.cloudColor.g, look.cloudColor.b);
    glUniform1f(uCover_, mathf::Clamp01(look.cloudCover));
    // The sine and cosine are worked out once here instead of for every pixel.
    const float turn = view.rotation * mathf::kDeg2Rad;
    glUniform2f(uTurn_, std::cos(turn), std::sin(turn));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, clouds_);
    glUniform1i(uClouds_, 0);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Depth testing and writing go back to the usual, but culling and blending stay off for
    // whatever draws next.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

}  // namespace platform::render
