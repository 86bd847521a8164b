// Which camera is the main one: the first enabled camera on an active object tagged
// "MainCamera", in the order a walk of the loaded scenes meets it (the active scene first),
// whichever was switched on first, and never one that is off, untagged or being destroyed.
// Which camera the screen shows: the deepest on, between equals the one switched on last,
// tagged or not.

#include "platform/test_fixture.h"
#include "platform/view/camera.h"

namespace platform::test {
namespace {

class MainCameraTest : public EngineTest {
protected:
    Camera* Make(std::string_view name, GameObject* parent = nullptr, bool tagged = true) {
        GameObject* object = GameObject::Create(name, parent);
        if (tagged) object->SetTag("MainCamera");
        return object->AddComponent<Camera>();
    }
};

TEST_F(MainCameraTest, IsTheFirstTaggedCameraOnInWalkOrder) {
    LiveScene();
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject* rig = GameObject::Create("Rig");
    GameObject* first = GameObject::Create("First", rig);
    Camera* later = Make("Later", rig);
    Make("Untagged", nullptr, false);
    EXPECT_EQ(Camera::Main(), later);

    // Switched on after the other, but met first by the walk.
    Camera* deep = Make("Deep", first);
    EXPECT_EQ(Camera::Main(), deep);
    // Two on one object: the first component.
    Camera* second = deep->GetGameObject().AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), deep);

    deep->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    first->SetActive(false);
    EXPECT_EQ(Camera::Main(), later);
    first->SetActive(true);
    deep->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), deep);

    deep->GetGameObject().SetTag("Untagged");
    EXPECT_EQ(Camera::Main(), later);
    Destroy(&later->GetGameObject());
    engine.Frame();
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(MainCameraTest, TheActiveScenesCameraComesBeforeTheKeptOne) {
    LiveScene();
    Camera* kept = Make("Kept");
    DontDestroyOnLoad(&kept->GetGameObject());
    EXPECT_EQ(Camera::Main(), kept);
    Camera* own = Make("Own");
    EXPECT_EQ(Camera::Main(), own);

    // A new scene takes its cameras with it; the kept one stays.
    LiveScene();
    EXPECT_EQ(Camera::Main(), kept);
}

TEST_F(MainCameraTest, TheShownCameraIsTheDeepestOnAndBetweenEqualsTheLastSwitchedOn) {
    LiveScene();
    EXPECT_EQ(Camera::Shown(), nullptr);
    Camera* player = Make("Player");
    player->depth = -1.0f;
    EXPECT_EQ(Camera::Shown(), player);

    // A flight over the level: untagged, switched on over the player's view and handing back.
    Camera* flight = Make("Flight", nullptr, false);
    EXPECT_EQ(Camera::Shown(), flight);
    EXPECT_EQ(Camera::Main(), player);
    flight->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Shown(), player);

    // The player's view switched off and on again under the flight stays under it.
    flight->GetGameObject().SetActive(true);
    player->SetEnabled(false);
    player->SetEnabled(true);
    EXPECT_EQ(Camera::Shown(), flight);

    // Between equal depths, the one switched on last; switched off, the one before it again.
    Camera* dog = Make("Dog", nullptr, false);
    EXPECT_EQ(Camera::Shown(), dog);
    flight->SetEnabled(false);
    flight->SetEnabled(true);
    EXPECT_EQ(Camera::Shown(), flight);
    flight->SetEnabled(false);
    EXPECT_EQ(Camera::Shown(), dog);

    // A deeper one wins whenever it came on; one being destroyed is no longer shown.
    player->depth = 5.0f;
    EXPECT_EQ(Camera::Shown(), player);
    Destroy(&player->GetGameObject());
    engine.Frame();
    EXPECT_EQ(Camera::Shown(), dog);
}

}  // namespace
}  // namespace platform::test
