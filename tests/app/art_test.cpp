// The art package as the game uses it: every entry of the art table found in the archives, and
// the shipped scenes drawn with it in an offscreen window, against the shapes that stand in for
// it when it is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/offscreen_screen.h"
#include "app/scenario.h"
#include "app/session.h"
#include "content/art.h"
#include "content/enemy_kinds.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/kits/combat/damage.h"
#include "platform/model/art_library.h"
#include "platform/render/renderer.h"
#include "platform/view/keyframe_renderer.h"
#include "platform/window/window.h"
#include "presentation/model_motion.h"

namespace {

using platform::ArtLibrary;
using platform::GameObject;
using platform::KeyframeRenderer;
using platform::UiRect;

// Checks the art table against the archives, then draws shipped scenes offscreen and compares
// pictures taken with the art models on, with them off, and with the subject removed. The first
// test needs no window; the rest share a fixture that plays scenario text, stops game time where a
// scene must hold still, and measures the difference within a chosen part of the window. All of
// them use the one shared art library, so a test that points it at another folder has to have that
// undone afterwards.
TEST(ArtTable, EveryEntryResolvesInTheArchives) {
    ArtLibrary& art = ArtLibrary::Shared();
    if (!art.Available()) GTEST_SKIP() << art.Unavailable();
    for (const content::ArtEntry& entry : content::ArtTable()) {
        SCOPED_TRACE(std::string(entry.key));
        std::string error;
        const auto mesh = art.Mesh(entry.mesh, error);
        ASSERT_TRUE(mesh) << error;
        EXPECT_TRUE(art.Skin(entry.skin, error)) << error;
        if (!entry.animations.empty()) {
            const auto clips = art.Animations(entry.animations, error);
            ASSERT_TRUE(clips) << error;
            // Every clip a soldier's motion asks for, within the mesh's frames.
            for (const char* state : {"Idle", "Walk", "Run", "Shoot", "Crouch", "CrouchWalk"}) {
                // Asks the motion code for the clip name instead of spelling it here, so a renamed
                // clip is caught wherever table and motion disagree.
                const auto* clip = clips->Find(ModelMotion::ClipFor(state, false, 0).clip);
                ASSERT_TRUE(clip) << state;
                // `last` is a frame index, so it must stay below the count: a mesh of 100 frames
                // allows 99 at most.
                EXPECT_LT(clip->last, mesh->FrameCount()) << state;
            }
            // With the second argument true the state is left empty and the third picks the fall;
            // 0, 1 and 2 must each name a clip that exists.
            for (int fall = 0; fall < 3; ++fall) EXPECT_TRUE(clips->Find(ModelMotion::ClipFor("", true, fall).clip));
        }
        if (!entry.tags.empty()) {
            const auto tags = art.Tags(entry.tags, error);
            ASSERT_TRUE(tags) << error;
            // Find gives an index, so 0 is a valid answer and only a negative one means the tag is
            // missing.
            EXPECT_GE(tags->Find("tag_head"), 0);
            EXPECT_GE(tags->Find("tag_rweapon"), 0);
            // Tags and mesh are posed by the same frame number, so a differing count would leave
            // some frames without a matching tag.
            EXPECT_EQ(tags->frameCount, mesh->FrameCount());
        }
    }
    // The kinds a player tells apart wear different bodies, each with a gun of the table in hand,
    // and every weapon of the game has one.
    const std::span<const content::EnemyKind> kinds = content::EnemyKinds();
    for (std::size_t a = 0; a < kinds.size(); ++a) {
        EXPECT_TRUE(content::FindArt(kinds[a].gun)) << kinds[a].name;
        // Starting at a + 1 compares each pair once and never a kind with itself: three kinds give
        // 0-1, 0-2 and 1-2.
        for (std::size_t b = a + 1; b < kinds.size(); ++b)
            EXPECT_NE(kinds[a].body.mesh, kinds[b].body.mesh) << kinds[a].name << " and " << kinds[b].name;
    }
    for (const char* weapon : {"Knife", "M1991", "MachineGun", "AK47", "Sniper", "ShotGun", "MP5", "SMG", "SCRifle",
                               "HMG", "Grenades"})
        EXPECT_TRUE(content::FindArt(weapon)) << weapon;
    for (int car = 1; car <= 7; ++car) EXPECT_TRUE(content::FindArt("Car0" + std::to_string(car))) << car;
}

class ArtScreens : public OffscreenScreen {
protected:
    // The library outlives the test, so the folder is put back for the tests that run after one
    // that changed it.
    void TearDown() override { ArtLibrary::Shared().SetFolder(folder_); }

    void NeedArt() {
        if (!ArtLibrary::Shared().Available()) GTEST_SKIP() << ArtLibrary::Shared().Unavailable();
    }
    // Describes what was last drawn, so call Capture before reading it.
    const platform::RenderStats& Stats() { return window_->GetRenderer()->Stats(); }
    // A column across the middle of the window, from 42% to 58% of its width; `top` and `height`
    // are fractions of the window's height. In a 1000 by 500 window, Band(0.3, 0.45) spans x 420
    // to 580 and y 150 to 375.
    UiRect Band(float top, float height) const {
        return {window_->Width() * 0.42f, window_->Height() * top, window_->Width() * 0.16f, window_->Height() * height};
    }

    /// A soldier of the first career level stood `distance` ahead of the player's eye, facing it.
    GameObject* SoldierAhead(float distance) {
        Play("mode career 0\nload DesertOutpost\nwait 3\n");
        GameObject* enemy = nullptr;
        for (const auto& root : session_->Engine().scenes.ActiveScene().Roots())
            if (root->CompareTag("Enemy") && root->ActiveInHierarchy()) enemy = root.get();
        // This check does not end the function; the null return below does, so callers must assert
        // the result before using it.
        EXPECT_NE(enemy, nullptr) << "the level sent no soldier";
        GameObject* camera = Find("/CameraPivot/MainCamera");
        if (!enemy || !camera) return nullptr;
        // Nobody moves while the pictures are taken.
        session_->Engine().time.SetTimeScale(0.0f);
        const platform::Transform& eye = camera->GetTransform();
        // The point lies along the line of sight and is then dropped to height 0: an eye at (0,
        // 1.6, 0) looking along +z with distance 5 gives (0, 0, 5).
        platform::Vec3 ahead = eye.Position() + eye.Forward() * distance;
        ahead.y = 0.0f;
        enemy->GetTransform().SetPosition(ahead);
        // The eye's direction reversed, which turns the soldier's front to the camera.
        enemy->GetTransform().SetRotation(platform::Quat::LookRotation(eye.Forward() * -1.0f));
        return enemy;
    }

    static void SetModels(GameObject& object, bool on) {
        for (KeyframeRenderer* look : object.GetComponents<KeyframeRenderer>()) look->SetEnabled(on);
        for (const auto& child : object.Children()) SetModels(*child, on);
    }

    // Read when the fixture is constructed, before a test body can change the folder.
    const std::string folder_ = ArtLibrary::Shared().Folder();
};

TEST_F(ArtScreens, ACareerSoldierIsDrawnTexturedNotAsItsShapes) {
    NeedArt();
    GameObject* enemy = SoldierAhead(5.0f);
    ASSERT_NE(enemy, nullptr);
    const std::vector<std::uint8_t> art = Capture();
    // Body, head and rifle of each soldier on, the weapon in first person.
    EXPECT_GE(Stats().models, 4);
    SetModels(*enemy, false);
    const std::vector<std::uint8_t> shapes = Capture();
    enemy->SetActive(false);
    const std::vector<std::uint8_t> nobody = Capture();
    const UiRect soldier = Band(0.3f, 0.45f);
    // Shows first that the soldier fills this part of the picture; otherwise the comparison with
    // the shapes would say nothing.
    EXPECT_GT(Difference(art, nobody, soldier), 6.0) << "no soldier in view";
    EXPECT_GT(Difference(art, shapes, soldier), 6.0) << "the art looks like the shapes";
    EXPECT_FALSE(session_->Engine().log.Contains("art: ")) << "something of the art failed to load";
}

TEST_F(ArtScreens, ASoldierKilledFallsAndStaysLying) {
    NeedArt();
    GameObject* enemy = SoldierAhead(5.0f);
    ASSERT_NE(enemy, nullptr);
    const UiRect chest = Band(0.3f, 0.2f);
    const std::vector<std::uint8_t> standing = Capture();
    enemy->SetActive(false);
    const std::vector<std::uint8_t> nobody = Capture();
    // Has to be active again before the hit, so that it can take damage and play its fall.
    enemy->SetActive(true);
    // Without this, the later check that the chest area is empty would also pass for a soldier who
    // was never in view.
    ASSERT_GT(Difference(standing, nobody, chest), 6.0) << "the soldier does not stand in view";

    platform::DamageInfo hit;
    hit.amount = 10000.0f;
    hit.fromPlayer = true;
    platform::FindDamageable(*enemy)->ApplyDamage(hit);
    // The soldier was placed with time stopped; the fall only advances once time runs again.
    session_->Engine().time.SetTimeScale(1.0f);
    Play("wait 2.5\n");
    // Where it stood, chest high, there is nothing now; it lies at the player's feet.
    const std::vector<std::uint8_t> fallen = Capture();
    EXPECT_LT(Difference(fallen, nobody, chest), 2.0) << "still standing";
    const KeyframeRenderer* body = enemy->FindChild("Art")->GetComponent<KeyframeRenderer>();
    ASSERT_NE(body, nullptr);
    // rfind with position 0 is a starts-with test: it gives 0 when the name begins with "death"
    // and npos otherwise.
    EXPECT_EQ(body->clip.rfind("death", 0), 0u) << body->clip;
    EXPECT_FALSE(body->loop);
    std::string error;
    const auto mesh = ArtLibrary::Shared().Mesh(body->mesh, error);
    const auto clips = ArtLibrary::Shared().Animations(body->animations, error);
    ASSERT_TRUE(mesh && clips) << error;
    const platform::KeyframePose pose = platform::PoseAt(*clips->Find(body->clip), body->clipTime, body->loop);
    EXPECT_EQ(pose.frameA, clips->Find(body->clip)->last) << "the fall's last frame holds";
    platform::Vec3 min, max;
    mesh->Bounds(pose.frameA, min, max);
    // Lying means the height is under half the longer horizontal side. A body 0.5 high and 1.8
    // long passes, as 0.5 < 0.9; one 1.8 high and 0.6 wide fails, as 1.8 is not below 0.3.
    EXPECT_LT(max.y - min.y, 0.5f * std::max(max.x - min.x, max.z - min.z)) << "the last frame is not lying";
    // Two seconds on (other soldiers may walk by by then), it still shows the fall's last frame.
    Play("wait 2\n");
    EXPECT_EQ(platform::PoseAt(*clips->Find(body->clip), body->clipTime, body->loop).frameA,
              clips->Find(body->clip)->last) << "it got up again";
}

TEST_F(ArtScreens, TheFirstPersonWeaponIsTheArtsAndDiffersBetweenGuns) {
    NeedArt();
    Play("mode story 1\nload Harbour\nwait 10\nexpect active /CameraPivot/MainCamera/WeaponPivot/Weapons/Sniper true\n");
    // The lower right of the view, from 50% to 80% across and from 55% down to the bottom edge,
    // where the held weapon appears.
    const UiRect hand{window_->Width() * 0.5f, window_->Height() * 0.55f, window_->Width() * 0.3f,
                      window_->Height() * 0.45f};
    session_->Engine().time.SetTimeScale(0.0f);
    const std::vector<std::uint8_t> sniper = Capture();
    EXPECT_GE(Stats().models, 1);
    // The weapon switch and the waits in the script need running time; it is stopped again before
    // the second picture so both are taken at rest.
    session_->Engine().time.SetTimeScale(1.0f);
    Play("click /UiCanvas/Gameplay/TouchControls/SwitchWeaponBtn\n"
         "until 3 active /CameraPivot/MainCamera/WeaponPivot/Weapons/M1991 true\nwait 1\n");
    session_->Engine().time.SetTimeScale(0.0f);
    const std::vector<std::uint8_t> pistol = Capture();
    EXPECT_GT(Difference(sniper, pistol, hand), 6.0);
    // The pistol is the art's, not its shapes.
    GameObject* model = Find("/CameraPivot/MainCamera/WeaponPivot/Weapons/M1991/Model");
    ASSERT_NE(model, nullptr);
    SetModels(*model, false);
    EXPECT_GT(Difference(pistol, Capture(), hand), 3.0);
}

TEST_F(ArtScreens, TheVehicleScreenShowsTheVehicleChosen) {
    NeedArt();
    // The privacy and reward panels are dismissed first, as they come before the main menu's
    // vehicle button can be used.
    Play("wait 2\nframes 1\nclick /LobbyCanvas/Panels/PrivacyPolicyPanel/AcceptButton\nframes 2\n"
         "click /LobbyCanvas/Panels/RewardPanel/ClaimButton\nwait 2\n"
         "click /LobbyCanvas/Panels/MainMenuPanel/VehicleButton\nwait 1\n");
    GameObject* first = Find("/LobbyCanvas/Panels/VehiclePanel/Stand/Vehicle1/Model");
    ASSERT_NE(first, nullptr);
    const UiRect stand{window_->Width() * 0.3f, window_->Height() * 0.4f, window_->Width() * 0.4f,
                       window_->Height() * 0.45f};
    const std::vector<std::uint8_t> jeep = Capture();
    EXPECT_GE(Stats().models, 1);
    SetModels(*first, false);
    EXPECT_GT(Difference(jeep, Capture(), stand), 4.0) << "no vehicle on the stand";
    // Restores the first vehicle's models before moving on, so the last comparison concerns the
    // next vehicle alone.
    SetModels(*first, true);
    Play("click /LobbyCanvas/Panels/VehiclePanel/RightButton\nwait 1\n"
         "expect active /LobbyCanvas/Panels/VehiclePanel/Stand/Vehicle2 true\n");
    EXPECT_GT(Difference(jeep, Capture(), stand), 4.0) << "the next vehicle looks the same";
}

TEST_F(ArtScreens, WithoutTheArchivesTheShapesAreDrawnAndOneLineSaysWhy) {
    // Set before the scene is loaded, so that nothing of the art is found from the first frame on.
    ArtLibrary::Shared().SetFolder("/nonexistent/art");
    GameObject* enemy = SoldierAhead(5.0f);
    ASSERT_NE(enemy, nullptr);
    const std::vector<std::uint8_t> shapes = Capture();
    // A second drawing gives the message a chance to repeat; the count of 1 below shows that it is
    // logged once and not per frame.
    Capture();
    EXPECT_EQ(Stats().models, 0);
    enemy->SetActive(false);
    const std::vector<std::uint8_t> nobody = Capture();
    EXPECT_GT(Difference(shapes, nobody, Band(0.3f, 0.45f)), 6.0) << "the shapes are not drawn";
    EXPECT_EQ(LogLines("art: "), 1);
    EXPECT_TRUE(session_->Engine().log.Contains("no art archive in /nonexistent/art"));
}

// bench/render_frame_bench.cpp's BM_ArtLoad measures the load on a quiet machine (about a third
// of a second); here, among other tests running at once, only a bound far past it is checked.
TEST_F(ArtScreens, AGameScenesArtLoadsInOneGoAndOnceOnly) {
    NeedArt();
    ArtLibrary::Shared().SetFolder(folder_);  // from nothing
    Play("mode story 5\nload RiverBase\n");
    const auto start = std::chrono::steady_clock::now();
    window_->GetRenderer()->PreloadArt();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Taken right after the preload as the mark for the rest of the test: any later read from the
    // archives would raise it.
    const int loads = ArtLibrary::Shared().Loads();
    // Guards the equalities below, which would hold trivially at 0 if nothing had been loaded.
    EXPECT_GT(loads, 0);
    RecordProperty("art_load_seconds", std::to_string(seconds));
    EXPECT_LT(seconds, 10.0);
    // Everything the scene holds came in that once: its first frames read nothing more.
    Capture();
    Play("wait 3\n");
    Capture();
    EXPECT_EQ(ArtLibrary::Shared().Loads(), loads);
    // Loads the same scene a second time, so its art must come from what the library already
    // keeps.
    Play("load RiverBase\nframes 2\n");
    window_->GetRenderer()->PreloadArt();
    Capture();
    EXPECT_EQ(ArtLibrary::Shared().Loads(), loads) << "the second visit read the archives again";
}

}  // namespace
