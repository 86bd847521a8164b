// The lobby camera: it trails behind and above the show target it is on, and moves to the next
// one every five seconds, round and round; a target that is gone holds it still until the next.

#include "presentation/smooth_follow_main_menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/test_fixture.h"

namespace platform::test {
namespace {

class SmoothFollowMainMenuTest : public EngineTest {
protected:
    SmoothFollowMainMenuTest() {
        LiveScene();
        for (int k = 0; k < 3; ++k) {
            targets[k] = GameObject::Create("Show" + std::to_string(k));
            targets[k]->GetTransform().SetPosition({k * 100.0f, k * 2.0f, 0.0f});
            targets[k]->GetTransform().SetEulerAngles({0.0f, k * 90.0f, 0.0f});
        }
        GameObject* object = GameObject::Create("LobbyCamera");
        follow = object->AddComponent<SmoothFollowMainMenu>();
        follow->target = {targets[0], targets[1], targets[2]};
    }

    void Seconds(double s) { engine.Frames(static_cast<int>(s * 60.0 + 0.5)); }
    Vec3 CameraAt() const { return follow->GetTransform().Position(); }

    /// Where the camera settles behind a target that stands still.
    static Vec3 Behind(const GameObject& target) {
        const Transform& t = target.GetTransform();
        const float heading = t.EulerAngles().y;
        Vec3 at = t.Position() - Quat::Euler(0.0f, heading, 0.0f) * Vec3::Forward() * 20.0f;
        at.y = t.Position().y + 12.0f;
        return at;
    }

    GameObject* targets[3] = {};
    SmoothFollowMainMenu* follow = nullptr;
};

TEST_F(SmoothFollowMainMenuTest, CyclesThroughItsTargetsEveryFiveSeconds) {
    const int expected[] = {0, 1, 2, 0, 1};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        Seconds(k == 0 ? 0.1 : 0.2);
        EXPECT_EQ(follow->targetIndex, expected[k]);
        Seconds(4.8);
        EXPECT_EQ(follow->targetIndex, expected[k]);
    }
}

TEST_F(SmoothFollowMainMenuTest, SettlesBehindAndAboveTheTargetLookingAtIt) {
    Seconds(4.9);
    EXPECT_TRUE(Near(CameraAt(), Behind(*targets[0]), 1e-3f));
    Seconds(0.2);
    // Heading and height ease towards the next target; its distance behind is kept at once.
    const Vec3 flat = CameraAt() - targets[1]->GetTransform().Position();
    EXPECT_NEAR(std::hypot(flat.x, flat.z), 20.0f, 1e-3f);
    EXPECT_GT(Vec3::Distance(CameraAt(), Behind(*targets[1])), 1.0f);
    Seconds(4.5);
    EXPECT_TRUE(Near(CameraAt(), Behind(*targets[1]), 1e-2f));
    const Vec3 look = (targets[1]->GetTransform().Position() - CameraAt()).Normalized();
    EXPECT_TRUE(Near(follow->GetTransform().Forward(), look, 1e-3f));
}

TEST_F(SmoothFollowMainMenuTest, AMissingTargetHoldsTheCameraUntilTheNextSwitch) {
    Seconds(4.9);
    Destroy(targets[1]);
    Seconds(0.2);
    const Vec3 held = CameraAt();
    EXPECT_EQ(follow->targetIndex, 1);
    Seconds(4.7);
    EXPECT_TRUE(Near(CameraAt(), held));
    Seconds(0.3);
    EXPECT_EQ(follow->targetIndex, 2);
    EXPECT_FALSE(Near(CameraAt(), held));
}

TEST_F(SmoothFollowMainMenuTest, SwitchTargetPutsTheExtraTargetFirst) {
    GameObject* extra = GameObject::Create("Extra");
    extra->GetTransform().SetPosition({-50.0f, 0.0f, 50.0f});
    follow->extraTarget = extra;
    follow->switchTarget();
    Seconds(4.9);
    EXPECT_EQ(follow->target[0].Get(), extra);
    EXPECT_TRUE(Near(CameraAt(), Behind(*extra), 1e-3f));

    // With no targets at all it only counts.
    follow->target.clear();
    follow->switchTarget();
    Seconds(6.0);
    EXPECT_EQ(follow->targetIndex, 0);
}

}  // namespace
}  // namespace platform::test
