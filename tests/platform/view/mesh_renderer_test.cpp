// The shapes scenes are drawn with and the list of renderers a window draws each frame: every
// primitive is a whole, outward-facing surface of its documented unit size, and a renderer is
// listed exactly while it is on.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "platform/test_fixture.h"
#include "platform/view/mesh_renderer.h"

namespace platform::test {
namespace {

struct ShapeCase {
    const char* name;
    PrimitiveShape shape;
    bool closed;
    Vec3 min;
    Vec3 max;
};

void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

const ShapeCase kShapes[] = {
    {"Box", PrimitiveShape::Box, true, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"Sphere", PrimitiveShape::Sphere, true, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"Capsule", PrimitiveShape::Capsule, true, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    {"Cylinder", PrimitiveShape::Cylinder, true, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"Plane", PrimitiveShape::Plane, false, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
};

class PrimitiveTest : public testing::TestWithParam<ShapeCase> {};

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveTest, testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PrimitiveTest, IsAValidUnitShapeFacingOutward) {
    const ShapeCase& c = GetParam();
    const Mesh& mesh = *PrimitiveMesh(c.shape);
    ASSERT_TRUE(mesh.Valid());
    ASSERT_FALSE(mesh.indices.empty());

    Vec3 low = mesh.positions.front(), high = mesh.positions.front();
    for (const Vec3 p : mesh.positions) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    EXPECT_TRUE(Near(low, c.min, 1e-5f));
    EXPECT_TRUE(Near(high, c.max, 1e-5f));

    for (const Vec3 n : mesh.normals) EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);

    // Each triangle's (b-a)x(c-a) points out: away from the centre for a closed shape, up for
    // the plane; and its corners' normals lean the same way, or the lighting would be inside out.
    int inward = 0, againstNormals = 0;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vec3 a = mesh.positions[mesh.indices[i]];
        const Vec3 b = mesh.positions[mesh.indices[i + 1]];
        const Vec3 d = mesh.positions[mesh.indices[i + 2]];
        const Vec3 face = Vec3::Cross(b - a, d - a);
        ASSERT_GT(face.SqrMagnitude(), 0.0f) << "triangle " << i / 3 << " has no area";
        const Vec3 out = c.closed ? (a + b + d) * (1.0f / 3.0f) : Vec3{0.0f, 1.0f, 0.0f};
        if (Vec3::Dot(face, out) <= 0.0f) ++inward;
        for (std::size_t k = 0; k < 3; ++k)
            if (Vec3::Dot(face, mesh.normals[mesh.indices[i + k]]) <= 0.0f) ++againstNormals;
    }
    EXPECT_EQ(inward, 0);
    EXPECT_EQ(againstNormals, 0);

    if (!c.closed) return;
    // Closed: every edge, matched by position across the seams, is walked once each way, so
    // there is no hole and no triangle turned the other way round.
    using Point = std::tuple<long, long, long>;
    const auto key = [](Vec3 p) {
        return Point{std::lround(p.x * 1000.0f), std::lround(p.y * 1000.0f), std::lround(p.z * 1000.0f)};
    };
    std::map<std::pair<Point, Point>, int> edges;
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            const Point from = key(mesh.positions[mesh.indices[i + k]]);
            const Point to = key(mesh.positions[mesh.indices[i + (k + 1) % 3]]);
            ++edges[{from, to}];
        }
    }
    int unmatched = 0;
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        if (count != 1 || back == edges.end() || back->second != 1) ++unmatched;
    }
    EXPECT_EQ(unmatched, 0) << "of " << edges.size() << " directed edges";
}

class MeshRendererTest : public EngineTest {
protected:
    MeshRendererTest() { LiveScene(); }

    /// The objects of the listed renderers, in list order.
    std::vector<const GameObject*> Listed() {
        std::vector<const GameObject*> objects;
        for (const Handle<MeshRenderer>& handle : engine.Get<RenderWorld>().Renderers()) {
            const MeshRenderer* renderer = handle.Get();
            objects.push_back(renderer ? &renderer->GetGameObject() : nullptr);
        }
        return objects;
    }
};

TEST_F(MeshRendererTest, ListedExactlyWhileOn) {
    GameObject* crate = GameObject::Create("Crate");
    MeshRenderer* renderer = crate->AddComponent<MeshRenderer>();
    GameObject* wall = GameObject::Create("Wall");
    wall->AddComponent<MeshRenderer>();
    using List = std::vector<const GameObject*>;
    EXPECT_EQ(Listed(), (List{crate, wall}));

    crate->SetActive(false);
    EXPECT_EQ(Listed(), (List{wall}));
    crate->SetActive(true);
    EXPECT_EQ(Listed(), (List{wall, crate}));

    renderer->SetEnabled(false);
    EXPECT_EQ(Listed(), (List{wall}));
    renderer->SetEnabled(true);
    EXPECT_EQ(Listed(), (List{wall, crate}));

    // Switched off through a parent.
    GameObject* holder = GameObject::Create("Holder");
    GameObject* lamp = GameObject::Create("Lamp", holder);
    lamp->AddComponent<MeshRenderer>();
    EXPECT_EQ(Listed(), (List{wall, crate, lamp}));
    holder->SetActive(false);
    EXPECT_EQ(Listed(), (List{wall, crate}));

    // A renderer made on an inactive object is not listed until the object comes on.
    GameObject* hidden = GameObject::Create("Hidden", holder);
    hidden->AddComponent<MeshRenderer>();
    EXPECT_EQ(Listed(), (List{wall, crate}));
    holder->SetActive(true);
    EXPECT_EQ(Listed().size(), 4u);

    Destroy(crate);
    engine.Frame();
    const List left = Listed();
    EXPECT_EQ(std::count(left.begin(), left.end(), nullptr), 0);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left.front(), wall);
}

TEST_F(MeshRendererTest, CopyIsListedOnItsOwn) {
    GameObject* original = GameObject::Create("Soldier");
    GameObject* body = GameObject::Create("Body", original);
    body->AddComponent<MeshRenderer>()->color = Color::Red();
    GameObject* copy = Instantiate(*original);
    GameObject* copyBody = copy->FindChild("Body");
    ASSERT_NE(copyBody, nullptr);
    using List = std::vector<const GameObject*>;
    EXPECT_EQ(Listed(), (List{body, copyBody}));
    EXPECT_EQ(copyBody->GetComponent<MeshRenderer>()->color.r, 1.0f);

    original->SetActive(false);
    EXPECT_EQ(Listed(), (List{copyBody}));
    Destroy(copy);
    engine.Frame();
    EXPECT_TRUE(Listed().empty());
}

TEST_F(MeshRendererTest, LocalToWorldStretchesToSizeAndMovesByOffsetInTheObjectsSpace) {
    GameObject* parent = GameObject::Create("Truck");
    parent->GetTransform().SetLocalPosition({10.0f, 0.0f, 0.0f});
    parent->GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    GameObject* part = GameObject::Create("Cab", parent);
    part->GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    part->GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    MeshRenderer* renderer = part->AddComponent<MeshRenderer>();
    renderer->size = {2.0f, 1.0f, 3.0f};
    renderer->offset = {0.0f, 0.5f, 1.0f};

    const Matrix4 toWorld = renderer->LocalToWorld();
    for (const Vec3 corner : {Vec3{0.5f, 0.5f, 0.5f}, Vec3{-0.5f, 0.0f, 0.5f}, Vec3{0.0f, -0.5f, -0.5f}}) {
        const Vec3 inObject{corner.x * 2.0f, corner.y * 1.0f + 0.5f, corner.z * 3.0f + 1.0f};
        EXPECT_TRUE(Near(toWorld.MultiplyPoint(corner), part->GetTransform().TransformPoint(inObject)));
    }
    // One worked point: the mesh's centre (0, 0.5, 1) in the cab turns to (1, 0.5, 0), sits 1 along
    // the truck and is doubled with it.
    EXPECT_TRUE(Near(toWorld.MultiplyPoint(Vec3::Zero()), {14.0f, 1.0f, 0.0f}, 1e-4f));
}

}  // namespace
}  // namespace platform::test
