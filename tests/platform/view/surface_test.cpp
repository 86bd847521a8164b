// The world's tiling pictures: texture coordinates taken from world positions, so a box scaled
// any way shows the picture at one size on every face, and the scene's table of pictures.

#include <cmath>
#include <string>

#include "platform/test_fixture.h"
#include "platform/view/mesh_renderer.h"
#include "platform/view/surface.h"

namespace platform::test {
namespace {

struct ScaledBox {
    const char* name;
    Vec3 size;
    float yaw;
};

void PrintTo(const ScaledBox& c, std::ostream* out) { *out << c.name; }

const ScaledBox kBoxes[] = {
    {"Unit", {1.0f, 1.0f, 1.0f}, 0.0f},
    {"LongWall", {12.0f, 3.0f, 0.6f}, 0.0f},
    {"WallTurned", {12.0f, 3.0f, 0.6f}, 90.0f},
    {"Ground", {110.0f, 1.0f, 110.0f}, 0.0f},
    {"Tower", {3.0f, 9.0f, 3.0f}, 0.0f},
};

class ScaledBoxTiling : public EngineTest, public testing::WithParamInterface<ScaledBox> {};

INSTANTIATE_TEST_SUITE_P(Boxes, ScaledBoxTiling, testing::ValuesIn(kBoxes),
                         [](const auto& info) { return std::string(info.param.name); });

// Every edge of every face is as long on the picture as it is in the world, over the tile: no
// face of a stretched box stretches its picture.
TEST_P(ScaledBoxTiling, EveryEdgeKeepsItsLengthOnThePicture) {
    LiveScene();
    GameObject* object = GameObject::Create("Box");
    object->GetTransform().SetPosition({3.0f, 1.5f, -7.0f});
    object->GetTransform().SetRotation(Quat::Euler(0.0f, GetParam().yaw, 0.0f));
    MeshRenderer* box = object->AddComponent<MeshRenderer>();
    box->size = GetParam().size;
    const Matrix4 toWorld = box->LocalToWorld();
    const Mesh& mesh = box->DrawnMesh();
    constexpr float kTile = 2.5f;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t* corner = &mesh.indices[t];
        const Vec3 normal = toWorld.MultiplyVector(mesh.normals[corner[0]]);
        for (int e = 0; e < 3; ++e) {
            const Vec3 a = toWorld.MultiplyPoint(mesh.positions[corner[e]]);
            const Vec3 b = toWorld.MultiplyPoint(mesh.positions[corner[(e + 1) % 3]]);
            const Vec2 ua = WorldTiling(a, normal, kTile), ub = WorldTiling(b, normal, kTile);
            const float onPicture = std::hypot(ub.x - ua.x, ub.y - ua.y) * kTile;
            EXPECT_NEAR(onPicture, (b - a).Magnitude(), 1e-3f * (1.0f + (b - a).Magnitude()))
                << "triangle " << t / 3 << " edge " << e;
        }
    }
}

TEST(WorldTiling, APointHasOnePlaceOnThePictureWhateverItBelongsTo) {
    // The same spot of the world on a small crate and on the ground it stands in: one coordinate.
    const Vec3 spot{4.2f, 0.0f, -1.3f};
    const Vec2 uv = WorldTiling(spot, {0.0f, 1.0f, 0.0f}, 2.0f);
    EXPECT_FLOAT_EQ(uv.x, 2.1f);
    EXPECT_FLOAT_EQ(uv.y, -0.65f);
    // On an upright face the picture's top is up: its rows run down the world's height.
    const Vec2 low = WorldTiling({0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}, 1.0f);
    const Vec2 high = WorldTiling({0.0f, 2.0f, 1.0f}, {0.0f, 0.0f, -1.0f}, 1.0f);
    EXPECT_LT(high.y, low.y);
    // A slanted face takes the axis it leans on most; a tile of nothing is a tile of 1 cm.
    EXPECT_FLOAT_EQ(WorldTiling({1.0f, 2.0f, 3.0f}, {0.2f, 0.9f, 0.1f}, 1.0f).x, 1.0f);
    EXPECT_FLOAT_EQ(WorldTiling({1.0f, 2.0f, 3.0f}, {0.9f, 0.2f, 0.1f}, 0.0f).x, 300.0f);
}

TEST_F(EngineTest, TheSurfaceTableGivesAPictureOnlyToTheKindsTheSceneNames) {
    SurfaceTable& table = engine.Get<SurfaceTable>();
    table.Set(Surface::Ground, {"textures/ground.png", "textures/ground_nm.png", 5.0f, 0.5f});
    table.Set(Surface::None, {"textures/none.png", "", 1.0f, 1.0f});
    ASSERT_NE(table.Of(Surface::Ground), nullptr);
    EXPECT_EQ(table.Of(Surface::Ground)->normalMap, "textures/ground_nm.png");
    EXPECT_EQ(table.Of(Surface::Wall), nullptr);
    EXPECT_EQ(table.Of(Surface::None), nullptr) << "a plain renderer stays plain";
    table.Clear();
    EXPECT_EQ(table.Of(Surface::Ground), nullptr);
}

}  // namespace
}  // namespace platform::test
