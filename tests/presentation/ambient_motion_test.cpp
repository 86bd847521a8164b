// The small behaviours that keep scenes alive: spinners on scaled and on frame time, the light
// flicker, the turning sky, self-removing objects and the reveal button.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/view/camera.h"
#include "platform/view/render_settings.h"
#include "platform/test_fixture.h"
#include "presentation/destroy_itt.h"
#include "presentation/frame_rotator.h"
#include "presentation/gun_rotator.h"
#include "presentation/lightflicker.h"
#include "presentation/rotate.h"
#include "presentation/rotator.h"
#include "presentation/showcube.h"
#include "presentation/sky_box_rotation.h"

namespace platform::test {
namespace {

class AmbientMotion : public EngineTest {
protected:
    AmbientMotion() { LiveScene(); }

    /// An object tilted about x, so a turn about its own axes differs from the same turn about
    /// the world's.
    static GameObject* Tilted(const std::string& name) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform().SetLocalRotation(kTilt);
        return object;
    }

    // Rotations are compared by the angle between them, because different Euler triples can
    // describe the same rotation. The Euler angles appear only in the failure message.
    static testing::AssertionResult SameRotation(Quat actual, Quat expected) {
        const float off = Quat::Angle(actual, expected);
        if (off < 0.05f) return testing::AssertionSuccess();
        const Vec3 a = actual.EulerAngles();
        const Vec3 e = expected.EulerAngles();
        return testing::AssertionFailure()
               << "angles (" << a.x << ", " << a.y << ", " << a.z << ") are " << off
               << " degrees from (" << e.x << ", " << e.y << ", " << e.z << ")";
    }

    // A quarter turn about x points the object's own y along the world's z, so a turn about the
    // wrong axis cannot pass. The expected values multiply on the right of the tilt, which means a
    // turn about the object's own axes.
    static inline const Quat kTilt = Quat::Euler(90.0f, 0.0f, 0.0f);
};

// ---------------------------------------------------------------- spinners

TEST_F(AmbientMotion, RotatorAndGunRotatorTurnAboutTheirOwnAxesByScaledFrameTime) {
    for (float scale : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        auto* spin = Tilted("Prop")->AddComponent<Rotator>();
        spin->dir = {0.0f, 0.5f, 0.0f};
        spin->speed = 200.0f;  // 100 degrees per second about its own y
        auto* gun = Tilted("Gun")->AddComponent<GunRotator>();
        gun->speed = 2.0f;  // 60 degrees per second about its own y
        engine.time.SetTimeScale(scale);

        // Half a second at full speed gives 100 * 0.5 = 50 degrees for the prop and 60 * 0.5 = 30
        // for the gun. Both shrink with the time scale, down to no turn at zero.
        engine.Frames(30);

        EXPECT_TRUE(SameRotation(spin->GetTransform().LocalRotation(),
                                 kTilt * Quat::AngleAxis(50.0f * scale, Vec3::Up())));
        EXPECT_TRUE(SameRotation(gun->GetTransform().LocalRotation(),
                                 kTilt * Quat::AngleAxis(30.0f * scale, Vec3::Up())));
        // No target was assigned, so the component has fallen back to its own transform.
        EXPECT_EQ(spin->target, &spin->GetTransform());
        Destroy(&spin->GetGameObject());
        Destroy(&gun->GetGameObject());
        engine.time.SetTimeScale(1.0f);
        // This frame lets the destruction finish at normal speed before the next round creates its
        // objects.
        engine.Frame();
    }
}

TEST_F(AmbientMotion, RotateKeepsItsTiltWhileItsYAngleGrowsAndStopsWhenPaused) {
    GameObject* object = GameObject::Create("Showcase");
    object->GetTransform().SetEulerAngles({30.0f, 20.0f, 0.0f});
    auto* rotate = object->AddComponent<Rotate>();

    engine.Frames(60);
    // One second adds 100 degrees to the starting 20, and the tilt about x stays at 30.
    EXPECT_TRUE(SameRotation(object->GetTransform().Rotation(), Quat::Euler(30.0f, 120.0f, 0.0f)));
    EXPECT_NEAR(rotate->angle.x, 30.0f, 1e-3f);

    engine.time.SetTimeScale(0.0f);
    engine.Frames(30);
    EXPECT_TRUE(SameRotation(object->GetTransform().Rotation(), Quat::Euler(30.0f, 120.0f, 0.0f)));

    // Past a whole turn the angle starts over rather than growing without end.
    engine.time.SetTimeScale(1.0f);
    // Five more seconds add 500 degrees: 120 + 500 = 620, and one whole turn less is 260.
    engine.Frames(300);
    EXPECT_TRUE(SameRotation(object->GetTransform().Rotation(), Quat::Euler(30.0f, 260.0f, 0.0f)));
    EXPECT_NEAR(rotate->angle.y, 260.0f, 0.05f);
}

TEST_F(AmbientMotion, FrameRotatorTurnsThirtyDegreesEachFrameWhateverTheTime) {
    auto* spin = Tilted("Spinner")->AddComponent<rotator>();
    spin->speed = 1.0f;

    engine.Frame();
    EXPECT_TRUE(SameRotation(spin->GetTransform().LocalRotation(),
                             kTilt * Quat::AngleAxis(30.0f, Vec3::Forward())));

    engine.time.SetTimeScale(0.0f);
    engine.Frame();
    // Three frames have passed by now, one normal, one paused and one long. Each adds 30 degrees,
    // which makes the 90 expected below.
    engine.Frame(0.25);  // a long frame turns no further than a short one
    EXPECT_TRUE(SameRotation(spin->GetTransform().LocalRotation(),
                             kTilt * Quat::AngleAxis(90.0f, Vec3::Forward())));
}

// ---------------------------------------------------------------- light flicker

TEST_F(AmbientMotion, LightflickerWithDefaultsStaysWithinItsBoundsAndVaries) {
    std::vector<Lightflicker*> flickers;
    for (int i = 0; i < 3; ++i) {
        GameObject* lamp = GameObject::Create("Lamp" + std::to_string(i));
        lamp->AddComponent<Light>();
        flickers.push_back(lamp->AddComponent<Lightflicker>());
    }
    // The bounds start inverted, so the first sample replaces both of them.
    std::vector<float> low(3, 1e9f), high(3, -1e9f);
    for (int frame = 0; frame < 3000; ++frame) {
        engine.Frame();
        for (int i = 0; i < 3; ++i) {
            const float intensity = flickers[i]->GetComponent<Light>()->intensity;
            low[i] = std::min(low[i], intensity);
            high[i] = std::max(high[i], intensity);
        }
    }
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("lamp " + std::to_string(i));
        EXPECT_GE(low[i], 0.5f);
        EXPECT_LE(high[i], 2.5f);
        // Staying inside the limits would also hold for a lamp that never changes, so a minimum
        // spread is required as well.
        EXPECT_GT(high[i] - low[i], 0.8f);
        EXPECT_GE(flickers[i]->randomintensity, 0.0f);
        EXPECT_LE(flickers[i]->randomintensity, 6.0f);
        EXPECT_EQ(flickers[i]->mylight, flickers[i]->GetComponent<Light>());
    }
    // Each lamp has its own noise row, so they do not flicker in step.
    EXPECT_NE(flickers[0]->randomintensity, flickers[1]->randomintensity);
    EXPECT_NE(flickers[1]->randomintensity, flickers[2]->randomintensity);
}

TEST_F(AmbientMotion, LightflickerFollowsItsNoiseRowOverGameTime) {
    GameObject* lamp = GameObject::Create("Lamp");
    auto* light = lamp->AddComponent<Light>();
    auto* flicker = lamp->AddComponent<Lightflicker>();
    flicker->minFlickerIntensity = 1.0f;
    flicker->maxFlickerIntensity = 3.0f;
    // The row is assigned after some frames have run, so the one the component picks for itself
    // cannot overwrite it.
    engine.Frames(10);
    flicker->randomintensity = 2.5f;

    for (int frame = 0; frame < 5; ++frame) {
        engine.Frames(7);
        const auto now = static_cast<float>(engine.time.time);
        // The noise stretches from the minimum to the maximum: 1 + (3 - 1) * noise. The row is the
        // first coordinate and game time the second, so a fixed row makes the light predictable.
        EXPECT_FLOAT_EQ(light->intensity, 1.0f + 2.0f * mathf::PerlinNoise(2.5f, now));
    }

    const float paused = light->intensity;
    engine.time.SetTimeScale(0.0f);
    engine.Frames(30);
    // An exact comparison is right here, because unchanged time feeds the same noise input on each
    // frame.
    EXPECT_EQ(light->intensity, paused);
}

TEST_F(AmbientMotion, LightflickerWithoutALightWarnsAndPicksUpOneAddedLater) {
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->AddComponent<Lightflicker>();
    engine.Frames(3);
    EXPECT_TRUE(Logged("Lightflicker on /Lamp has no light"));

    auto* light = lamp->AddComponent<Light>();
    // A value far outside the default range shows that the flicker has taken over the new light
    // within one frame.
    light->intensity = 100.0f;
    engine.Frame();
    EXPECT_GE(light->intensity, 0.5f);
    EXPECT_LE(light->intensity, 2.5f);
}

// ---------------------------------------------------------------- sky

TEST_F(AmbientMotion, SkyBoxRotationTurnsAtSpeedDegreesPerSecondOfGameTime) {
    GameObject::Create("Sky")->AddComponent<SkyBoxRotation>()->Speed = 10.0f;
    // Binding by reference lets the later checks read the live material instead of a snapshot.
    const Material& sky = engine.Get<RenderSettings>().skybox;

    engine.Frames(60);
    EXPECT_NEAR(sky.GetFloat("_Rotation"), 10.0f, 1e-3f);

    engine.time.SetTimeScale(0.0f);
    engine.Frames(30);
    EXPECT_NEAR(sky.GetFloat("_Rotation"), 10.0f, 1e-3f);

    engine.time.SetTimeScale(2.0f);
    // Half a second at double speed is one second of game time, which adds another 10 degrees.
    engine.Frames(30);
    EXPECT_NEAR(sky.GetFloat("_Rotation"), 20.0f, 1e-3f);
}

// ---------------------------------------------------------------- self-removal

TEST_F(AmbientMotion, DestroyIttRemovesItsObjectAfterItsTime) {
    struct Case {
        float time;
        int framesAlive;  // at 1/60 s, counted from the frame it starts in
    };
    // A negative time is as good as none.
    for (const Case& c : {Case{0.0f, 0}, Case{4.0f, 240}, Case{-1.0f, 0}}) {
        SCOPED_TRACE("time " + std::to_string(c.time));
        GameObject* shell = GameObject::Create("Shell");
        GameObject::Create("Smoke", shell);
        shell->AddComponent<DestroyItt>()->time = c.time;
        Handle<GameObject> handle = shell;

        // For 4 s the object must outlive 240 frames and vanish on the next one. For zero or a
        // negative time no frame runs here, and the first frame removes it.
        engine.Frames(c.framesAlive);
        EXPECT_TRUE(handle);
        engine.Frame();
        EXPECT_FALSE(handle);
    }
}

TEST_F(AmbientMotion, DestroyIttWaitsOutAPause) {
    Handle<GameObject> shell = GameObject::Create("Shell");
    shell->AddComponent<DestroyItt>();

    engine.Frames(120);
    engine.time.SetTimeScale(0.0f);
    // These 600 frames are ten seconds of real time, far beyond the lifetime, so a timer on real
    // time would fail here. The 120 frames on either side add up to the default 4 s.
    engine.Frames(600);
    EXPECT_TRUE(shell);

    engine.time.SetTimeScale(1.0f);
    engine.Frames(120);
    EXPECT_TRUE(shell);
    engine.Frame();
    EXPECT_FALSE(shell);
}

// ---------------------------------------------------------------- reveal button

TEST_F(AmbientMotion, ShowcubeShowsItsCube) {
    GameObject* cube = GameObject::Create("Cube");
    cube->SetActive(false);
    auto* button = GameObject::Create("ShowButton")->AddComponent<showcube>();
    button->cube = cube;

    // The operation is called by its name as text, so renaming the method or its registration
    // would break callers without a compile error.
    EXPECT_EQ(button->CallOperation("sShowcube"), CallStatus::Ok);
    EXPECT_TRUE(cube->ActiveSelf());
}

TEST_F(AmbientMotion, ShowcubeWithoutACubeOnlyWarns) {
    GameObject* gone = GameObject::Create("Cube");
    auto* unset = GameObject::Create("Unset")->AddComponent<showcube>();
    auto* dangling = GameObject::Create("Dangling")->AddComponent<showcube>();
    dangling->cube = gone;
    Destroy(gone);
    // The destroyed cube is gone after this frame, which makes the second button's reference
    // dangle while the first was never set.
    engine.Frame();

    for (showcube* button : {unset, dangling}) {
        SCOPED_TRACE(button->GetGameObject().Name());
        // A missing cube still counts as a completed call; the only sign of it is the warning,
        // which carries the button's path.
        EXPECT_EQ(button->CallOperation("sShowcube"), CallStatus::Ok);
        EXPECT_TRUE(Logged("showcube on " + button->GetGameObject().Path() + " has no cube"));
    }
}

}  // namespace
}  // namespace platform::test
