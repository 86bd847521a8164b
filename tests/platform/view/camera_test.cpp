// Which camera is the main one: the first enabled camera on an active object tagged
// "MainCamera", in the order a walk of the loaded scenes meets it (the active scene first),
// whichever was switched on first, and never one that is off, untagged or being destroyed.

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

}  // namespace
}  // namespace platform::test
