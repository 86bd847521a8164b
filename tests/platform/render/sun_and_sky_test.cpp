// The sun's shadows and the open sky, drawn in an offscreen window and read back: a pillar on
// the ground seen from straight above with the sun low behind it, and a camera looking into
// the sun.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/test_fixture.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_renderer.h"
#include "platform/view/render_quality.h"
#include "platform/view/render_settings.h"
#include "platform/window/window.h"

namespace platform::test {
namespace {

struct Pixel {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

Pixel Of(Color c) {
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
}

int Distance(Pixel a, Pixel b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class SunAndSky : public EngineTest {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    void SetUp() override {
        LiveScene();
        camera = GameObject::Create("Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>()->fieldOfView = 60.0f;
        sun = GameObject::Create("Sun");
        sun->AddComponent<Light>()->type = Light::Type::Directional;
        window = std::make_unique<GameWindow>(engine, WindowOptions{kWidth, kHeight, "test", true, false});
        if (!window->Ready()) GTEST_SKIP() << "no offscreen window here: " << window->Error();
    }

    void Draw() {
        window->GetRenderer()->Draw(kWidth, kHeight);
        window->GetRenderer()->ReadPixels(kWidth, kHeight, rgba);
    }

    Pixel At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }

    /// The pixel a point of the ground shows at, from the camera straight above it `height` up.
    Pixel Ground(float x, float z, float height) const {
        const float perMetre = (kHeight * 0.5f) / (height * std::tan(30.0f * mathf::kDeg2Rad));
        return At(static_cast<int>(kWidth * 0.5f + x * perMetre), static_cast<int>(kHeight * 0.5f - z * perMetre));
    }

    GameObject* camera = nullptr;
    GameObject* sun = nullptr;
    std::unique_ptr<GameWindow> window;
    std::vector<std::uint8_t> rgba;
};

TEST_F(SunAndSky, APillarShadowsTheGroundBehindItAtEveryLevelThatHasShadows) {
    constexpr float kHeightAbove = 20.0f;
    camera->GetTransform().SetPosition({0.0f, kHeightAbove, 0.0f});
    camera->GetTransform().SetRotation(Quat::Euler(90.0f, 0.0f, 0.0f));  // looking down, +z up the screen
    // The sun low in the south: the pillar's shadow runs four metres north over the ground.
    sun->GetTransform().SetRotation(Quat::Euler(45.0f, 0.0f, 0.0f));
    MeshRenderer* ground = GameObject::Create("Ground")->AddComponent<MeshRenderer>();
    ground->shape = PrimitiveShape::Plane;
    ground->size = {40.0f, 1.0f, 40.0f};
    ground->color = {0.8f, 0.8f, 0.8f, 1.0f};
    GameObject* pillar = GameObject::Create("Pillar");
    pillar->GetTransform().SetPosition({0.0f, 2.0f, 0.0f});
    pillar->AddComponent<MeshRenderer>()->size = {1.0f, 4.0f, 1.0f};

    struct Case {
        GraphicsQuality level;
        bool shadowed;
    };
    for (const Case& c : {Case{GraphicsQuality::High, true}, Case{GraphicsQuality::Low, true},
                          Case{GraphicsQuality::VeryLow, false}}) {
        SCOPED_TRACE(static_cast<int>(c.level));
        engine.Get<RenderQuality>().Choose(c.level);
        Draw();
        const Pixel shade = Ground(0.0f, 3.0f, kHeightAbove);
        const Pixel sunlit = Ground(3.0f, 3.0f, kHeightAbove);
        if (c.shadowed) {
            EXPECT_LT(shade.Sum(), sunlit.Sum() - 150) << "no shadow behind the pillar";
            // The sky's light still reaches into it.
            EXPECT_GT(shade.Sum(), 3 * 50);
            EXPECT_GT(window->GetRenderer()->Stats().shadowDraws, 0);
        } else {
            EXPECT_LE(Distance(shade, sunlit), 6);
            EXPECT_EQ(window->GetRenderer()->Stats().shadowDraws, 0);
        }
        // In front of the pillar, towards the sun, the ground is lit alike.
        EXPECT_LE(Distance(Ground(0.0f, -3.0f, kHeightAbove), sunlit), 6);
    }
}

TEST_F(SunAndSky, AnOpenSkyRisesFromTheHorizonToTheZenithWithTheSunWhereTheLightComesFrom) {
    RenderSettings& settings = engine.Get<RenderSettings>();
    settings.sky.kind = SkyKind::Open;
    settings.sky.cloudCover = 0.0f;
    settings.sky.zenith = {0.1f, 0.2f, 0.7f, 1.0f};
    settings.sky.sunColor = {1.0f, 0.9f, 0.6f, 1.0f};
    settings.skyColor = {0.7f, 0.75f, 0.8f, 1.0f};
    // The light shines back along the camera's view: the sun stands in the middle of it.
    sun->GetTransform().SetRotation(Quat::Euler(0.0f, 180.0f, 0.0f));
    Draw();
    EXPECT_LE(Distance(At(kWidth / 2, kHeight / 2), Of(settings.sky.sunColor)), 6) << "no sun ahead";
    const Pixel top = At(kWidth / 4, 0);
    EXPECT_LT(Distance(top, Of(settings.sky.zenith)), Distance(top, Of(settings.skyColor)));
    EXPECT_LE(Distance(At(kWidth / 8, kHeight / 2), Of(settings.skyColor)), 12) << "the horizon is the sky colour";

    // Clouds cover part of it, in their own colour; a sky without a sun light shows no sun.
    settings.sky.cloudCover = 0.6f;
    settings.sky.cloudColor = {1.0f, 0.0f, 1.0f, 1.0f};
    camera->GetTransform().SetRotation(Quat::Euler(-60.0f, 0.0f, 0.0f));
    sun->SetActive(false);
    Draw();
    int clouded = 0;
    for (int y = 0; y < kHeight; y += 8)
        for (int x = 0; x < kWidth; x += 8)
            if (const Pixel p = At(x, y); p.r > p.g + 60 && p.b > p.g + 60) ++clouded;
    const int samples = (kHeight / 8) * (kWidth / 8);
    EXPECT_GT(clouded, samples / 10);
    EXPECT_LT(clouded, samples * 9 / 10);

    settings.sky.kind = SkyKind::Flat;
    Draw();
    EXPECT_LE(Distance(At(kWidth / 4, 0), Of(settings.skyColor)), 3) << "a flat sky is its one colour";
}

}  // namespace
}  // namespace platform::test
