// The alternate rig's character body on a floor: walking, running and its step sounds, crouching
// under ceilings, jumping, ladders, falls that hurt, hurt sounds, health display and death; and
// the camera that keeps level with a target.

#include "player/playercontroller.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/kits/weapon_rig/body_turner.h"
#include "platform/view/camera.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/input/input.h"
#include "platform/kits/weapon_rig/recoil_camera.h"
#include "platform/test_fixture.h"
#include "platform/ui/ui.h"
#include "platform/kits/weapon_rig/weapon_rack.h"
#include "player/plyr_follow_cam.h"

namespace platform::test {
namespace {

// Tests lay out a scene, call Build, then steer with queued input and counted frames. The pointers
// refer to objects owned by the active scene. After CreateEmptyScene they are stale until Build
// sets them again, so a test that changes scene has to rebuild before using them.
class PlayerControllerTest : public EngineTest {
protected:
    PlayerControllerTest() { LiveScene(); }

    // The position is the middle of the box and the size is its full extent, so the top lies at
    // position.y + size.y / 2. The floor at -0.5 with height 1 therefore has its surface at 0.
    BoxCollider* Block(std::string_view name, Vec3 position, Vec3 size) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform().SetPosition(position);
        auto* box = object->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }

    void Floor() { Block("Floor", {0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f}); }

    /// The body with its camera, animated weapon root and head, two sources, turner and rack,
    /// woken together as the scene would.
    void Build(Vec3 feet = Vec3::Zero()) {
        body = GameObject::Create("Player");
        // The body stays inactive until its references and clips are set. Waking it earlier would
        // start the controller with null fields.
        body->SetActive(false);
        body->GetTransform().SetPosition(feet);
        auto* character = body->AddComponent<CharacterController>();
        // With a height of 2, a centre at 1 puts the bottom of the capsule at the body's origin.
        // That is why Feet() can return the transform's position.
        character->center = {0.0f, 1.0f, 0.0f};
        camera = GameObject::Create("Camera", body);
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        camera->GetTransform().SetLocalPosition({0.0f, 1.75f, 0.0f});
        GameObject* weaponRoot = GameObject::Create("WeaponRoot", camera);
        weaponAnimator = weaponRoot->AddComponent<Animator>();
        GameObject* headObject = GameObject::Create("Head", body);
        headAnimator = headObject->AddComponent<Animator>();
        weapon = GameObject::Create("Rifle", weaponRoot);
        loop = body->AddComponent<AudioSource>();
        // Neither source may start by itself, so whatever is playing or in the history was started
        // by the controller.
        loop->playOnAwake = false;
        once = body->AddComponent<AudioSource>();
        once->playOnAwake = false;
        turner = body->AddComponent<BodyTurner>();
        rack = body->AddComponent<WeaponRack>();
        rack->weapons = {weapon};
        GameObject* label = GameObject::Create("Health");
        health = label->AddComponent<Text>();
        GameObject* flash = GameObject::Create("PainFlash");
        overlay = flash->AddComponent<RawImage>();
        // The overlay starts fully opaque, so a later reading of zero shows that the controller
        // wrote it.
        overlay->color.a = 1.0f;
        recoil = GameObject::Create("Recoil", camera);
        kick = recoil->AddComponent<RecoilCamera>();

        pc = body->AddComponent<playercontroller>();
        pc->mycamera = camera;
        pc->weaponroot = weaponRoot;
        pc->head = headObject;
        pc->myAudioSource = loop;
        pc->myAudioSource2 = once;
        pc->healthtext = health;
        pc->painflashtexture = overlay;
        pc->recoilCamera = recoil;
        pc->walkloop = MakeClip("walk", 1.0f);
        pc->runloop = MakeClip("run", 1.0f);
        pc->crouchloop = MakeClip("crouch", 1.0f);
        pc->climbloop = MakeClip("climb", 1.0f);
        pc->jumpclip = MakeClip("jump", 0.3f);
        pc->landclip = MakeClip("land", 0.3f);
        pc->falldamage = 10.0f;
        body->SetActive(true);
    }

    Input& In() { return engine.Get<Input>(); }
    // Adding a half before the cast rounds to the nearest frame. A product that lands just under
    // 18 still runs 18 frames instead of 17.
    void Seconds(double s) { engine.Frames(static_cast<int>(s * 60.0 + 0.5)); }
    Vec3 Feet() const { return body->GetTransform().Position(); }
    CharacterController* Character() const { return body->GetComponent<CharacterController>(); }
    // A source without a clip gives an empty name, so a comparison fails with a message instead of
    // following a null pointer.
    std::string LoopClip() const { return loop->Clip() ? loop->Clip()->name : ""; }
    // The list reaches back to the creation of the source, in playing order. A test that cares
    // about its own sounds has to cut off the earlier ones.
    std::vector<std::string> OneShots() const {
        std::vector<std::string> clips;
        for (const PlayRecord& r : once->History()) clips.push_back(r.clip);
        return clips;
    }
    // The damage goes straight to the controller without a frame passing, so several hits can fall
    // within one frame.
    void Hit(float amount) {
        DamageInfo hit;
        hit.amount = amount;
        pc->ApplyDamage(hit);
    }
    // Press and release are queued for the same frame. That gives a single change of stance and
    // leaves the button up, ready for the next tap.
    void TapCrouch() {
        In().QueueButtonPress("Crouch");
        In().QueueButtonRelease("Crouch");
        engine.Frame();
    }

    GameObject* body = nullptr;
    GameObject* camera = nullptr;
    GameObject* weapon = nullptr;
    GameObject* recoil = nullptr;
    Animator* weaponAnimator = nullptr;
    Animator* headAnimator = nullptr;
    AudioSource* loop = nullptr;
    AudioSource* once = nullptr;
    BodyTurner* turner = nullptr;
    WeaponRack* rack = nullptr;
    Text* health = nullptr;
    RawImage* overlay = nullptr;
    RecoilCamera* kick = nullptr;
    playercontroller* pc = nullptr;
};

// Direction comes from the yaw and the two axes, and its length is held to one. The diagonal moves
// at 4 in total, about 2.83 along each axis, not 5.66. Running doubles the speed to 8 and needs
// forward input; with the run button down, backward or sideways movement stays at 4.
TEST_F(PlayerControllerTest, WalksAlongTheCameraYawAndRunsOnlyForwards) {
    struct Case {
        const char* name;
        float yaw;  // of the body, which carries the camera
        float h, v;
        bool run;
        Vec3 direction;
        float speed;
        bool running;
        const char* steps;
    };
    const Case cases[] = {
        {"forward", 0.0f, 0.0f, 1.0f, false, {0, 0, 1}, 4.0f, false, "walk"},
        {"turned right", 90.0f, 0.0f, 1.0f, false, {1, 0, 0}, 4.0f, false, "walk"},
        {"strafe", 0.0f, 1.0f, 0.0f, false, {1, 0, 0}, 4.0f, false, "walk"},
        {"diagonal", 0.0f, 1.0f, 1.0f, false, {0.7071f, 0, 0.7071f}, 4.0f, false, "walk"},
        {"run forward", 0.0f, 0.0f, 1.0f, true, {0, 0, 1}, 8.0f, true, "run"},
        {"run backwards walks", 0.0f, 0.0f, -1.0f, true, {0, 0, -1}, 4.0f, false, "walk"},
        {"run sideways walks", 0.0f, 1.0f, 0.0f, true, {1, 0, 0}, 4.0f, false, "walk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.scenes.CreateEmptyScene(c.name);
        Floor();
        Build();
        // With no sensitivity the turner adds nothing to the yaw set on the next line.
        turner->sensitivity = 0.0f;
        body->GetTransform().SetEulerAngles({0.0f, c.yaw, 0.0f});
        // The body first settles on the floor, so the velocity measured later has no vertical part
        // from landing.
        Seconds(0.5);
        In().QueueAxis("Horizontal", c.h);
        In().QueueAxis("Vertical", c.v);
        if (c.run) In().QueueButtonPress("Fire2");
        Seconds(1.0);
        EXPECT_TRUE(Near(Character()->velocity, c.direction * c.speed, 1e-3f));
        EXPECT_EQ(pc->running, c.running);
        EXPECT_EQ(LoopClip(), c.steps);
        EXPECT_TRUE(loop->IsPlaying());
        EXPECT_TRUE(loop->loop);

        // Letting go pauses the steps.
        In().QueueAxis("Horizontal", 0.0f);
        In().QueueAxis("Vertical", 0.0f);
        // Input belongs to the engine and outlives the scene. A button or axis left on here would
        // carry over into the next case.
        if (c.run) In().QueueButtonRelease("Fire2");
        Seconds(0.2);
        EXPECT_TRUE(loop->IsPaused());
        // The speed is back at walking pace even after the running case, so a run leaves nothing
        // behind.
        EXPECT_FLOAT_EQ(pc->speed, 4.0f);
    }
}

TEST_F(PlayerControllerTest, InputIsIgnoredWhileTheRackHoldsTheBody) {
    Floor();
    Build();
    Seconds(0.5);
    // The switch is thrown through the RackCarrier base, the view of the body that this call
    // belongs to.
    static_cast<RackCarrier*>(pc)->SetRespondsToInput(false);
    In().QueueAxis("Vertical", 1.0f);
    Seconds(0.5);
    // With input accepted, the same half second would have the body moving at 4.
    EXPECT_TRUE(Near(Character()->velocity, Vec3::Zero(), 1e-3f));
}

// A change of stance needs 2.2 of free height above the body's origin, going down as well as
// coming up; the capsule, the speeds and the camera follow the stance.
TEST_F(PlayerControllerTest, CrouchesAndStandsOnlyWithRoomAbove) {
    Floor();
    Build();
    Seconds(0.5);
    TapCrouch();
    engine.Frame();
    EXPECT_TRUE(pc->crouching);
    EXPECT_FLOAT_EQ(Character()->height, 1.0f);
    // The centre drops to half the new height, so the capsule shrinks from the top and the feet
    // stay on the floor.
    EXPECT_TRUE(Near(Character()->center, {0.0f, 0.5f, 0.0f}));
    EXPECT_FALSE(pc->canrun || pc->canrun2 || pc->canclimb);
    Seconds(2.0);
    // The camera gets two seconds and a wider tolerance because it travels down from 1.75 instead
    // of being checked on the frame of the change.
    EXPECT_NEAR(camera->GetTransform().LocalPosition().y, 0.9f, 0.01f);

    // Crouched, run is a crawl.
    In().QueueAxis("Vertical", 1.0f);
    In().QueueButtonPress("Fire2");
    Seconds(1.0);
    EXPECT_FALSE(pc->running);
    EXPECT_NEAR(Character()->velocity.Magnitude(), 1.0f, 1e-3f);
    EXPECT_EQ(LoopClip(), "crouch");
    In().QueueAxis("Vertical", 0.0f);
    In().QueueButtonRelease("Fire2");
    Seconds(0.2);

    // Under a beam 1.5 above the floor it stays down.
    const Vec3 at = Feet();
    // The beam is placed over the spot the body has crawled to. Its underside at 2.0 - 0.5 = 1.5
    // clears the crouched capsule of 1.0 but is below the 2.2 needed to stand.
    Block("Beam", {at.x, 2.0f, at.z}, {4.0f, 1.0f, 4.0f});
    TapCrouch();
    Seconds(0.2);
    EXPECT_TRUE(pc->crouching);
    EXPECT_FLOAT_EQ(Character()->height, 1.0f);

    // Out in the open it stands; under a ceiling just clearing its head it cannot crouch.
    engine.scenes.CreateEmptyScene("Ceiling");
    Floor();
    // An underside at 2.15 leaves the standing capsule of 2.0 free, yet falls short of 2.2, so the
    // tap is refused.
    Block("Ceiling", {0.0f, 2.65f, 0.0f}, {4.0f, 1.0f, 4.0f});  // underside at 2.15
    Build();
    Seconds(0.5);
    TapCrouch();
    Seconds(0.2);
    EXPECT_FALSE(pc->crouching);
    EXPECT_FLOAT_EQ(Character()->height, 2.0f);
    EXPECT_NEAR(camera->GetTransform().LocalPosition().y, 1.75f, 1e-4f);
}

TEST_F(PlayerControllerTest, JumpsNoEarlierThanItsIntervalsAndStandsUpToJump) {
    Floor();
    Build();
    pc->jumpHeight = 6.0f;
    // Settled: the body presses on the floor hard enough to stay on it every frame.
    Seconds(1.0);
    ASSERT_TRUE(Character()->isGrounded);
    // The button stays down for the whole loop, so the moment of each jump is set by the
    // controller's interval and not by new presses.
    In().QueueButtonPress("Jump");
    std::vector<double> takeOffs;
    std::vector<double> landings;
    bool wasGrounded = true;
    for (int i = 0; i < 7 * 60; ++i) {
        engine.Frame();
        const bool grounded = Character()->isGrounded;
        // Take-offs and landings are found by comparing the grounded flag with the previous
        // frame's. The body starts on the ground, so the two lists alternate, beginning with a
        // take-off.
        if (wasGrounded && !grounded) takeOffs.push_back(engine.time.time);
        if (!wasGrounded && grounded) landings.push_back(engine.time.time);
        if (takeOffs.size() == 1 && !grounded) {
            EXPECT_TRUE(weaponAnimator->GetBool("jump"));
        }
        wasGrounded = grounded;
    }
    // Each jump waits 1.5 s from the last touch-down.
    ASSERT_GE(takeOffs.size(), 3u);
    ASSERT_GE(landings.size(), 2u);
    for (std::size_t k = 0; k < 2; ++k) {
        // Landing k is followed by take-off k + 1, so this difference is the time spent on the
        // ground. The small allowance absorbs rounding, and the next check gives the jump two
        // frames to happen once the wait is over.
        EXPECT_GE(takeOffs[k + 1] - landings[k], 1.5 - 1e-6);
        EXPECT_LT(takeOffs[k + 1] - landings[k], 1.5 + 2.0 / 60.0);
    }
    EXPECT_TRUE(headAnimator->HasParameter("grounded"));
    // Leaving the ground and touching down are heard on the one-shot source.
    const std::vector<std::string> heard = OneShots();
    EXPECT_NE(std::find(heard.begin(), heard.end(), "jump"), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), "land"), heard.end());

    // Back on the ground with the button up, the weapon's jump is over.
    In().QueueButtonRelease("Jump");
    // The button may have been released in mid-air, so two seconds leave time to come down before
    // the flag is read.
    Seconds(2.0);
    EXPECT_FALSE(weaponAnimator->GetBool("jump"));

    // A crouched body stands up as it jumps.
    TapCrouch();
    ASSERT_TRUE(pc->crouching);
    In().QueueButtonPress("Jump");
    Seconds(1.0);
    EXPECT_FALSE(pc->crouching);
}

TEST_F(PlayerControllerTest, LongFallsHurtByTheirAirTime) {
    struct Case {
        int airFrames;
        float loss;
    };
    // At 60 frames per second these are falls of 2.5 s and 1.9 s, one that costs 50 points and one
    // that costs nothing.
    for (const Case c : {Case{150, 50.0f}, Case{114, 0.0f}}) {
        SCOPED_TRACE(c.airFrames);
        engine.scenes.CreateEmptyScene("Fall");
        // There is no floor in this scene, so the body falls freely until the test places one.
        Build({0.0f, 500.0f, 0.0f});
        // Regeneration would give back part of the loss before it is measured.
        pc->regen = 0.0f;
        engine.Frames(c.airFrames - 1);
        ASSERT_FALSE(Character()->isGrounded);
        // Ground comes up under its feet for the last frame of the fall.
        const float top = Feet().y - 0.2f;
        // The top of this block is 0.2 below the feet. Crossing that in one frame takes a speed of
        // 0.2 * 60 = 12 units per second, which the body has reached by now, so it lands on the
        // very next frame.
        Block("Ground", {0.0f, top - 0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
        engine.Frame();
        ASSERT_TRUE(Character()->isGrounded);
        // The landing frame counts as air time too: 149 frames of falling plus this one make 2.5
        // s.
        EXPECT_NEAR(pc->airTime, c.airFrames / 60.0f, 1e-4f);
        EXPECT_NEAR(pc->hitpoints, 1000.0f - c.loss, 1e-2f);
    }
}

TEST_F(PlayerControllerTest, ClimbsAlongTheLadderWithItsWeaponsAway) {
    // Nothing lies below the body, so while it holds its height the ladder state alone keeps it
    // up.
    Build({0.0f, 5.0f, 0.0f});
    pc->climbladder = true;
    pc->climbdirection = Vec3::Up();
    pc->ladderforward = Vec3::Right();
    // The snap point starts at the body itself, so nothing pulls it sideways or back on the first
    // frame.
    pc->ladderposition = Feet();
    engine.Frame();
    EXPECT_TRUE(rack->Hidden());
    EXPECT_FALSE(weapon->ActiveSelf());
    EXPECT_TRUE(turner->climbing);
    EXPECT_TRUE(Near(turner->ladderForward, Vec3::Right()));

    // Up at the climbing speed, the snap point kept level with the body.
    In().QueueAxis("Vertical", 1.0f);
    const float start = Feet().y;
    for (int i = 0; i < 60; ++i) {
        // The snap point has to move along with the body. Left behind, it would draw the body back
        // and spoil the measured climb.
        pc->ladderposition = Feet();
        engine.Frame();
    }
    EXPECT_NEAR(Feet().y - start, 2.0f, 0.05f);
    EXPECT_EQ(LoopClip(), "climb");
    EXPECT_TRUE(loop->IsPlaying());

    // Holding still, it is drawn to the snap point and comes to rest there.
    In().QueueAxis("Vertical", 0.0f);
    // Half a unit to the side is far enough for the pull to show, and the 0.06 below is how near
    // it must end.
    pc->ladderposition = Feet() + Vec3{0.0f, 0.0f, 0.5f};
    Seconds(0.5);
    EXPECT_LT(Vec3::Distance(Feet(), pc->ladderposition), 0.06f);
    EXPECT_FALSE(loop->IsPlaying());

    // Off the ladder it falls with its weapons out.
    pc->climbladder = false;
    Seconds(0.2);
    EXPECT_FALSE(rack->Hidden());
    EXPECT_FALSE(turner->climbing);
    // A downward moveDirection shows that gravity acts again once the ladder is let go.
    EXPECT_LT(pc->moveDirection.y, 0.0f);
}

TEST_F(PlayerControllerTest, ShowsHealthFadesTheOverlayAndRegenerates) {
    Floor();
    Build();
    engine.Frame();
    // The text shows a tenth of the hit points, so the full 1000 reads as 100.
    EXPECT_EQ(health->text, "100");
    EXPECT_FLOAT_EQ(overlay->color.a, 0.0f);

    pc->regen = 0.0f;
    // The overlay's target is the missing share of health: 1 - 950 / 1000 = 0.05.
    pc->hitpoints = 950.0f;
    // After 15 frames the fade is still under way, so the alpha must lie strictly between its
    // start and its target.
    Seconds(0.25);
    EXPECT_GT(overlay->color.a, 0.0f);
    EXPECT_LT(overlay->color.a, 0.05f);
    Seconds(0.3);
    EXPECT_EQ(health->text, "95");
    EXPECT_NEAR(overlay->color.a, 0.05f, 1e-5f);

    // 100 a second, and the last frame's step may end above the ceiling.
    pc->regen = 100.0f;
    // The missing 50 points take 0.5 s at 100 a second, and the extra tenth shows that
    // regeneration then stops.
    Seconds(0.6);
    EXPECT_GE(pc->hitpoints, 1000.0f);
    EXPECT_LE(pc->hitpoints, 1000.0f + 100.0f / 60.0f + 1e-3f);
    // Even at 1001.67 points the display stays at 100, so the overshoot is not visible to the
    // player.
    EXPECT_EQ(health->text, "100");
}

TEST_F(PlayerControllerTest, HurtSoundsAlternateAndHitsKickTheCamera) {
    Floor();
    Build();
    pc->regen = 0.0f;
    pc->hurtsounds = {MakeClip("hurtA", 0.2f), MakeClip("hurtB", 0.2f)};
    Seconds(0.5);
    // Sounds from the drop onto the floor may already be in the history, so the hits are counted
    // from here.
    const std::size_t before = once->History().size();
    for (int i = 0; i < 3; ++i) {
        Hit(30.0f);
        EXPECT_GE(once->Pitch(), 0.9f);
        EXPECT_LE(once->Pitch(), 1.0f);
    }
    std::vector<std::string> heard = OneShots();
    heard.erase(heard.begin(), heard.begin() + static_cast<long>(before));
    // The alternation begins with the second sound, not the first, and each hit switches to the
    // other one.
    EXPECT_EQ(heard, (std::vector<std::string>{"hurtB", "hurtA", "hurtB"}));
    EXPECT_FLOAT_EQ(pc->hitpoints, 910.0f);
    // The kick is read after a frame, unlike the hit points, which change within the call itself.
    engine.Frame();
    EXPECT_GT(kick->Kick(), 0.0f);

    // One sound has nothing to alternate with and plays each time; none plays nothing.
    pc->hurtsounds = {MakeClip("only", 0.2f)};
    Hit(10.0f);
    Hit(10.0f);
    heard = OneShots();
    EXPECT_EQ(std::vector<std::string>(heard.end() - 2, heard.end()),
              (std::vector<std::string>{"only", "only"}));
    pc->hurtsounds.clear();
    const std::size_t count = once->History().size();
    Hit(10.0f);
    EXPECT_EQ(once->History().size(), count);
    // The silent hit still costs its points: 910 - 3 * 10 = 880.
    EXPECT_FLOAT_EQ(pc->hitpoints, 880.0f);
}

TEST_F(PlayerControllerTest, DiesIntoADeadBodyWhereItStood) {
    Floor();
    GameObject* corpse = GameObject::Create("DeadBody");
    // The template itself stays inactive in the scene and serves only to be copied.
    corpse->SetActive(false);
    Build({3.0f, 0.0f, 4.0f});
    pc->Deadplayer = corpse;
    body->GetTransform().SetEulerAngles({0.0f, 45.0f, 0.0f});
    Seconds(0.5);
    const Vec3 at = Feet();
    // The handle turns false once its object is destroyed, so it can show later that the
    // controller removed this object along with itself. A plain pointer could not tell.
    Handle<GameObject> reference = pc->reference;
    ASSERT_TRUE(reference);
    Handle<GameObject> self = body;
    Hit(2000.0f);
    engine.Frame();
    EXPECT_FALSE(self);
    EXPECT_FALSE(reference);
    int copies = 0;
    for (const auto& root : engine.scenes.ActiveScene().Roots()) {
        // The template is also a root object, and the suffix sets its copy apart from it.
        if (root->Name() != "DeadBody(Clone)") continue;
        ++copies;
        EXPECT_TRUE(Near(root->GetTransform().Position(), at, 1e-3f));
        EXPECT_NEAR(root->GetTransform().EulerAngles().y, 45.0f, 1e-2f);
    }
    // Exactly one body is left: a blow of twice the full health must not spawn several.
    EXPECT_EQ(copies, 1);
}

TEST(PlyrFollowCamTest, KeepsLevelWithItsTargetAlongXOnly) {
    Engine engine;
    engine.scenes.CreateEmptyScene("T");
    GameObject* target = GameObject::Create("Target");
    GameObject* cam = GameObject::Create("Cam");
    cam->GetTransform().SetPosition({0.0f, 5.0f, -10.0f});
    cam->AddComponent<PlyrFollowCam>()->target = target;
    target->GetTransform().SetPosition({7.0f, 2.0f, 3.0f});
    engine.Frame();
    // Only x is taken from the target; y and z keep the camera's own 5 and -10, although the
    // target sits at 2 and 3.
    EXPECT_TRUE(Near(cam->GetTransform().Position(), {7.0f, 5.0f, -10.0f}));

    Destroy(target);
    // With its target gone the camera has nothing to follow, and it must stay at the last x
    // without failing.
    engine.Frame();
    engine.Frame();
    EXPECT_TRUE(Near(cam->GetTransform().Position(), {7.0f, 5.0f, -10.0f}));
}

}  // namespace
}  // namespace platform::test
