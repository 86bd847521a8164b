// The mini-map in the first story mission as the harbour scene ships it: the convoy comes on
// the map when its objective starts, reached by killing the soldiers on foot, and leaves it
// once it has dropped its troops.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/process_state.h"
#include "content/scenes.h"
#include "content/shipped_scene.h"
#include "mission/kit_rules.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/ui.h"
#include "presentation/map_marker.h"
#include "presentation/mini_map.h"
#include "state/level_manegs.h"

using namespace platform;

namespace {

constexpr int kFps = 60;

class MiniMapSceneTest : public ::testing::Test {
protected:
    Engine engine;

    MiniMapSceneTest() {
        ResetProcessState();
        kit_rules::Install(engine);
        engine.scenes.SetBuildList(content::BuildList());
        LevelManegs::StoryMode = true;
        LevelManegs::Levelindex = 0;
        EXPECT_TRUE(engine.scenes.LoadScene(content::kHarbour));
        engine.scenes.ApplyPendingSwitch();
        // The camera flight over the harbour, then the soldier's view.
        Seconds(10.0);
    }
    ~MiniMapSceneTest() override { ResetProcessState(); }

    void Seconds(double s) { engine.Frames(static_cast<int>(s * kFps + 0.5)); }

    GameObject* Find(const std::string& path) const {
        return engine.scenes.ActiveScene().FindPath(path);
    }

    MiniMap& Map() const { return *Find("/UiCanvas/Gameplay/MiniMap")->GetComponent<MiniMap>(); }

    /// The map's active images showing `sprite`.
    std::vector<const Image*> Icons(std::string_view sprite) const {
        std::vector<const Image*> found;
        for (const auto& child : Find("/UiCanvas/Gameplay/MiniMap/Markers")->Children()) {
            const Image* image = child->GetComponent<Image>();
            if (child->ActiveSelf() && image && image->sprite == sprite) found.push_back(image);
        }
        return found;
    }
};

TEST_F(MiniMapSceneTest, TheConvoyComesOnTheMapWithItsObjectiveAndLeavesItOnceUnloaded) {
    GameObject* convoy = Find("/StoryMissions/Mission 0/Car01");
    ASSERT_NE(convoy, nullptr);
    EXPECT_FALSE(convoy->GetComponent<MapMarker>()->Enabled());
    // The three soldiers on foot are on the map, the convoy not yet.
    EXPECT_EQ(Icons("enemy").size(), 3u);
    EXPECT_TRUE(Icons("convoy").empty());

    // Two of them shot: the second kill starts the convoy's objective.
    for (const char* name : {"Rifleman 1", "Rifleman 2"}) {
        GameObject* soldier = Find(std::string("/StoryMissions/Mission 0/") + name);
        ASSERT_NE(soldier, nullptr);
        content::test::Kill(*soldier);
        engine.Frame();
    }
    EXPECT_TRUE(convoy->ActiveInHierarchy());
    engine.Frame();
    EXPECT_EQ(Icons("enemy").size(), 1u);
    const std::vector<const Image*> convoyIcons = Icons("convoy");
    ASSERT_EQ(convoyIcons.size(), 1u);
    // Where the map puts it for the player standing and facing as they are now.
    const Vec3 at = convoy->GetTransform().Position();
    const Vec2 expected = MiniMapPlace(Map().Frame(), {at.x, at.z});
    const Vec3 drawn = convoyIcons[0]->GetTransform().LocalPosition();
    EXPECT_NEAR(drawn.x, expected.x, 0.01f);
    EXPECT_NEAR(drawn.y, expected.y, 0.01f);

    // It drives in and drops its three troops: the empty vehicle leaves the map, they come on.
    Seconds(30.0);
    EXPECT_TRUE(Icons("convoy").empty());
    EXPECT_GE(Icons("enemy").size(), 4u);
}

}  // namespace
