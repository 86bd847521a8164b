// The character controller: standing on a floor, sliding along walls, climbing low steps,
// stopping under ceilings, and being a collider for the rest of the world.

#include "platform/physics/character_controller.h"

#include <cmath>
#include <string>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/test_fixture.h"

namespace platform::test {
namespace {

/// Notes "Object.Enter(Other:ColliderType)".
class EnterNotes : public Script<EnterNotes> {
public:
    static constexpr std::string_view kTypeName = "EnterNotes";
    void OnTriggerEnter(Collider& other) override {
        Note(GetGameObject().Name() + ".Enter(" + other.GetGameObject().Name() + ":" +
             std::string(other.TypeName()) + ")");
    }
};

constexpr float kGravityStep = -9.81f / 60.0f;  // a frame's fall at walking speed, roughly

class CharacterControllerTest : public EngineTest {
protected:
    CharacterControllerTest() {
        LiveScene();
        Block("Floor", {0, -0.5f, 0}, {40, 1, 40});
    }

    BoxCollider* Block(std::string_view name, Vec3 position, Vec3 size) {
        GameObject* object = GameObject::Create(name);
        object->GetTransform().SetPosition(position);
        auto* box = object->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }

    /// A standard controller (2 m tall, radius 0.5, feet at the object's origin).
    CharacterController* Walker(Vec3 feet = Vec3::Zero()) {
        GameObject* object = GameObject::Create("Walker");
        object->GetTransform().SetPosition(feet);
        auto* controller = object->AddComponent<CharacterController>();
        controller->center = {0, 1, 0};
        return controller;
    }

    /// Moves `frames` times by `perFrame` plus a little gravity, a frame each, as a mover does.
    CollisionFlags Walk(CharacterController& c, Vec3 perFrame, int frames) {
        CollisionFlags all = CollisionFlags::None;
        for (int i = 0; i < frames; ++i) {
            engine.Frame();
            all |= c.Move(perFrame + Vec3{0, kGravityStep, 0});
        }
        return all;
    }

    static Vec3 Feet(const CharacterController& c) { return c.GetTransform().Position(); }

    Physics& World() { return engine.Get<Physics>(); }
};

TEST_F(CharacterControllerTest, StandsOnTheFloorWithoutSinking) {
    CharacterController* walker = Walker({0, 1.0f, 0});
    Walk(*walker, Vec3::Zero(), 60);
    EXPECT_TRUE(walker->isGrounded);
    EXPECT_EQ(walker->collisionFlags, CollisionFlags::Below);
    // It rests a skin's width above the floor, and walking keeps it there.
    EXPECT_NEAR(Feet(*walker).y, walker->skinWidth, 1e-3f);
    Walk(*walker, {0.05f, 0, 0}, 120);
    EXPECT_TRUE(walker->isGrounded);
    EXPECT_NEAR(Feet(*walker).y, walker->skinWidth, 1e-3f);
    EXPECT_NEAR(Feet(*walker).x, 6.0f, 1e-3f);
    EXPECT_NEAR(walker->velocity.x, 3.0f, 1e-2f);  // 0.05 m a frame of 1/60 s

    // Off the edge of the floor it falls and is no longer grounded.
    Walk(*walker, {0.5f, 0, 0}, 60);
    EXPECT_FALSE(walker->isGrounded);
    EXPECT_LT(Feet(*walker).y, -1.0f);
}

// A mover's own fall: its vertical speed drops to nothing while grounded, and one frame of
// gravity is added each frame, so a body at rest presses down only a few millimetres a frame.
TEST_F(CharacterControllerTest, IsGroundedEveryFrameAtRestButNotOffAnEdgeNorRising) {
    CharacterController* walker = Walker({18.0f, 0.5f, 0});  // the floor ends at x = 20
    constexpr float dt = 1.0f / 60.0f;
    float vertical = 0.0f;
    const auto frame = [&](float across, float jump = 0.0f) {
        engine.Frame();
        if (walker->isGrounded && vertical < 0.0f) vertical = 0.0f;
        if (jump > 0.0f) vertical = jump;
        vertical -= 9.81f * dt;
        walker->Move({across * dt, vertical * dt, 0});
    };
    for (int i = 0; i < 60; ++i) frame(0.0f);
    int grounded = 0;
    for (int i = 0; i < 120; ++i) {
        frame(0.0f);
        grounded += walker->isGrounded ? 1 : 0;
        EXPECT_NEAR(Feet(*walker).y, walker->skinWidth, 1e-3f);
    }
    EXPECT_EQ(grounded, 120);
    walker->Move(Vec3::Zero());
    EXPECT_TRUE(walker->isGrounded);
    EXPECT_NEAR(Feet(*walker).y, walker->skinWidth, 1e-3f);

    // A jump leaves the ground on its first frame and lands again after it.
    frame(0.0f, 4.0f);
    int rising = 0;
    while (vertical > 0.0f && rising < 120) {
        EXPECT_FALSE(walker->isGrounded) << "rising frame " << rising;
        ++rising;
        frame(0.0f);
    }
    EXPECT_GT(rising, 20);
    for (int i = 0; i < 120 && !walker->isGrounded; ++i) frame(0.0f);
    EXPECT_TRUE(walker->isGrounded);

    // Walking off the edge: grounded up to it, not once the capsule is past it.
    bool fell = false;
    for (int i = 0; i < 120; ++i) {
        frame(3.0f);
        const float x = Feet(*walker).x;
        if (x < 19.9f) {
            EXPECT_TRUE(walker->isGrounded) << "at x = " << x;
        } else if (x > 20.6f) {
            EXPECT_FALSE(walker->isGrounded) << "at x = " << x;
        }
        fell = fell || Feet(*walker).y < -0.5f;
    }
    EXPECT_TRUE(fell);
}

TEST_F(CharacterControllerTest, SlidesAlongAWallAndNeverPassesThrough) {
    Block("Wall", {2, 1, 0}, {1, 4, 40});  // face at x = 1.5
    CharacterController* walker = Walker();
    Walk(*walker, Vec3::Zero(), 5);
    // Diagonally into the wall: the part along it survives.
    const CollisionFlags flags = Walk(*walker, {0.1f, 0, 0.1f}, 60);
    EXPECT_TRUE(HasFlags(flags, CollisionFlags::Sides));
    EXPECT_LE(Feet(*walker).x, 1.0f + 1e-3f);
    EXPECT_GT(Feet(*walker).x, 0.9f);
    EXPECT_GT(Feet(*walker).z, 5.5f);
    EXPECT_TRUE(walker->isGrounded);
    // A single huge step does not tunnel through either.
    engine.Frame();
    walker->Move({50, 0, 0});
    EXPECT_LE(Feet(*walker).x, 1.0f + 1e-3f);
}

TEST_F(CharacterControllerTest, ClimbsStepsUpToTheStepOffsetOnly) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    const Case cases[] = {{0.1f, true}, {0.25f, true}, {0.4f, false}, {1.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.stepHeight));
        BoxCollider* step = Block("Step", {3, c.stepHeight / 2, 0}, {2, c.stepHeight, 4});
        CharacterController* walker = Walker();
        Walk(*walker, Vec3::Zero(), 5);
        Walk(*walker, {0.05f, 0, 0}, 60);  // 3 m: onto the middle of the step, or stopped at it
        if (c.climbs) {
            EXPECT_NEAR(Feet(*walker).x, 3.0f, 1e-3f);
            EXPECT_NEAR(Feet(*walker).y, c.stepHeight, walker->skinWidth + 1e-3f);
            EXPECT_GE(Feet(*walker).y, c.stepHeight - 1e-3f);
        } else {
            EXPECT_LE(Feet(*walker).x, 1.5f + 1e-3f);  // the capsule against the step's face
            EXPECT_LE(Feet(*walker).y, walker->skinWidth + 1e-3f);
            EXPECT_TRUE(HasFlags(walker->collisionFlags, CollisionFlags::Sides));
        }
        EXPECT_TRUE(walker->isGrounded);
        Destroy(&step->GetGameObject());
        Destroy(&walker->GetGameObject());
        engine.Frame();
    }
}

TEST_F(CharacterControllerTest, WalksUpSlopesWithinTheLimitOnly) {
    struct Case {
        float degrees;
        bool climbs;
    };
    const Case cases[] = {{20.0f, true}, {40.0f, true}, {60.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("slope " + std::to_string(c.degrees));
        // A long plank tilted about z, rising towards +x from x = 2.
        const float length = 10.0f;
        const float a = c.degrees * mathf::kDeg2Rad;
        GameObject* ramp = GameObject::Create("Ramp");
        ramp->GetTransform().SetPosition({2 + std::cos(a) * length / 2 + std::sin(a) * 0.5f,
                                          std::sin(a) * length / 2 - std::cos(a) * 0.5f, 0});
        ramp->GetTransform().SetRotation(Quat::Euler(0, 0, c.degrees));
        ramp->AddComponent<BoxCollider>()->size = {length, 1, 4};
        CharacterController* walker = Walker();
        Walk(*walker, Vec3::Zero(), 5);
        Walk(*walker, {0.05f, 0, 0}, 100);  // 5 m: 3 of them along the slope
        if (c.climbs) {
            EXPECT_GT(Feet(*walker).y, std::tan(a) * 2.0f);
            EXPECT_TRUE(walker->isGrounded);
        } else {
            EXPECT_LT(Feet(*walker).x, 2.0f);
            EXPECT_LT(Feet(*walker).y, 0.5f);
        }
        Destroy(ramp);
        Destroy(&walker->GetGameObject());
        engine.Frame();
    }
}

TEST_F(CharacterControllerTest, StopsUnderALowCeiling) {
    Block("Ceiling", {0, 3.0f, 0}, {10, 1, 10});  // underside at 2.5
    CharacterController* walker = Walker();
    Walk(*walker, Vec3::Zero(), 5);
    engine.Frame();
    const CollisionFlags flags = walker->Move({0, 2.0f, 0});  // a jump far higher than the room
    EXPECT_TRUE(HasFlags(flags, CollisionFlags::Above));
    EXPECT_FALSE(walker->isGrounded);
    EXPECT_LE(Feet(*walker).y + 2.0f, 2.5f + 1e-3f);  // head under the underside
    EXPECT_GT(Feet(*walker).y + 2.0f, 2.5f - walker->skinWidth - 1e-3f);

    // An overhang lower than the capsule blocks walking under it.
    Block("Beam", {5, 1.75f, 0}, {1, 0.5f, 10});  // underside at 1.5
    Walk(*walker, Vec3::Zero(), 30);
    Walk(*walker, {0.1f, 0, 0}, 60);
    EXPECT_LE(Feet(*walker).x, 4.0f + 1e-3f);
    EXPECT_TRUE(walker->isGrounded);
}

TEST_F(CharacterControllerTest, IsAColliderForRaysAndTriggersButNotForItsOwnParts) {
    CharacterController* walker = Walker();
    // A collider on the walker's own child (a weapon, a hit box) does not block its moves.
    GameObject* gun = GameObject::Create("Gun", &walker->GetGameObject());
    gun->GetTransform().SetLocalPosition({0.8f, 1.2f, 0});
    gun->AddComponent<BoxCollider>();
    Walk(*walker, {0.05f, 0, 0}, 20);
    EXPECT_NEAR(Feet(*walker).x, 1.0f, 1e-3f);

    auto hit = World().Raycast({-5, 1, 0}, Vec3::Right());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), walker);
    EXPECT_NEAR(hit->point.x, 0.5f, 1e-3f);  // moved by 1 m, radius 0.5

    // The zone stands on the floor; only what walks in counts, the floor it rests on not.
    BoxCollider* zone = Block("Zone", {3, 1, 0}, {1, 2, 2});
    zone->isTrigger = true;
    zone->GetGameObject().AddComponent<EnterNotes>();
    TakeEvents();
    Walk(*walker, {0.05f, 0, 0}, 40);
    EXPECT_EQ(TakeEvents(),
              (Events{"Zone.Enter(Gun:BoxCollider)", "Zone.Enter(Walker:CharacterController)"}));
}

TEST_F(CharacterControllerTest, StartingInsideACrateItIsPushedOutTheShortestWay) {
    Block("Crate", {1.2f, 1.0f, 0}, {1, 2, 1});  // its near side at x = 0.7
    CharacterController* walker = Walker({0.5f, 0.0f, 0});
    Walk(*walker, Vec3::Zero(), 30);
    EXPECT_NEAR(Feet(*walker).x, 0.2f, 1e-3f);
    EXPECT_NEAR(Feet(*walker).z, 0.0f, 1e-3f);
    EXPECT_TRUE(walker->isGrounded);
    EXPECT_NEAR(Feet(*walker).y, walker->skinWidth, 1e-3f);
}

TEST_F(CharacterControllerTest, RigidBodiesLandOnItWithoutPushingIt) {
    CharacterController* walker = Walker();
    Walk(*walker, Vec3::Zero(), 5);
    const Vec3 standing = Feet(*walker);
    GameObject* crate = GameObject::Create("Crate");
    crate->GetTransform().SetPosition({0, 4, 0});
    crate->AddComponent<BoxCollider>()->size = {0.6f, 0.6f, 0.6f};
    crate->AddComponent<Rigidbody>()->mass = 500.0f;
    engine.Frames(120);
    EXPECT_TRUE(Near(Feet(*walker), standing));
    EXPECT_NEAR(crate->GetTransform().Position().y, standing.y + 2.3f, 0.05f);

    // The walker is blocked by the crate it stands next to, and does not shove it.
    crate->GetComponent<Rigidbody>()->SetPosition({1.5f, 0.3f, 0});
    engine.Frames(30);
    const Vec3 crateAt = crate->GetTransform().Position();
    Walk(*walker, {0.05f, 0, 0}, 30);
    EXPECT_LE(Feet(*walker).x, 1.2f - 0.5f + 1e-3f);
    EXPECT_TRUE(Near(crate->GetTransform().Position(), crateAt, 0.02f));
}

TEST_F(CharacterControllerTest, DoesNothingOutsideTheWorld) {
    CharacterController* walker = Walker();
    walker->SetEnabled(false);
    EXPECT_EQ(walker->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_TRUE(Near(Feet(*walker), Vec3::Zero()));
}

}  // namespace
}  // namespace platform::test
