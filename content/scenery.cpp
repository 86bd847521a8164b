#include "content/scenery.h"

#include <array>
#include <cmath>
#include <string>

#include "content/art.h"
#include "content/pieces.h"
#include "content/scenes.h"

namespace content {
namespace {

using platform::GameObject;
using platform::PrimitiveShape;
using platform::Vec3;

/// Past every spawn ring (the widest is 42 m) and the farthest row anchors (45 m, where a story
/// mission may start the player), short of the ground's edge at 55 m.
constexpr float kCampRing = 51.0f;
/// One group between each two of the rows' eight headings, turned off the halfway line so it
/// keeps clear of the trees' ring.
constexpr int kGroups = 8;
constexpr float kGroupTurnDegrees = 18.0f;

enum class Prop { Tent, Fence, Drums, OilTank, Container };

/// How a prop stands without the art, and its size there.
struct PropShape {
    Prop prop;
    std::string_view key;
    PrimitiveShape shape;
    Vec3 size;
    platform::Color color;
};

constexpr std::array<PropShape, 5> kShapes{{
    {Prop::Tent, "Tent", PrimitiveShape::Box, {3.0f, 2.2f, 4.5f}, {0.40f, 0.42f, 0.30f, 1.0f}},
    {Prop::Fence, "Fence", PrimitiveShape::Box, {4.0f, 1.6f, 0.12f}, {0.45f, 0.44f, 0.40f, 1.0f}},
    {Prop::Drums, "Drum", PrimitiveShape::Cylinder, {0.7f, 1.0f, 0.7f}, {0.28f, 0.36f, 0.24f, 1.0f}},
    {Prop::OilTank, "OilTank", PrimitiveShape::Cylinder, {2.6f, 3.5f, 2.6f}, {0.55f, 0.55f, 0.52f, 1.0f}},
    {Prop::Container, "Container", PrimitiveShape::Box, {2.5f, 2.6f, 6.0f}, {0.30f, 0.38f, 0.46f, 1.0f}},
}};

/// The groups of a place, round the ring in turn.
struct Camp {
    std::string_view scene;
    std::array<Prop, 4> groups;
};

constexpr std::array<Camp, 6> kCamps{{
    {kDesertOutpost, {Prop::Tent, Prop::Drums, Prop::Fence, Prop::OilTank}},
    {kMountainVillage, {Prop::Fence, Prop::Tent, Prop::Drums, Prop::Fence}},
    {kRiverBase, {Prop::Container, Prop::Fence, Prop::Tent, Prop::Drums}},
    {kCityRuins, {Prop::Container, Prop::Drums, Prop::Fence, Prop::OilTank}},
    {kHarbour, {Prop::Container, Prop::OilTank, Prop::Drums, Prop::Container}},
    {kForestCamp, {Prop::Tent, Prop::Fence, Prop::Tent, Prop::Drums}},
}};

const PropShape& ShapeOf(Prop prop) {
    for (const PropShape& shape : kShapes)
        if (shape.prop == prop) return shape;
    return kShapes.front();
}

/// One prop at `at` (on the ground), turned `yaw` degrees, drawn only.
void Place(const PropShape& shape, GameObject* parent, const std::string& name, Vec3 at, float yaw) {
    GameObject* prop = Node(name, parent);
    prop->GetTransform().SetPosition(at);
    prop->GetTransform().SetRotation(platform::Quat::Euler(0.0f, yaw, 0.0f));
    Look(prop, shape.shape, shape.size, shape.color, {0.0f, shape.size.y * 0.5f, 0.0f});
    const ArtEntry* art = FindArt(shape.key);
    if (!art) return;
    platform::KeyframeRenderer* look = Dress(Node("Art", prop), *art, prop);
    // A container is stretched to its box, which stands on the ground like the rest.
    if (art->fit == platform::ModelFit::Box) {
        look->fitBox = shape.size;
        look->GetGameObject().GetTransform().SetLocalPosition({0.0f, shape.size.y * 0.5f, 0.0f});
    }
}

/// Two tracks across the field through the middle, under the rows that come in along the axes:
/// flat, a few centimetres over the ground, drawn only.
void Roads(GameObject* world) {
    GameObject* roads = Node("Roads", world);
    constexpr float kWidth = 6.0f, kLength = 110.0f;
    // One a little over the other where they cross, so neither flickers through.
    Look(Node("Road 1", roads), PrimitiveShape::Box, {kWidth, 0.04f, kLength}, LookOf("Road"), {0.0f, 0.01f, 0.0f})
        ->surface = SurfaceOf("Road");
    Look(Node("Road 2", roads), PrimitiveShape::Box, {kLength, 0.04f, kWidth}, LookOf("Road"), {0.0f, 0.015f, 0.0f})
        ->surface = SurfaceOf("Road");
}

}  // namespace

void CampScenery(std::string_view scene, GameObject* world) {
    const Camp* camp = nullptr;
    for (const Camp& candidate : kCamps)
        if (candidate.scene == scene) camp = &candidate;
    if (!camp) return;
    Roads(world);
    GameObject* holder = Node("Camp", world);
    for (int g = 0; g < kGroups; ++g) {
        const float angle =
            (static_cast<float>(g) * 360.0f / kGroups + kGroupTurnDegrees) * platform::mathf::kDeg2Rad;
        const Vec3 outward{std::sin(angle), 0.0f, std::cos(angle)};
        const Vec3 centre = outward * kCampRing;
        const Vec3 along{std::cos(angle), 0.0f, -std::sin(angle)};
        const float yaw = angle * platform::mathf::kRad2Deg;
        const Prop prop = camp->groups[static_cast<std::size_t>(g) % camp->groups.size()];
        const PropShape& shape = ShapeOf(prop);
        const std::string name = std::string(shape.key) + " " + std::to_string(g + 1);
        switch (prop) {
            case Prop::Fence:
                // A run of three panels along the ring.
                for (int i = -1; i <= 1; ++i)
                    Place(shape, holder, name + "." + std::to_string(i + 2), centre + along * (4.0f * static_cast<float>(i)), yaw);
                break;
            case Prop::Drums:
                // A huddle of four.
                for (int i = 0; i < 4; ++i)
                    Place(shape, holder, name + "." + std::to_string(i + 1),
                          centre + along * (0.8f * static_cast<float>(i % 2)) + outward * (0.8f * static_cast<float>(i / 2)),
                          37.0f * static_cast<float>(i));
                break;
            default:
                // Long side along the ring, so nothing reaches in towards the spawns.
                Place(shape, holder, name, centre, yaw + 90.0f);
        }
    }
}

}  // namespace content
