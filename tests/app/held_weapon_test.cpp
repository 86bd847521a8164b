// The gun in the player's hands and what its shots show, in the first career level drawn in an
// offscreen window: the flash and the tracer leave the art's muzzle, the shape-drawn arm is there
// only without the art, and the effects fall back to plain specks, said once, when the
// package's pictures are missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/offscreen_screen.h"
#include "platform/core/game_object.h"
#include "platform/model/art_library.h"
#include "platform/view/keyframe_renderer.h"

namespace {

using platform::ArtLibrary;
using platform::GameObject;
using platform::Vec3;

const std::string kPistol = "/CameraPivot/MainCamera/WeaponPivot/Weapons/M1991/Model";

class HeldWeapon : public OffscreenScreen {
protected:
    void TearDown() override { ArtLibrary::Shared().SetFolder(folder_); }

    /// The level, the pistol in hand, the trigger pulled until the muzzle flashes.
    void Fire() {
        Play("mode career 0\nload DesertOutpost\nwait 1\npress Fire\n"
             "until 1 active " + kPistol + "/MuzzleFlash true\n");
    }

    static Vec3 ToLocal(const GameObject& object, Vec3 world) {
        const platform::Transform& at = object.GetTransform();
        return platform::Matrix4::TRS(at.Position(), at.Rotation(), at.LossyScale()).Inverse().MultiplyPoint(world);
    }

    /// Where the pistol's muzzle is on the screen, and round it.
    platform::UiRect Muzzle() const {
        return {window_->Width() * 0.5f, window_->Height() * 0.4f, window_->Width() * 0.35f, window_->Height() * 0.45f};
    }

    /// How much the picture changes when the flash's own shape is switched off.
    double FlashShapeShows() {
        session_->Engine().time.SetTimeScale(0.0f);
        auto* blob = Find(kPistol + "/MuzzleFlash")->GetComponent<platform::MeshRenderer>();
        Capture();  // the sprites load with the first shot seen
        const std::vector<std::uint8_t> shown = Capture();
        blob->SetEnabled(false);
        const double change = Difference(shown, Capture(), Muzzle());
        blob->SetEnabled(true);
        return change;
    }

    const std::string folder_ = ArtLibrary::Shared().Folder();
};

TEST_F(HeldWeapon, TheTracerAndTheFlashLeaveTheModelsMuzzle) {
    if (!ArtLibrary::Shared().Available()) GTEST_SKIP() << ArtLibrary::Shared().Unavailable();
    Fire();
    GameObject* model = Find(kPistol);
    GameObject* tracer = Find(kPistol + "/MuzzleFlash/Tracer");
    ASSERT_TRUE(model && tracer);
    const auto* art = Find(kPistol + "/Art")->GetComponent<platform::KeyframeRenderer>();
    ASSERT_NE(art, nullptr);
    ASSERT_FALSE(art->tags.empty()) << "the gun's tags were not found beside its mesh";

    // The muzzle tag of the gun's own mesh, fitted as the gun is drawn.
    std::string error;
    const auto mesh = ArtLibrary::Shared().Mesh(art->mesh, error);
    const auto tags = ArtLibrary::Shared().Tags(art->tags, error);
    ASSERT_TRUE(mesh && tags) << error;
    const int muzzle = tags->Find("tag_muzzle");
    ASSERT_GE(muzzle, 0);
    Vec3 min, max;
    mesh->Bounds(0, min, max);
    const platform::Matrix4 fit = art->FitMatrix(min, max);
    const platform::Matrix4 tag = tags->Pose(muzzle, 0, 0, 0.0f);
    const Vec3 expected = fit.MultiplyPoint({tag.m[12], tag.m[13], tag.m[14]});

    const Vec3 start = ToLocal(*model, tracer->GetTransform().Position());
    EXPECT_LT((start - expected).Magnitude(), 0.002f)
        << "the tracer starts at " << start.x << ", " << start.y << ", " << start.z;
    // And that is the front of the drawn gun, not somewhere inside it.
    const Vec3 front = fit.MultiplyPoint(max);
    EXPECT_GT(start.z, front.z - 0.1f * art->fitSize);
}

TEST_F(HeldWeapon, TheShapeArmShowsOnlyWithoutTheModel) {
    if (!ArtLibrary::Shared().Available()) GTEST_SKIP() << ArtLibrary::Shared().Unavailable();
    Play("mode career 0\nload DesertOutpost\nwait 1\n");
    session_->Engine().time.SetTimeScale(0.0f);
    GameObject* model = Find(kPistol);
    ASSERT_NE(model, nullptr);
    const platform::UiRect hand{window_->Width() * 0.5f, window_->Height() * 0.5f, window_->Width() * 0.5f,
                                window_->Height() * 0.5f};
    const auto arm = [&](bool on) {
        for (const char* part : {"RightArm", "RightHand"}) model->FindChild(part)->SetActive(on);
    };
    const std::vector<std::uint8_t> withArt = Capture();
    arm(false);
    EXPECT_LT(Difference(withArt, Capture(), hand), 0.05) << "the shape arm is drawn with the art's gun";
    arm(true);
    Find(kPistol + "/Art")->GetComponent<platform::KeyframeRenderer>()->SetEnabled(false);
    const std::vector<std::uint8_t> shapes = Capture();
    arm(false);
    EXPECT_GT(Difference(shapes, Capture(), hand), 1.0) << "without the art there is no arm";
}

// Standing, the gun holds still in the lower right; walking, it bobs with the steps.
TEST_F(HeldWeapon, TheGunBobsOnlyWhileThePlayerWalks) {
    Play("mode career 0\nload DesertOutpost\nwait 1\n");
    GameObject* model = Find(kPistol);
    ASSERT_NE(model, nullptr);
    const Vec3 rest = model->GetTransform().LocalPosition();
    EXPECT_GT(rest.x, 0.1f);
    EXPECT_LT(rest.y, -0.1f);
    const auto widest = [&](const std::string& lines) {
        float far = 0.0f;
        for (int i = 0; i < 60; ++i) {
            Play(lines);
            far = std::max(far, (model->GetTransform().LocalPosition() - rest).Magnitude());
        }
        return far;
    };
    EXPECT_LT(widest("frames 1\n"), 0.001f);
    Play("press Forward\n");
    EXPECT_GT(widest("frames 1\n"), 0.004f);
}

TEST_F(HeldWeapon, WithoutThePicturesTheEffectsArePlainSpecksSaidOnce) {
    ArtLibrary::Shared().SetFolder("/nonexistent/art");
    Fire();
    for (int i = 0; i < 10; ++i) {
        Play("frames 3\n");
        Capture();
    }
    Play("release Fire\npress Fire\nuntil 1 active " + kPistol + "/MuzzleFlash true\n");
    EXPECT_GT(FlashShapeShows(), 0.3) << "no flash is drawn at all";
    EXPECT_EQ(LogLines("effects: "), 1);
    EXPECT_TRUE(session_->Engine().log.Contains("effects: no art archive in /nonexistent/art"));
}

TEST_F(HeldWeapon, WithThePicturesNothingIsSaidAndTheFlashIsTheSprite) {
    if (!ArtLibrary::Shared().Available()) GTEST_SKIP() << ArtLibrary::Shared().Unavailable();
    Fire();
    EXPECT_LT(FlashShapeShows(), 0.02) << "the flash's shape is drawn over its sprite";
    EXPECT_EQ(LogLines("effects: "), 0);
}

}  // namespace
