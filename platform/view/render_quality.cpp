#include "platform/view/render_quality.h"

#include <array>
#include <cstddef>

namespace platform {
namespace {

struct QualityParts {
    GraphicsQuality level;
    int shadowMapSize;
    bool normalMaps;
    float resolutionScale;
    float drawDistance;
    int multisamples;
};

// A phone that struggles gets a quarter of the pixels, no shadow pass and a near horizon; the
// middle level keeps the shadows on a coarser map.
constexpr std::array<QualityParts, 3> kParts{{
    {GraphicsQuality::VeryLow, 0, false, 0.5f, 70.0f, 1},
    {GraphicsQuality::Low, 1024, true, 1.0f, 0.0f, 1},
    {GraphicsQuality::High, 2048, true, 1.0f, 0.0f, 4},
}};
static_assert(kParts[0].level == GraphicsQuality::VeryLow && kParts[1].level == GraphicsQuality::Low &&
              kParts[2].level == GraphicsQuality::High);

}  // namespace

void RenderQuality::Choose(GraphicsQuality quality) {
    const QualityParts& parts = kParts[static_cast<std::size_t>(quality)];
    level = quality;
    shadowMapSize = parts.shadowMapSize;
    normalMaps = parts.normalMaps;
    resolutionScale = parts.resolutionScale;
    drawDistance = parts.drawDistance;
    multisamples = parts.multisamples;
}

}  // namespace platform
