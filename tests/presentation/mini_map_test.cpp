// The heads-up mini-map: where the ground lands on the round map around the player, and the
// map drawing the shown markers with images it keeps and reuses.

#include <cmath>
#include <string>
#include <vector>

#include "platform/test_fixture.h"
#include "platform/ui/ui.h"
#include "presentation/map_marker.h"
#include "presentation/mini_map.h"

namespace platform::test {
namespace {

testing::AssertionResult Near(Vec2 actual, Vec2 expected) {
    if (std::fabs(actual.x - expected.x) < 0.01f && std::fabs(actual.y - expected.y) < 0.01f)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not ("
                                       << expected.x << ", " << expected.y << ")";
}

TEST(MiniMapPlace, PutsTheGroundAroundTheViewerTurnedToTheHeadingAndClampsFarPointsToTheRim) {
    // Two map units to a ground unit: 50 on the ground reach the rim at 100.
    const Vec2 north{0.0f, 1.0f};
    const Vec2 east{1.0f, 0.0f};
    const Vec2 south{0.0f, -1.0f};
    const float diagonal = 100.0f / std::sqrt(2.0f);
    struct Case {
        const char* what;
        Vec2 up;
        Vec2 ground;
        Vec2 onMap;
    };
    const std::vector<Case> cases = {
        {"on the viewer", north, {10.0f, 20.0f}, {0.0f, 0.0f}},
        {"ahead", north, {10.0f, 40.0f}, {0.0f, 40.0f}},
        {"behind", north, {10.0f, 0.0f}, {0.0f, -40.0f}},
        {"left", north, {0.0f, 20.0f}, {-20.0f, 0.0f}},
        {"right", north, {25.0f, 20.0f}, {30.0f, 0.0f}},
        {"just inside the range", north, {10.0f, 69.0f}, {0.0f, 98.0f}},
        {"out of range ahead", north, {10.0f, 120.0f}, {0.0f, 100.0f}},
        {"out of range on a diagonal", north, {110.0f, 120.0f}, {diagonal, diagonal}},
        {"facing east, north is on the left", east, {10.0f, 40.0f}, {-40.0f, 0.0f}},
        {"facing east, east is ahead", east, {30.0f, 20.0f}, {0.0f, 40.0f}},
        {"facing south, east is on the left", south, {30.0f, 20.0f}, {-40.0f, 0.0f}},
        {"facing south, far north is on the rim below", south, {10.0f, 500.0f}, {0.0f, -100.0f}},
        {"at the end of the float range ahead", north, {10.0f, 3.0e38f}, {0.0f, 100.0f}},
        {"at the end of the float range on a diagonal", north, {3.0e38f, 3.0e38f}, {diagonal, diagonal}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MiniMapFrame frame{{10.0f, 20.0f}, c.up, 50.0f, 100.0f};
        EXPECT_TRUE(Near(MiniMapPlace(frame, c.ground), c.onMap));
    }
    // A viewer at one end of the range and a marker at the other: the difference passes the
    // float range, and the marker still sits on the rim.
    const MiniMapFrame far{{-3.0e38f, 0.0f}, north, 50.0f, 100.0f};
    EXPECT_TRUE(Near(MiniMapPlace(far, {3.0e38f, 0.0f}), {100.0f, 0.0f}));
    EXPECT_TRUE(Near(MiniMapPlace(far, {std::nanf(""), 0.0f}), {0.0f, 0.0f}));
}

class MiniMapTest : public EngineTest {
protected:
    MiniMapTest() {
        LiveScene();
        viewer = GameObject::Create("Viewer");
        // Facing east (+x).
        viewer->GetTransform().SetRotation(Quat::Euler(0.0f, 90.0f, 0.0f));
        GameObject* object = GameObject::Create("MiniMap");
        map = object->AddComponent<MiniMap>();
        map->viewer = viewer;
        map->range = 50.0f;
        map->radius = 100.0f;
        map->north = GameObject::Create("North", object);
        map->icons = icons = GameObject::Create("Markers", object);
    }

    MapMarker* Marker(const std::string& name, Vec3 at) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform().SetPosition(at);
        return object->AddComponent<MapMarker>();
    }

    Image* Icon(std::size_t index) const {
        return icons->Children()[index]->GetComponent<Image>();
    }

    static Vec2 At(const Image* icon) {
        const Vec3 p = icon->GetTransform().LocalPosition();
        return {p.x, p.y};
    }

    GameObject* viewer = nullptr;
    GameObject* icons = nullptr;
    MiniMap* map = nullptr;
};

TEST_F(MiniMapTest, DrawsEachShownMarkerAndReusesItsImagesAsMarkersComeAndGo) {
    MapMarker* ahead = Marker("Ahead", {10.0f, 3.0f, 0.0f});
    ahead->icon = "convoy";
    ahead->color = {1.0f, 0.6f, 0.0f, 1.0f};
    MapMarker* farNorth = Marker("FarNorth", {0.0f, 0.0f, 300.0f});
    Marker("Off", {5.0f, 0.0f, 5.0f})->SetEnabled(false);
    engine.Frame();

    ASSERT_EQ(icons->Children().size(), 2u);
    EXPECT_EQ(map->showing, 2);
    EXPECT_TRUE(Near(At(Icon(0)), {0.0f, 20.0f}));
    EXPECT_EQ(Icon(0)->sprite, "convoy");
    EXPECT_FLOAT_EQ(Icon(0)->color.g, 0.6f);
    EXPECT_TRUE(Near(At(Icon(1)), {-100.0f, 0.0f}));
    EXPECT_EQ(Icon(1)->sprite, "target");
    const Vec3 north = map->north->GetTransform().LocalPosition();
    EXPECT_TRUE(Near({north.x, north.y}, {-100.0f, 0.0f}));

    // The viewer walks and turns back north: the same images follow.
    viewer->GetTransform().SetPosition({10.0f, 0.0f, -10.0f});
    viewer->GetTransform().SetRotation(Quat::Identity());
    engine.Frame();
    EXPECT_TRUE(Near(At(Icon(0)), {0.0f, 20.0f}));
    EXPECT_TRUE(Near(At(Icon(1)), {-100.0f * 10.0f / std::hypot(10.0f, 310.0f),
                                   100.0f * 310.0f / std::hypot(10.0f, 310.0f)}));

    // One marker off: its image is hidden, not removed, and comes back for the next marker.
    ahead->SetEnabled(false);
    engine.Frame();
    EXPECT_EQ(map->showing, 1);
    EXPECT_EQ(Icon(0)->sprite, "target");
    EXPECT_FALSE(Icon(1)->GetGameObject().ActiveSelf());
    farNorth->GetGameObject().SetActive(false);
    engine.Frame();
    EXPECT_EQ(map->showing, 0);
    EXPECT_FALSE(Icon(0)->GetGameObject().ActiveSelf());
    ahead->SetEnabled(true);
    farNorth->GetGameObject().SetActive(true);
    engine.Frame();
    EXPECT_EQ(icons->Children().size(), 2u);
    EXPECT_EQ(map->showing, 2);
    EXPECT_TRUE(Icon(0)->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Icon(1)->GetGameObject().ActiveSelf());

    // A destroyed marker drops off once it is gone at the end of its frame; with no viewer the
    // map shows nothing.
    Destroy(&farNorth->GetGameObject());
    engine.Frames(2);
    EXPECT_EQ(map->showing, 1);
    Destroy(viewer);
    engine.Frames(2);
    EXPECT_EQ(map->showing, 0);
    EXPECT_FALSE(Icon(0)->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace platform::test
