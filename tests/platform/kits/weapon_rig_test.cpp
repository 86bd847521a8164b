// The alternate weapon rig: the recoil camera's kick on "dorecoil" and its recovery, the body
// turner on look input and ladders, and the weapon rack's switching, hiding and carrier rules.

#include <cmath>
#include <limits>
#include <string>

#include "platform/kits/weapon_rig/body_turner.h"
#include "platform/input/input.h"
#include "platform/kits/weapon_rig/recoil_camera.h"
#include "platform/test_fixture.h"
#include "platform/kits/kit_test_names.h"
#include "platform/kits/weapon_rig/weapon_rack.h"

namespace platform::test {
namespace {

// The rig's player as the rack sees it.
class Carrier : public Script<Carrier>, public RackCarrier {
public:
    static constexpr std::string_view kTypeName = "Carrier";

    bool running = false;
    bool climbladder = false;
    bool respondstoInput = true;

    bool IsRunning() const override { return running; }
    bool LadderInReach() const override { return climbladder; }
    void SetRespondsToInput(bool responds) override { respondstoInput = responds; }
};

Vec3 PitchedUp(float degrees) {
    const float r = degrees * mathf::kDeg2Rad;
    return {0.0f, std::sin(r), std::cos(r)};
}

Vec3 Yawed(float degrees) {
    const float r = degrees * mathf::kDeg2Rad;
    return {std::sin(r), 0.0f, std::cos(r)};
}

// ---------------------------------------------------------------- recoil camera

class RecoilCameraTest : public EngineTest {
protected:
    RecoilCameraTest() {
        LiveScene();
        camera = GameObject::Create("RecoilPivot");
        recoil = camera->AddComponent<RecoilCamera>();
        // The player sends from its Update, as its damage path does.
        player = GameObject::Create("Player")->AddComponent<Probe>();
        player->onUpdate = [this](Probe&) {
            if (std::holds_alternative<std::monostate>(pending)) return;
            camera->SendMessage("dorecoil", pending, SendMessageOptions::DontRequireReceiver);
            pending = {};
        };
    }

    /// One frame in which the player sends "dorecoil" with `amount`.
    void Hit(Arg amount) {
        pending = std::move(amount);
        engine.Frame();
    }

    float Pitch() const { return Quat::Angle(camera->GetTransform().LocalRotation(), {}); }

    GameObject* camera = nullptr;
    RecoilCamera* recoil = nullptr;
    Probe* player = nullptr;
    Arg pending;
};

TEST_F(RecoilCameraTest, DorecoilKicksUpAtOnceAndSettlesOverScaledTime) {
    engine.Frame();
    Hit(30.0f / 3.0f);  // a hit of 30 damage
    EXPECT_FLOAT_EQ(recoil->Kick(), 10.0f);
    EXPECT_TRUE(Near(camera->GetTransform().Forward(), PitchedUp(10.0f)));

    engine.Frames(10);  // 30 degrees a second
    EXPECT_NEAR(recoil->Kick(), 5.0f, 1e-4f);
    EXPECT_NEAR(Pitch(), 5.0f, 1e-2f);

    engine.time.SetTimeScale(0.0f);
    engine.Frames(30);
    EXPECT_NEAR(recoil->Kick(), 5.0f, 1e-4f);

    engine.time.SetTimeScale(1.0f);
    engine.Frames(10);
    EXPECT_EQ(recoil->Kick(), 0.0f);
    EXPECT_NEAR(Pitch(), 0.0f, 1e-2f);
}

TEST_F(RecoilCameraTest, MessageAmountsAndTheirKicks) {
    struct Case {
        const char* name;
        Arg amount;
        float kick;
    };
    const Case cases[] = {
        {"a float", 4.5f, 4.5f},
        {"a whole number", 9, 9.0f},
        {"nothing above zero", -4.0f, 0.0f},
        {"past the most", 50.0f, 20.0f},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.Frames(60);  // whatever came before has settled
        Hit(c.amount);
        EXPECT_FLOAT_EQ(recoil->Kick(), c.kick);
    }
    EXPECT_TRUE(Logged("RecoilCamera on /RecoilPivot: recoil nan refused"));
    EXPECT_EQ(engine.log.ErrorCount(), 0u);
}

TEST_F(RecoilCameraTest, HitsPileUpToTheMost) {
    Hit(8.0f);
    Hit(8.0f);
    EXPECT_NEAR(recoil->Kick(), 8.0f - 0.5f + 8.0f, 1e-4f);
    Hit(8.0f);
    EXPECT_FLOAT_EQ(recoil->Kick(), 20.0f);
}

TEST_F(RecoilCameraTest, KickRidesOnARotationAnotherScriptSetsEachFrame) {
    float yaw = 90.0f;
    camera->AddComponent<Probe>()->onUpdate = [&yaw](Probe& aim) {
        aim.GetTransform().SetLocalRotation(Quat::Euler(0.0f, yaw, 0.0f));
    };
    Hit(6.0f);
    const float r = 6.0f * mathf::kDeg2Rad;
    EXPECT_TRUE(Near(camera->GetTransform().Forward(), {std::cos(r), std::sin(r), 0.0f}));

    yaw = 0.0f;  // turned while kicked: the kick follows the new aim
    engine.Frame();
    EXPECT_TRUE(Near(camera->GetTransform().Forward(), PitchedUp(recoil->Kick()), 1e-3f));

    engine.Frames(30);
    EXPECT_TRUE(Near(camera->GetTransform().Forward(), Vec3::Forward()));
}

// ---------------------------------------------------------------- body turner

class BodyTurnerTest : public EngineTest {
protected:
    BodyTurnerTest() {
        engine.Get<KitRules>().input = GameLikeInputMap();
        LiveScene();
        turner = GameObject::Create("Body")->AddComponent<BodyTurner>();
    }

    void Look(float mouseX) {
        engine.Get<Input>().QueueAxis("Mouse X", mouseX);
        engine.Frame();
    }

    Vec3 Facing() const { return turner->GetTransform().Forward(); }

    BodyTurner* turner = nullptr;
};

TEST_F(BodyTurnerTest, TurnsWithLookInputButNotWhilePaused) {
    Look(2.0f);  // 3 degrees a unit
    EXPECT_TRUE(Near(Facing(), Yawed(6.0f)));
    engine.Frame();  // mouse movement lasts its frame
    EXPECT_TRUE(Near(Facing(), Yawed(6.0f)));
    Look(-4.0f);
    EXPECT_TRUE(Near(Facing(), Yawed(-6.0f)));

    engine.time.SetTimeScale(0.0f);
    Look(10.0f);
    EXPECT_TRUE(Near(Facing(), Yawed(-6.0f)));
}

TEST_F(BodyTurnerTest, OnALadderFacesItAndIgnoresTheLook) {
    turner->climbing = true;
    turner->ladderForward = {1.0f, 0.5f, 0.0f};  // only the level part counts
    Look(20.0f);
    EXPECT_TRUE(Near(Facing(), Yawed(6.0f)));  // 360 degrees a second
    engine.Frames(14);
    EXPECT_TRUE(Near(Facing(), Vec3::Right()));
    engine.Frames(5);
    EXPECT_TRUE(Near(Facing(), Vec3::Right()));

    turner->climbing = false;
    Look(1.0f);
    EXPECT_TRUE(Near(Facing(), Yawed(93.0f)));
}

// ---------------------------------------------------------------- weapon rack

class WeaponRackTest : public EngineTest {
protected:
    WeaponRackTest() {
        engine.Get<KitRules>().input = GameLikeInputMap();
        LiveScene();
        GameObject* body = GameObject::Create("Player");
        carrier = body->AddComponent<Carrier>();
        GameObject* root = GameObject::Create("WeaponRoot", body);
        rack = root->AddComponent<WeaponRack>();
        for (const char* name : {"Rifle", "Pistol", "Knife"}) {
            rack->weapons.emplace_back(GameObject::Create(name, root));
        }
        engine.Frame();  // the rack's Start puts all but the first away
    }

    /// Which weapons are switched on, as "R", "P", "K" letters.
    std::string Out() const {
        std::string out;
        for (const auto& w : rack->weapons) {
            if (w && w->ActiveSelf()) out += w->Name()[0];
        }
        return out;
    }

    Carrier* carrier = nullptr;
    WeaponRack* rack = nullptr;
};

TEST_F(WeaponRackTest, SwitchPutsTheOldAwayAtOnceAndBringsTheNewOutInItsTime) {
    EXPECT_EQ(Out(), "R");
    EXPECT_TRUE(rack->WeaponsReady());

    rack->SelectWeapon(2);
    EXPECT_EQ(Out(), "");
    EXPECT_TRUE(rack->Switching());
    EXPECT_FALSE(rack->WeaponsReady());
    EXPECT_EQ(rack->CurrentWeapon()->Name(), "Knife");
    rack->SelectWeapon(1);  // one change at a time
    engine.Frames(23);
    EXPECT_EQ(Out(), "");
    engine.Frame();  // 0.4 s
    EXPECT_EQ(Out(), "K");
    EXPECT_FALSE(rack->Switching());
    EXPECT_EQ(rack->currentWeapon, 2);

    rack->SelectWeapon(7);
    EXPECT_TRUE(Logged("WeaponRack on /Player/WeaponRoot: no weapon 7"));
    EXPECT_EQ(rack->currentWeapon, 2);
}

TEST_F(WeaponRackTest, HiddenWhileClimbingAndBackAfterwards) {
    rack->HideWeapons();
    EXPECT_EQ(Out(), "");
    EXPECT_FALSE(rack->WeaponsReady());
    rack->HideWeapons();
    rack->ShowWeapons();
    EXPECT_EQ(Out(), "R");

    // A switch that ends while hidden keeps the new weapon away until shown.
    rack->switchTime = 0.1f;
    rack->SelectWeapon(1);
    rack->HideWeapons();
    engine.Frames(10);
    EXPECT_EQ(Out(), "");
    rack->ShowWeapons();
    EXPECT_EQ(Out(), "P");

    // Shown again in the middle of a switch: nothing comes out before its time.
    rack->SelectWeapon(0);
    rack->HideWeapons();
    rack->ShowWeapons();
    EXPECT_EQ(Out(), "");
    engine.Frames(6);
    EXPECT_EQ(Out(), "R");
}

TEST_F(WeaponRackTest, CarrierAtALadderOrRunningAndHeldWhileSwitching) {
    carrier->climbladder = true;
    rack->SelectWeapon(1);
    EXPECT_FALSE(rack->Switching());
    EXPECT_FALSE(rack->WeaponsReady());
    carrier->climbladder = false;

    carrier->running = true;
    EXPECT_TRUE(rack->CarrierRunning());
    EXPECT_FALSE(rack->WeaponsReady());
    carrier->running = false;

    rack->holdCarrierWhileSwitching = true;
    rack->SelectWeapon(1);
    EXPECT_FALSE(carrier->respondstoInput);
    engine.Frames(24);
    EXPECT_TRUE(carrier->respondstoInput);
    EXPECT_EQ(Out(), "P");

    // A rack switched off in the middle of a change gives the carrier back.
    rack->SelectWeapon(2);
    EXPECT_FALSE(carrier->respondstoInput);
    rack->SetEnabled(false);
    EXPECT_TRUE(carrier->respondstoInput);
    rack->SetEnabled(true);
    engine.Frames(24);
    EXPECT_EQ(Out(), "K");
}

TEST_F(WeaponRackTest, NumberKeysPickAndTheWheelStepsPastLostWeapons) {
    rack->switchTime = 0.0f;
    Input& input = engine.Get<Input>();
    input.QueueKeyTap(Key::Alpha3);
    engine.Frame();
    EXPECT_EQ(Out(), "K");

    Destroy(rack->weapons[1].Get());
    input.QueueAxis("Mouse ScrollWheel", 1.0f);
    engine.Frame();
    EXPECT_EQ(Out(), "R");  // round from the last
    input.QueueAxis("Mouse ScrollWheel", 1.0f);
    engine.Frame();
    EXPECT_EQ(Out(), "K");  // past the pistol that is gone
    input.QueueAxis("Mouse ScrollWheel", -1.0f);
    engine.Frame();
    EXPECT_EQ(Out(), "R");

    rack->SelectWeapon(1);
    EXPECT_TRUE(Logged("no weapon 1"));
    EXPECT_EQ(Out(), "R");
}

}  // namespace
}  // namespace platform::test
