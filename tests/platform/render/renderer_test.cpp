// Drawing a tiny scene into an offscreen window and reading the pixels back: solid and
// see-through shapes from the main camera over the sky, a canvas text on top, and the PNG
// writer screenshots go through.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/test_fixture.h"
#include "platform/ui/ui.h"
#include "platform/view/camera.h"
#include "platform/view/mesh_renderer.h"
#include "platform/view/render_settings.h"
#include "platform/window/window.h"

namespace platform::test {
namespace {

// Ints rather than bytes, so that differences can go negative and a failure message prints numbers
// instead of characters. Alpha is dropped.
struct Pixel {
    int r, g, b;
};

// Sets up a camera, a light and a red box, then a window over them. A test changes the scene,
// calls Draw, and only then reads colours with At, which sees the last frame read back.
class RendererTest : public EngineTest {
protected:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 360;

    void SetUp() override {
        LiveScene();
        GameObject* eye = GameObject::Create("Camera");
        eye->SetTag("MainCamera");
        eye->AddComponent<Camera>();
        GameObject* sun = GameObject::Create("Sun");
        sun->AddComponent<Light>()->type = Light::Type::Directional;  // shines along +z, at the box
        GameObject* box = GameObject::Create("Box");
        box->GetTransform().SetLocalPosition({0.0f, 0.0f, 5.0f});
        MeshRenderer* solid = box->AddComponent<MeshRenderer>();
        solid->color = Color::Red();
        solid->size = {2.0f, 2.0f, 2.0f};

        // The size given here has to match the one Draw reads back with and At indexes by.
        window = std::make_unique<GameWindow>(engine, WindowOptions{kWidth, kHeight, "test", true, false});
        // A machine that cannot open the window skips the test instead of failing it; skipping in
        // SetUp also keeps the test body from running.
        if (!window->Ready()) GTEST_SKIP() << "no offscreen window here: " << window->Error();
        ASSERT_EQ(window->Width(), kWidth);
        ASSERT_EQ(window->Height(), kHeight);
    }

    // Renders one frame and replaces `rgba` with it. Pixels taken earlier with At are copies, so
    // they can be compared with the new frame.
    void Draw() {
        Renderer& renderer = *window->GetRenderer();
        renderer.Draw(kWidth, kHeight);
        renderer.ReadPixels(kWidth, kHeight, rgba);
    }

    // Rows start at the top and each pixel takes 4 bytes: (320, 180) starts at (180 * 640 + 320) *
    // 4 = 462080. Nothing checks the range, so x and y must lie inside the window and Draw must
    // have run.
    Pixel At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }

    // Rounds to the nearest byte for channels from 0 to 1: 0.25 gives 63.75 + 0.5, cut to 64.
    static Pixel Expected(Color c) {
        return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
                static_cast<int>(c.b * 255 + 0.5f)};
    }

    // Members of this class are destroyed before its EngineTest base, so the window goes before
    // anything the base holds.
    std::unique_ptr<GameWindow> window;
    std::vector<std::uint8_t> rgba;
};

// The tolerance applies to each channel on its own and includes its limit. Returning an
// AssertionResult lets a failure show both colours.
testing::AssertionResult Close(Pixel actual, Pixel expected, int tolerance = 2) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b
                                       << ") is not (" << expected.r << ", " << expected.g << ", "
                                       << expected.b << ")";
}

TEST_F(RendererTest, SolidBoxInFrontOverTheSky) {
    Draw();
    const Pixel centre = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.g, 40);
    EXPECT_LT(centre.b, 40);
    const Pixel sky = Expected(engine.Get<RenderSettings>().skyColor);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kWidth - 1, 0}, std::pair{0, kHeight - 1},
                              std::pair{kWidth - 1, kHeight - 1}})
        EXPECT_TRUE(Close(At(x, y), sky)) << "corner " << x << ", " << y;
    // The box is the only mesh in the scene; the camera and the light add no instance.
    EXPECT_EQ(window->GetRenderer()->Stats().instances, 1);

    // The sky is the settings' own colour, not a fixed one.
    engine.Get<RenderSettings>().skyColor = {0.1f, 0.2f, 0.3f, 1.0f};
    // The new colour shows only after another frame, as `rgba` still holds the old one.
    Draw();
    EXPECT_TRUE(Close(At(0, 0), Expected({0.1f, 0.2f, 0.3f, 1.0f})));
}

TEST_F(RendererTest, SeeThroughBoxBlendsOverTheSolidOne) {
    // This frame has to come before the glass is added, as it gives the red level that the blend
    // is measured against.
    Draw();
    const Pixel solidOnly = At(kWidth / 2, kHeight / 2);
    GameObject* glass = GameObject::Create("Glass");
    // Between the camera and the box, whose near face is at z = 5 - 1 = 4.
    glass->GetTransform().SetLocalPosition({0.0f, 0.0f, 3.0f});
    MeshRenderer* pane = glass->AddComponent<MeshRenderer>();
    pane->color = {0.0f, 0.0f, 1.0f, 0.5f};
    pane->size = {3.0f, 3.0f, 0.2f};  // wider than the box behind it
    Draw();
    const Pixel both = At(kWidth / 2, kHeight / 2);
    EXPECT_GT(both.b, 80) << "the glass shows";
    EXPECT_GT(both.r, 80) << "the box shows through it";
    // Keeps an unblended box from passing: with 240 before, the red must now be below 180.
    EXPECT_LT(both.r, solidOnly.r - 60);
    // Where only the glass stands over the sky, the sky shows through too.
    const Pixel sky = Expected(engine.Get<RenderSettings>().skyColor);
    // Seen from the origin, the glass rises 1.5 / 2.9, about 0.52, above the centre line and the
    // box only 1 / 4, so this point has glass but no box.
    const Pixel edge = At(kWidth / 2, kHeight / 2 - 100);
    EXPECT_FALSE(Close(edge, sky, 10)) << "the glass covers this point";
    // The pane's own colour has no green, so the green here has to come from behind it.
    EXPECT_GT(edge.g, 40) << "the sky shows through the glass";
}

TEST_F(RendererTest, CanvasTextDrawsLightPixelsInsideItsRect) {
    // Well below the 200 that counts as a light pixel further down: the brightest channel is about
    // 64.
    engine.Get<RenderSettings>().skyColor = {0.2f, 0.2f, 0.25f, 1.0f};
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* label = GameObject::Create("Label", canvas);
    RectTransform* rt = label->AddComponent<RectTransform>();
    // Anchors and pivot at (0, 1) pin the label's top left corner to the canvas's.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.0f, 1.0f};
    rt->sizeDelta = {400.0f, 120.0f};
    label->AddComponent<Text>()->text = "SCORE 42";
    Draw();
    // The top-left 400 x 120 canvas units, at half scale on this screen.
    const UiRect* rect = window->GetRenderer()->Layout().RectOf(*label);
    ASSERT_NE(rect, nullptr);
    EXPECT_FLOAT_EQ(rect->width, 200.0f);
    EXPECT_FLOAT_EQ(rect->height, 60.0f);
    // Scans the whole picture, so light pixels that stray from the label are caught too. The half
    // added to x and y tests each pixel by its centre.
    int inside = 0, outside = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Pixel p = At(x, y);
            // All three channels must be bright, which leaves out the red box as well as the sky.
            if (p.r < 200 || p.g < 200 || p.b < 200) continue;
            (rect->Contains({x + 0.5f, y + 0.5f}) ? inside : outside)++;
        }
    }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(window->GetRenderer()->Stats().uiDraws, 1);
}

TEST_F(RendererTest, ScreenshotIsAPngOfTheWindow) {
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "renderer_test_shot.png";
    // A picture left by an earlier run must not pass for the new one.
    std::filesystem::remove(file);
    std::string error;
    // No Draw comes before this, so the screenshot has to work without a frame having been drawn
    // by the test.
    ASSERT_TRUE(window->Screenshot(file, error)) << error;
    std::ifstream in(file, std::ios::binary);
    // Starts as zeros, so a missing or short file fails the comparison below.
    std::string signature(8, '\0');
    in.read(signature.data(), 8);
    EXPECT_EQ(signature, std::string("\x89PNG\r\n\x1a\n", 8));
    std::filesystem::remove(file);
}

TEST(WritePng, WritesThePngSignatureAndRefusesASizeMismatch) {
    const std::filesystem::path dir = testing::TempDir();
    const std::filesystem::path good = dir / "write_png_good.png";
    const std::filesystem::path bad = dir / "write_png_bad.png";
    std::filesystem::remove(good);
    std::filesystem::remove(bad);
    // Exactly 48 bytes: 4 wide, 3 high, 4 channels.
    std::vector<std::uint8_t> pixels(4 * 3 * 4, 200);
    std::string error;
    ASSERT_TRUE(WritePng(good, pixels, 4, 3, error)) << error;
    std::ifstream in(good, std::ios::binary);
    std::string head(16, '\0');
    in.read(head.data(), 16);
    EXPECT_EQ(head.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // The 8 signature bytes are followed by a 4-byte chunk length, so the first chunk's type
    // starts at byte 12.
    EXPECT_EQ(head.substr(12, 4), "IHDR");

    // 4 x 4 would need 64 bytes and 3 x 3 only 36. The pair -4, -3 multiplies out to the right 48,
    // so comparing the byte count alone would let it through.
    for (const auto& [width, height] : {std::pair{4, 4}, std::pair{3, 3}, std::pair{0, 0}, std::pair{-4, -3}}) {
        // Emptied each time, so that the message checked below comes from this call.
        error.clear();
        EXPECT_FALSE(WritePng(bad, pixels, width, height, error)) << width << " x " << height;
        EXPECT_NE(error, "");
    }
    EXPECT_FALSE(std::filesystem::exists(bad)) << "a refused picture leaves no file";
    error.clear();
    // The folder is not created on the way, and the message has to name the path that failed.
    EXPECT_FALSE(WritePng(dir / "no such folder" / "x.png", pixels, 4, 3, error));
    EXPECT_NE(error.find("no such folder"), std::string::npos) << error;

    // A picture named after a link left in the folder leaves the file it points at alone.
    const std::filesystem::path linked = dir / "write_png_linked.png";
    // create_symlink throws if the name is already taken, for instance by a run that stopped
    // early.
    std::filesystem::remove(linked);
    std::filesystem::create_symlink(good, linked);
    const auto before = std::filesystem::file_size(good);
    error.clear();
    // 8 x 8 differs from the 4 x 3 picture behind the link, so that writing through it would be
    // likely to change the size compared below.
    EXPECT_FALSE(WritePng(linked, std::vector<std::uint8_t>(8 * 8 * 4, 7), 8, 8, error));
    EXPECT_NE(error.find("link"), std::string::npos) << error;
    EXPECT_EQ(std::filesystem::file_size(good), before);
    // Removes the link itself, not its target, which is why `good` needs its own removal.
    std::filesystem::remove(linked);
    std::filesystem::remove(good);
}

}  // namespace
TEST_F(RendererTest, TextKeepsToItsSideAndARingFillsRoundFromTheTop) {
    engine.Get<RenderSettings>().skyColor = {0.0f, 0.0f, 0.0f, 1.0f};
    GameObject* box = engine.scenes.ActiveScene().FindPath("/Box");
    ASSERT_NE(box, nullptr);
    // `lit` below looks at red alone, so the red box would be counted as text or ring.
    box->SetActive(false);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    // A label across the whole width, its short text against the left edge.
    GameObject* label = GameObject::Create("Label", canvas);
    RectTransform* rt = label->AddComponent<RectTransform>();
    rt->anchorMin = {0.0f, 1.0f};
    rt->anchorMax = {1.0f, 1.0f};
    rt->pivot = {0.5f, 1.0f};
    // With anchors at both sides, a width of 0 adds nothing to the canvas's full width. The 100
    // units of height become 50 pixels, the band searched for text.
    rt->sizeDelta = {0.0f, 100.0f};
    Text* text = label->AddComponent<Text>();
    text->text = "HI";
    text->alignment = Text::Alignment::Left;
    // A ring a quarter full, in the lower half of the screen.
    GameObject* ring = GameObject::Create("Ring", canvas);
    RectTransform* ringRect = ring->AddComponent<RectTransform>();
    // Anchors count from the bottom: 0.3 up a 360 pixel screen is 252 from the top.
    ringRect->anchorMin = ringRect->anchorMax = {0.5f, 0.3f};
    ringRect->sizeDelta = {300.0f, 300.0f};
    Image* image = ring->AddComponent<Image>();
    image->sprite = "ReloadFill";
    image->fillMethod = Image::FillMethod::Radial;
    image->SetFillAmount(0.25f);
    Draw();
    // Counts red pixels above 128 in a rectangle whose x1 and y1 are left out. Over the black sky
    // only the canvas can light them.
    const auto lit = [&](int x0, int x1, int y0, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (At(x, y).r > 128) ++count;
        return count;
    };
    EXPECT_GT(lit(0, kWidth / 4, 0, 50), 20) << "the text is at the left";
    EXPECT_EQ(lit(kWidth / 2, kWidth, 0, 50), 0) << "nothing of it at the right";
    // The ring's box on this screen: 150 x 150 around (320, 252).
    EXPECT_GT(lit(325, 395, 180, 250), 50) << "the top right quarter is filled";
    // The rectangles stop 5 pixels to either side of x = 320, so the soft edge of the fill is not
    // counted. Together the three checks fix both the starting point, at the top, and the
    // direction, clockwise.
    EXPECT_EQ(lit(245, 315, 180, 250), 0) << "the top left quarter is not";
    EXPECT_EQ(lit(325, 395, 256, 325), 0) << "nor the bottom right";
}

}  // namespace platform::test
