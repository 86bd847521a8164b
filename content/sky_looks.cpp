/*
 * Picks a scene's row from a fixed table by name and writes it into the engine's shared render
 * settings, then derives fog and ambient light from that row and the horizon colour already there.
 */
#include "content/sky_looks.h"

#include "content/scenes.h"
#include "platform/core/engine.h"
#include "platform/view/render_settings.h"

namespace content {

void LookTheSky(std::string_view scene) {
    struct Sky {
        std::string_view scene;
        platform::Color zenith;
        float cloudCover;
        platform::Color cloudColor, sunColor;
    };
    static constexpr Sky kSkies[] = {
        {kLobby, {0.26f, 0.46f, 0.80f, 1.0f}, 0.30f, {1.0f, 0.98f, 0.95f, 1.0f}, {1.0f, 0.96f, 0.84f, 1.0f}},
        {kDesertOutpost, {0.20f, 0.40f, 0.78f, 1.0f}, 0.22f, {1.0f, 0.98f, 0.94f, 1.0f}, {1.0f, 0.95f, 0.80f, 1.0f}},
        {kMountainVillage, {0.28f, 0.44f, 0.72f, 1.0f}, 0.50f, {0.96f, 0.97f, 1.0f, 1.0f}, {1.0f, 0.97f, 0.90f, 1.0f}},
        {kRiverBase, {0.30f, 0.45f, 0.62f, 1.0f}, 0.55f, {0.92f, 0.93f, 0.95f, 1.0f}, {1.0f, 0.96f, 0.88f, 1.0f}},
        // The ruins lie under a low grey lid of cloud.
        {kCityRuins, {0.44f, 0.48f, 0.55f, 1.0f}, 0.85f, {0.72f, 0.73f, 0.75f, 1.0f}, {0.95f, 0.92f, 0.86f, 1.0f}},
        {kHarbour, {0.24f, 0.38f, 0.62f, 1.0f}, 0.45f, {0.95f, 0.96f, 0.98f, 1.0f}, {1.0f, 0.95f, 0.85f, 1.0f}},
        // Late in the day over the forest: a warm, low sun.
        {kForestCamp, {0.28f, 0.38f, 0.52f, 1.0f}, 0.60f, {0.96f, 0.88f, 0.80f, 1.0f}, {1.0f, 0.80f, 0.55f, 1.0f}},
    };
    platform::RenderSettings& settings = platform::Engine::Current().Get<platform::RenderSettings>();
    for (const Sky& sky : kSkies) {
        // The names in the table differ, so at most one row is applied; with no match every
        // setting stays as it was, the sky kind included.
        if (sky.scene != scene) continue;
        settings.sky.kind = platform::SkyKind::Open;
        settings.sky.zenith = sky.zenith;
        settings.sky.cloudCover = sky.cloudCover;
        settings.sky.cloudColor = sky.cloudColor;
        settings.sky.sunColor = sky.sunColor;
        // Reads skyColor without setting it, so the scene's horizon colour must be in place before
        // this call.
        settings.fogColor = settings.skyColor;
        const platform::Color mid = platform::Color::Lerp(settings.skyColor, sky.zenith, 0.5f);
        // A 0.40 grey moved 35% towards the sky's middle tone: a middle blue of 0.60 gives 0.40 +
        // 0.35 * 0.20 = 0.47.
        settings.ambientLight = platform::Color::Lerp({0.40f, 0.40f, 0.40f, 1.0f}, mid, 0.35f);
    }
}

}  // namespace content
