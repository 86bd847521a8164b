// The physics world: ray casts with masks and lengths, colliders following their transforms,
// trigger contacts on both objects, ignored layers and pairs, rigid bodies and overlap tests.

#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/test_fixture.h"

namespace platform::test {
namespace {

/// Notes every trigger contact as "Object.Enter(Other)".
class ContactNotes : public Script<ContactNotes> {
public:
    static constexpr std::string_view kTypeName = "ContactNotes";
    // Empty unless a test sets it. A test uses it to act on the world from inside the callback,
    // while the contact is still being reported.
    std::function<void(ContactNotes&, Collider&)> onEnter;

    void OnTriggerEnter(Collider& other) override {
        Say("Enter", other);
        // The note is written before the hook runs, so whatever the hook causes comes later in the
        // event list than the Enter that led to it.
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerStay(Collider& other) override { Say("Stay", other); }
    void OnTriggerExit(Collider& other) override { Say("Exit", other); }

    void Say(std::string_view what, Collider& other) {
        Note(GetGameObject().Name() + "." + std::string(what) + "(" + other.GetGameObject().Name() +
             ")");
    }
};

long Count(const Events& events, const std::string& event) {
    return std::count(events.begin(), events.end(), event);
}

/// Events without the stays, for checking the order of transitions.
Events Transitions(const Events& events) {
    Events out;
    for (const auto& e : events) {
        // The dot and the bracket are part of the search, so the match is on the verb that Say
        // writes and not on an object whose name happens to contain "Stay".
        if (e.find(".Stay(") == std::string::npos) out.push_back(e);
    }
    return out;
}

class PhysicsTest : public EngineTest {
protected:
    PhysicsTest() { LiveScene(); }

    Physics& World() { return engine.Get<Physics>(); }

    // The default is a unit cube on layer 0, so a box placed at z = 5 shows its near face to a ray
    // from the origin at 4.5. Most expected distances below come from this half metre.
    BoxCollider* Box(std::string_view name, Vec3 position, Vec3 size = Vec3::One(), int layer = 0) {
        GameObject* object = GameObject::Create(name);
        // Layer and position are in place before the collider is added. The size can only follow
        // once the component exists, and tests that cast with no frame in between rely on it
        // counting at once.
        object->SetLayer(layer);
        object->GetTransform().SetPosition(position);
        auto* box = object->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }

    /// A trigger zone and a ball that can walk in and out of it, both noting their contacts.
    struct Pair {
        BoxCollider* zone;
        SphereCollider* ball;
    };
    Pair ZoneAndBall() {
        // The zone spans -1 to 1 on each axis. Neither object gets a Rigidbody, so the contacts in
        // the trigger tests arise between plain colliders that are moved through their transforms.
        BoxCollider* zone = Box("Zone", Vec3::Zero(), {2, 2, 2});
        zone->isTrigger = true;
        zone->GetGameObject().AddComponent<ContactNotes>();
        GameObject* ball = GameObject::Create("Ball");
        // Far outside the zone, so no contact exists until a test moves the ball in with Put.
        ball->GetTransform().SetPosition({10, 0, 0});
        auto* sphere = ball->AddComponent<SphereCollider>();
        ball->AddComponent<ContactNotes>();
        return {zone, sphere};
    }

    // This writes the transform only. Tests that cast a ray afterwards call SyncTransforms or run
    // a frame first, because that is when the collider catches up.
    static void Put(Collider& c, Vec3 p) { c.GetTransform().SetPosition(p); }

    /// Runs frames until `count` more fixed steps have passed.
    void Steps(int count) {
        // Frames are 1/60 s and fixed steps 0.02 s, so a frame holds one step at most and the loop
        // can stop on the exact count: Steps(25) takes about 30 frames. The microsecond of slack
        // absorbs rounding in the summed time; without it a sum just short of the target would
        // cost one step too many.
        const double until = engine.time.fixedTime + count * engine.time.FixedDeltaTime() - 1e-6;
        while (engine.time.fixedTime < until) engine.Frame();
    }

    /// The distance at which a ray from the origin along +z meets something, or -1.
    float HitDistance(LayerMask mask = Physics::kAllLayers, float length = Physics::kInfinity) {
        auto hit = World().Raycast(Vec3::Zero(), Vec3::Forward(), length, mask);
        // No real distance is negative, so -1 can stand for a miss and be compared exactly.
        // Triggers are left out, as the query's default ignores them.
        return hit ? hit->distance : -1.0f;
    }
};

// ---------------------------------------------------------------- ray casts

TEST_F(PhysicsTest, RaycastTakesTheClosestHitWithinLengthAndMask) {
    // The near faces lie at 4.5, 9.5 and 14.5. Only the middle box is on layer 8, so a mask can
    // take it out alone, or leave it as the only one of the three.
    Box("Near", {0, 0, 5});
    Box("Middle", {0, 0, 10}, Vec3::One(), 8);
    Box("Far", {0, 0, 15});
    struct Case {
        float length;
        LayerMask mask;
        const char* hit;  // null: no hit
        float distance;
    };
    const Case cases[] = {
        {Physics::kInfinity, Physics::kAllLayers, "Near", 4.5f},
        {4.4f, Physics::kAllLayers, nullptr, 0},  // the face lies beyond the ray
        {4.6f, Physics::kAllLayers, "Near", 4.5f},
        {Physics::kInfinity, ~1u, "Middle", 9.5f},  // layer 0 masked out
        {Physics::kInfinity, 1u << 9, nullptr, 0},  // nothing on that layer
        {Physics::kInfinity, ~(1u << 8), "Near", 4.5f},
        {0.0f, Physics::kAllLayers, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length) + " mask " + std::to_string(c.mask));
        // The direction is two units long on purpose: distances must still come out in metres, 4.5
        // and not 2.25. No frame has run since the boxes were made, so new colliders must be
        // visible to queries at once.
        auto hit = World().Raycast({0, 0, 0}, {0, 0, 2}, c.length, c.mask);
        ASSERT_EQ(hit.has_value(), c.hit != nullptr);
        // Cases that expect a miss end here. Their name is null and there is no hit to read.
        if (!hit) continue;
        EXPECT_EQ(hit->collider->GetGameObject().Name(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_TRUE(Near(hit->point, {0, 0, c.distance}, 1e-3f));
        // The normal points out of the face that was struck, back towards the start of the ray.
        EXPECT_TRUE(Near(hit->normal, Vec3::Back(), 1e-3f));
    }
    // A zero vector has no direction to cast along, and the answer is a miss rather than an error.
    EXPECT_FALSE(World().Raycast(Vec3::Zero(), Vec3::Zero()));
}

TEST_F(PhysicsTest, RaycastAllIsSortedAndCutByLengthAndMask) {
    // Made out of order, so that the sorted result has to come from the distances and not from the
    // order of creation.
    Box("Far", {0, 0, 15});
    Box("Near", {0, 0, 5});
    Box("Middle", {0, 0, 10}, Vec3::One(), 8);
    const auto names = [&](float length, LayerMask mask) {
        std::vector<std::string> out;
        for (const RaycastHit& hit : World().RaycastAll({0, 0, 0}, Vec3::Forward(), length, mask)) {
            // Distances are written as rounded tenths of a metre, 4.5 becoming "45", so that whole
            // lists can be compared as text without float noise.
            out.push_back(hit.collider->GetGameObject().Name() + "@" +
                          std::to_string(static_cast<int>(std::lround(hit.distance * 10))));
        }
        return out;
    };
    using List = std::vector<std::string>;
    EXPECT_EQ(names(Physics::kInfinity, Physics::kAllLayers),
              (List{"Near@45", "Middle@95", "Far@145"}));
    // Far's face at 14.5 lies beyond a length of 12, while the face at 9.5 is still within it.
    EXPECT_EQ(names(12.0f, Physics::kAllLayers), (List{"Near@45", "Middle@95"}));
    EXPECT_EQ(names(Physics::kInfinity, ~(1u << 8)), (List{"Near@45", "Far@145"}));
}

TEST_F(PhysicsTest, RaysSkipTriggersUnlessAskedAndDoNotHitFromInside) {
    // The zone's face at 2.5 comes before the wall's at 7.5, so the plain ray below can only reach
    // the wall by leaving the trigger out.
    BoxCollider* zone = Box("Zone", {0, 0, 3});
    zone->isTrigger = true;
    Box("Wall", {0, 0, 8});
    EXPECT_EQ(World().Raycast(Vec3::Zero(), Vec3::Forward())->collider->GetGameObject().Name(),
              "Wall");
    auto seen = World().Raycast(Vec3::Zero(), Vec3::Forward(), Physics::kInfinity,
                                Physics::kAllLayers, QueryTriggers::Collide);
    EXPECT_EQ(seen->collider.Get(), zone);
    EXPECT_EQ(World()
                  .RaycastAll(Vec3::Zero(), Vec3::Forward(), Physics::kInfinity,
                              Physics::kAllLayers, QueryTriggers::Collide)
                  .size(),
              2u);
    // From inside the wall the ray meets nothing more.
    EXPECT_FALSE(World().Raycast({0, 0, 8}, Vec3::Forward()));
    // The default game mask leaves out the ignore-ray layer.
    Box("Screen", {0, 0, 6})->GetGameObject().SetLayer(Physics::kIgnoreRaycastLayer);
    // The screen's layer was changed after its collider was made, so the world is brought up to
    // date before the cast. Its face at 5.5 lies in front of the wall's, so a distance of 7.5
    // shows that the mask skipped it.
    World().SyncTransforms();
    EXPECT_NEAR(World()
                    .Raycast(Vec3::Zero(), Vec3::Forward(), Physics::kInfinity,
                             Physics::kDefaultRaycastLayers)
                    ->distance,
                7.5f, 1e-3f);
}

// A ray that starts inside a collider passes out of it and meets what lies beyond, wherever
// inside it starts: a shot from the eyes, high in the body's capsule, aimed a little down.
TEST_F(PhysicsTest, RaysStartingAnywhereInsideAColliderPassThroughIt) {
    struct Shape {
        const char* what;
        std::function<void(GameObject&)> build;
        std::vector<Vec3> starts;  // in the object's local space, all inside the shape
    };
    const Shape shapes[] = {
        {"walking body",
         [](GameObject& o) { o.AddComponent<CharacterController>()->center = {0, 1, 0}; },
         {{0.0f, 1.75f, 0.1f}, {0.3f, 1.6f, -0.2f}, {-0.2f, 0.3f, 0.35f}, {0.45f, 1.0f, 0.0f}}},
        {"turned capsule along x",
         [](GameObject& o) {
             // The pose is set before the collider is added, and the start points are given in
             // local space, so they turn with the shape and stay inside it.
             o.GetTransform().SetRotation(Quat::Euler(0, 35, 20));
             auto* c = o.AddComponent<CapsuleCollider>();
             c->direction = CapsuleCollider::Axis::X;
             c->radius = 0.4f;
         },
         {{0.9f, 0.1f, 0.1f}, {-0.3f, -0.3f, 0.2f}, {0.0f, 0.0f, 0.38f}}},
        {"turned box",
         [](GameObject& o) {
             o.GetTransform().SetRotation(Quat::Euler(10, 30, 0));
             o.AddComponent<BoxCollider>()->size = {0.6f, 0.9f, 0.4f};
         },
         {{0.25f, 0.4f, 0.15f}, {-0.2f, -0.3f, 0.0f}, {0.0f, 0.1f, -0.19f}}},
        {"scaled sphere",
         [](GameObject& o) {
             // Scale 2 makes the radius 0.25 a world radius of 0.5. The starts are scaled in the
             // same way, so the last one, at 0.24, lies just 2 cm under the surface in world
             // space.
             o.GetTransform().SetLocalScale({2, 2, 2});
             o.AddComponent<SphereCollider>()->radius = 0.25f;
         },
         {{0.2f, 0.1f, 0.0f}, {-0.1f, -0.15f, 0.12f}, {0.0f, 0.0f, 0.24f}}},
    };
    // Each aim has unit length, so that start + aim * 5 puts the target's centre exactly five
    // metres away. That is why the last one is normalised by hand.
    const Vec3 aims[] = {Quat::Euler(0.15f, 0, 0) * Vec3::Forward(),
                         Quat::Euler(30, 60, 0) * Vec3::Forward(),
                         Vec3::Back(),
                         Vec3::Up(),
                         Vec3::Down(),
                         Vec3{1, -0.2f, 0.3f}.Normalized()};
    const auto Text = [](Vec3 v) {
        return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
               ")";
    };
    // Parked far away until each aim moves it into the line of fire. One box serves all the
    // shapes.
    BoxCollider* beyond = Box("Beyond", {100, 100, 100});
    for (const Shape& shape : shapes) {
        GameObject* object = GameObject::Create("Shape");
        object->GetTransform().SetPosition({1, 2, 3});
        shape.build(*object);
        for (const Vec3 local : shape.starts) {
            // TransformPoint applies the object's position, rotation and scale, so a point inside
            // the local shape is also inside the world shape.
            const Vec3 start = object->GetTransform().TransformPoint(local);
            for (const Vec3 aim : aims) {
                SCOPED_TRACE(std::string(shape.what) + " from " + Text(local) + " towards " +
                             Text(aim));
                Put(*beyond, start + aim * 5.0f);
                World().SyncTransforms();
                const auto hit = World().Raycast(start, aim);
                // A fatal check, because the lines below read the hit and must not run on an empty
                // one.
                ASSERT_TRUE(hit.has_value());
                EXPECT_EQ(hit->collider.Get(), beyond);
                // The ray runs through the centre of a unit cube 5 m away. Its surface is at most
                // half a diagonal, 0.87, nearer than that, so a true hit lies beyond 4.13,
                // whatever the angle.
                EXPECT_GT(hit->distance, 4.0f);
                const std::vector<RaycastHit> all = World().RaycastAll(start, aim);
                // The list form must leave the enclosing shape out as well, so exactly one entry
                // remains.
                ASSERT_EQ(all.size(), 1u);
                EXPECT_EQ(all[0].collider.Get(), beyond);
            }
        }
        // From outside, the same shape is met as before.
        const Vec3 centre = object->GetComponent<Collider>()->WorldShape().position;
        // The last aim left the box close to the shape, so it is moved away to keep the outside
        // ray clear.
        Put(*beyond, {100, 100, 100});
        World().SyncTransforms();
        const auto outside = World().Raycast(centre + Vec3{0, 0, -5}, Vec3::Forward());
        ASSERT_TRUE(outside.has_value()) << shape.what;
        EXPECT_EQ(&outside->collider->GetGameObject(), object) << shape.what;
        Destroy(object);
        // Destruction takes effect with the frame. Without it the old shape would still stand
        // where the next one is built.
        engine.Frame();
    }
}

TEST_F(PhysicsTest, ShapesTakeTheirObjectsPoseAndScale) {
    struct Case {
        const char* what;
        std::function<void(GameObject&)> build;
        float distance;  // from the origin along +z to a shape centred near z = 5
    };
    const Case cases[] = {
        {"box stretched by scale",
         [](GameObject& o) {
             // Half the depth becomes 0.5 * 4 = 2, which puts the face at 5 - 2 = 3.
             o.GetTransform().SetLocalScale({1, 1, 4});
             o.AddComponent<BoxCollider>();
         },
         3.0f},
        {"box turned on its side",
         [](GameObject& o) {
             // A quarter turn about x swings the 3 m side upright, so the ray meets a 1 m side at
             // 4.5. Ignoring the rotation would give 3.5.
             o.GetTransform().SetRotation(Quat::Euler(90, 0, 0));
             o.AddComponent<BoxCollider>()->size = {1, 1, 3};
         },
         4.5f},
        {"box with an offset centre",
         [](GameObject& o) {
             // The centre moves to z = 4 and its face to 3.5.
             o.AddComponent<BoxCollider>()->center = {0, 0, -1};
         },
         3.5f},
        {"sphere scaled by the largest axis",
         [](GameObject& o) {
             // A sphere stays round under uneven scale. The radius grows to 0.5 * 2 = 1 although
             // the ray runs along z, where the scale is 1.
             o.GetTransform().SetLocalScale({2, 1, 1});
             o.AddComponent<SphereCollider>();
         },
         4.0f},
        {"capsule along z",
         [](GameObject& o) {
             auto* c = o.AddComponent<CapsuleCollider>();
             c->direction = CapsuleCollider::Axis::Z;
             // The height includes the round ends, so the tip is 4 / 2 = 2 m in front of the
             // centre.
             c->height = 4.0f;
         },
         3.0f},
        {"capsule along y is met on its side",
         [](GameObject& o) { o.AddComponent<CapsuleCollider>()->height = 4.0f; }, 4.5f},
        {"child of a scaled parent",
         [](GameObject& o) {
             o.GetTransform().SetLocalScale({2, 2, 2});
             // The child has no scale of its own and sits at the parent's origin. Only the
             // inherited factor of 2 can bring its face from 4.5 to 4.
             GameObject* child = GameObject::Create("Child", &o);
             child->AddComponent<BoxCollider>();
         },
         4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* object = GameObject::Create("Shape");
        object->GetTransform().SetPosition({0, 0, 5});
        c.build(*object);
        EXPECT_NEAR(HitDistance(), c.distance, 2e-3f);
        Destroy(object);
        engine.Frame();
        // The miss shows that the shape has left the world, so the next case starts with an empty
        // line of sight.
        EXPECT_EQ(HitDistance(), -1.0f);
    }
}

TEST_F(PhysicsTest, CollidersFollowTheirTransformsAndTheirEnabledState) {
    BoxCollider* box = Box("Box", {0, 0, 5});
    Put(*box, {0, 0, 8});
    World().SyncTransforms();
    EXPECT_NEAR(HitDistance(), 7.5f, 1e-3f);
    Put(*box, {0, 0, 3});
    engine.Frame();  // the frame's own catch-up
    EXPECT_NEAR(HitDistance(), 2.5f, 1e-3f);
    // A changed size is picked up like a changed position: half of 3 is 1.5, so the face moves
    // from 2.5 to 1.5.
    box->size = {1, 1, 3};
    engine.Frame();
    EXPECT_NEAR(HitDistance(), 1.5f, 1e-3f);

    // Switching the collider or its object off and on counts at once, so no frame is run between
    // these checks. The collider also has to come back with its position and size intact.
    box->SetEnabled(false);
    EXPECT_EQ(HitDistance(), -1.0f);
    box->SetEnabled(true);
    EXPECT_NEAR(HitDistance(), 1.5f, 1e-3f);
    box->GetGameObject().SetActive(false);
    EXPECT_EQ(HitDistance(), -1.0f);
    box->GetGameObject().SetActive(true);
    EXPECT_NEAR(HitDistance(), 1.5f, 1e-3f);

    // A hit kept across frames notices that its collider is gone.
    auto hit = World().Raycast(Vec3::Zero(), Vec3::Forward());
    Destroy(&box->GetGameObject());
    engine.Frame();
    EXPECT_FALSE(hit->collider);
    EXPECT_EQ(HitDistance(), -1.0f);

    // One leaving does not lose track of those that joined after it, nor does its coming back.
    BoxCollider* first = Box("First", {0, 0, 20});
    // Second joins after First, so it is the one whose bookkeeping could be upset when First drops
    // out.
    BoxCollider* second = Box("Second", {0, 0, 30});
    engine.Frame();
    first->SetEnabled(false);
    // Second moves in the same frame in which First is gone. If the world had lost track of it,
    // the ray would still find it at 29.5 instead of 3.5.
    Put(*second, {0, 0, 4});
    engine.Frame();
    EXPECT_NEAR(HitDistance(), 3.5f, 1e-3f);
    first->SetEnabled(true);
    Put(*first, {0, 0, 2});
    engine.Frame();
    EXPECT_NEAR(HitDistance(), 1.5f, 1e-3f);
    Put(*first, {0, 0, 20});
    // The two swap roles: First goes back out of the way and Second has to be the nearest again,
    // which shows that both are still followed after the return.
    Put(*second, {0, 0, 6});
    engine.Frame();
    EXPECT_NEAR(HitDistance(), 5.5f, 1e-3f);
}

// ---------------------------------------------------------------- triggers

TEST_F(PhysicsTest, TriggerReportsEnterStayAndExitToBothObjects) {
    auto [zone, ball] = ZoneAndBall();
    EXPECT_TRUE(FramesNoting(engine, 10).empty());

    Put(*ball, {0.5f, 0, 0});
    Events events = FramesNoting(engine, 30);  // half a second: 25 fixed steps
    EXPECT_EQ(Transitions(events), (Events{"Zone.Enter(Ball)", "Ball.Enter(Zone)"}));
    // The first of the 25 steps reports the enter, and the other 24 each report one stay.
    EXPECT_EQ(Count(events, "Zone.Stay(Ball)"), 24);
    EXPECT_EQ(Count(events, "Ball.Stay(Zone)"), 24);

    Put(*ball, {10, 0, 0});
    events = FramesNoting(engine, 30);
    // The whole list is compared, not just the transitions, so a stay after the exit would fail as
    // well.
    EXPECT_EQ(events, (Events{"Zone.Exit(Ball)", "Ball.Exit(Zone)"}));

    // Only just touching is not inside; a ball whose edge overlaps the zone's face is.
    Put(*ball, {1.51f, 0, 0});
    // The ball's edge is at 1.51 - 0.5 = 1.01 and the zone's face at 1. At 1.45 the edge is at
    // 0.95, which is inside.
    EXPECT_TRUE(FramesNoting(engine, 3).empty());
    Put(*ball, {1.45f, 0, 0});
    EXPECT_EQ(Transitions(FramesNoting(engine, 3)),
              (Events{"Zone.Enter(Ball)", "Ball.Enter(Zone)"}));
}

TEST_F(PhysicsTest, LeavingTheWorldInsideATriggerExitsBothSidesOnce) {
    struct Case {
        const char* what;
        std::function<void(Pair&)> leave;
        // Used only when set. The cases that destroy something leave it null, and the loop then
        // skips the return.
        std::function<void(Pair&)> comeBack;  // null when gone for good
    };
    const Case cases[] = {
        {"ball deactivated", [](Pair& p) { p.ball->GetGameObject().SetActive(false); },
         [](Pair& p) { p.ball->GetGameObject().SetActive(true); }},
        {"ball's collider disabled", [](Pair& p) { p.ball->SetEnabled(false); },
         [](Pair& p) { p.ball->SetEnabled(true); }},
        {"zone's collider disabled", [](Pair& p) { p.zone->SetEnabled(false); },
         [](Pair& p) { p.zone->SetEnabled(true); }},
        {"zone deactivated", [](Pair& p) { p.zone->GetGameObject().SetActive(false); },
         [](Pair& p) { p.zone->GetGameObject().SetActive(true); }},
        {"ball destroyed", [](Pair& p) { Destroy(&p.ball->GetGameObject()); }, nullptr},
        {"zone destroyed", [](Pair& p) { Destroy(&p.zone->GetGameObject()); }, nullptr},
        {"ball's collider destroyed", [](Pair& p) { Destroy(p.ball); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pair pair = ZoneAndBall();
        // Handles and not pointers, because some cases destroy one of the objects. A handle then
        // turns false and can still be tested in the clean-up.
        const Handle<GameObject> zone = &pair.zone->GetGameObject();
        const Handle<GameObject> ball = &pair.ball->GetGameObject();
        Put(*pair.ball, Vec3::Zero());
        // Three frames are 0.05 s, long enough for at least two fixed steps, so the contact is
        // established before anything leaves.
        engine.Frames(3);
        // Drops the enters, so that the next check sees only what leaving caused.
        TakeEvents();
        // At once for a switch-off, at the end of the frame for a destruction; and the exit
        // reaches the scripts of the object leaving too, even as it goes.
        c.leave(pair);
        engine.Frames(5);
        // Five frames pass before the check, so an exit reported a second time in a later step
        // would show up here.
        EXPECT_EQ(Transitions(TakeEvents()), (Events{"Zone.Exit(Ball)", "Ball.Exit(Zone)"}));
        if (c.comeBack) {
            c.comeBack(pair);
            engine.Frames(3);
            EXPECT_EQ(Transitions(TakeEvents()), (Events{"Zone.Enter(Ball)", "Ball.Enter(Zone)"}));
        }
        // Only what the case has left alive is destroyed. When just the ball's collider went, the
        // ball itself is still here.
        if (zone) Destroy(zone.Get());
        if (ball) Destroy(ball.Get());
        engine.Frame();
        // Destroying an object that is still in contact can note exits of its own, and they must
        // not leak into the next case.
        TakeEvents();
    }
}

TEST_F(PhysicsTest, AScriptSwitchingItsTriggerOffOnEnterSeesEnterBeforeExit) {
    auto [zone, ball] = ZoneAndBall();
    // The suicide bomber's trigger fires once: it turns its own collider off on contact.
    zone->GetGameObject().GetComponent<ContactNotes>()->onEnter =
        [zone = zone](ContactNotes&, Collider&) { zone->SetEnabled(false); };
    Put(*ball, Vec3::Zero());
    // The zone goes off in the middle of its own Enter, yet the ball's Enter still comes before
    // both exits. The list is compared unfiltered, so no stay may appear in any of the ten frames.
    EXPECT_EQ(FramesNoting(engine, 10), (Events{"Zone.Enter(Ball)", "Ball.Enter(Zone)",
                                                "Zone.Exit(Ball)", "Ball.Exit(Zone)"}));
}

TEST_F(PhysicsTest, TriggersMeetTriggersButNotCollidersOfTheSameObjectOrBody) {
    auto [zone, ball] = ZoneAndBall();
    ball->isTrigger = true;
    // A second collider on the zone's own object lies inside it and must not count.
    auto* knob = zone->GetGameObject().AddComponent<SphereCollider>();
    // The knob reaches from 0.8 to 1.0, inside the zone but clear of the ball, whose top is at
    // 0.5. If colliders of the same object met, the zone would note a contact with itself.
    knob->center = {0, 0.9f, 0};
    knob->radius = 0.1f;
    Put(*ball, Vec3::Zero());
    EXPECT_EQ(Transitions(FramesNoting(engine, 2)),
              (Events{"Zone.Enter(Ball)", "Ball.Enter(Zone)"}));
}

TEST_F(PhysicsTest, IgnoredLayersAndPairsNeverTriggerButRaysStillHit) {
    auto [zone, ball] = ZoneAndBall();
    zone->GetGameObject().SetLayer(8);
    ball->GetGameObject().SetLayer(12);
    World().IgnoreLayerCollision(12, 8);
    // Asked in the opposite order to the call above: the ignore holds for the pair, whichever
    // layer is named first.
    EXPECT_TRUE(World().GetIgnoreLayerCollision(8, 12));
    Put(*ball, Vec3::Zero());
    EXPECT_TRUE(FramesNoting(engine, 10).empty());
    auto hit = World().Raycast({0, 0, -5}, Vec3::Forward(), Physics::kInfinity, Physics::kAllLayers,
                               QueryTriggers::Collide);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider.Get(), zone);
    // The layers are kept out by the ray's own mask here. The ignore matrix has no say in queries,
    // as the hit before it shows.
    EXPECT_FALSE(World().Raycast({0, 0, -5}, Vec3::Forward(), Physics::kInfinity,
                                 ~((1u << 8) | (1u << 12)), QueryTriggers::Collide));

    // Lifting the ignore lets the pair meet; ignoring the pair itself parts it again.
    World().IgnoreLayerCollision(8, 12, false);
    // Nothing has moved since the ignore was set. The pair already overlaps, so lifting the ignore
    // alone must start the contact.
    EXPECT_EQ(Transitions(FramesNoting(engine, 2)),
              (Events{"Zone.Enter(Ball)", "Ball.Enter(Zone)"}));
    World().IgnoreCollision(*zone, *ball);
    EXPECT_TRUE(World().GetIgnoreCollision(*ball, *zone));
    // Ignoring a pair that is in contact ends the contact properly, with an exit on both sides,
    // instead of letting it fall silent.
    EXPECT_EQ(Transitions(FramesNoting(engine, 2)), (Events{"Zone.Exit(Ball)", "Ball.Exit(Zone)"}));

    // Out-of-range layers are refused, not written past the matrix.
    World().IgnoreLayerCollision(32, 0);
    // Layers run from 0 to 31. The refusal is logged, and asking about the same layer afterwards
    // answers false.
    EXPECT_TRUE(Logged("layer 32"));
    EXPECT_FALSE(World().GetIgnoreLayerCollision(32, 0));
}

// ---------------------------------------------------------------- rigid bodies

TEST_F(PhysicsTest, RigidBodyFallsUnderGravityAndComesToRestOnAFloor) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* crate = GameObject::Create("Crate");
    crate->GetTransform().SetPosition({0, 5, 0});
    crate->AddComponent<BoxCollider>();
    auto* body = crate->AddComponent<Rigidbody>();

    Steps(25);
    // Each step adds g dt to the speed, then moves by the new speed.
    const float dt = 0.02f;
    // Summing the speeds of steps 1 to 25 gives 25 * 26 / 2 = 325 units of g dt². That is a drop
    // of 1.275 m, to about 3.725. The exact count from Steps matters, as one step more would miss
    // the tolerance.
    EXPECT_NEAR(crate->GetTransform().Position().y, 5.0f - 9.81f * dt * dt * 25 * 26 / 2, 2e-3f);
    EXPECT_NEAR(body->Velocity().y, -9.81f * dt * 25, 1e-3f);

    Steps(150);
    // The fall from 5 m takes about a second and the 150 steps give it three more to settle. The
    // centre rests half a box above the floor's top at y = 0.
    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_LT(body->Velocity().Magnitude(), 0.05f);
    // Rays meet the crate where the simulation left it.
    auto hit = World().Raycast({0, 5, 0}, Vec3::Down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->GetGameObject(), crate);
    EXPECT_NEAR(hit->point.y, 1.0f, 0.03f);

    // Taking the floor away lets it fall again.
    Destroy(&World().Raycast({5, 5, 5}, Vec3::Down())->collider->GetGameObject());
    // The ray at x = 5, z = 5 passes beside the crate and so finds the floor. The crate was lying
    // still, so losing its support has to set it moving again.
    engine.Frames(30);
    EXPECT_LT(crate->GetTransform().Position().y, 0.0f);
}

TEST_F(PhysicsTest, ForcesActByTheirMode) {
    struct Case {
        ForceMode mode;
        Vec3 push;
        float mass;
        float speedAfterOneStep;
    };
    // Impulse and Force are divided by the mass of 2, the other two are not. Force and
    // Acceleration are also multiplied by the 0.02 s step: 4 / 2 = 2, 4, 100 / 2 * 0.02 = 1 and
    // 100 * 0.02 = 2.
    const Case cases[] = {
        {ForceMode::Impulse, {4, 0, 0}, 2.0f, 2.0f},
        {ForceMode::VelocityChange, {4, 0, 0}, 2.0f, 4.0f},
        {ForceMode::Force, {100, 0, 0}, 2.0f, 100.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, {100, 0, 0}, 2.0f, 100.0f * 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        GameObject* object = GameObject::Create("Puck");
        object->AddComponent<SphereCollider>();
        auto* body = object->AddComponent<Rigidbody>();
        // Set right after the component is made, as the game does, and in force at once.
        body->mass = c.mass;
        // Gravity and a floor are left out, so the push is the only thing that changes the speed.
        body->useGravity = false;
        body->AddForce(c.push, c.mode);
        Steps(1);
        EXPECT_NEAR(body->Velocity().x, c.speedAfterOneStep, 1e-3f);
        Destroy(object);
        engine.Frame();
    }
}

TEST_F(PhysicsTest, DragSlowsAndKinematicBodiesFollowTheirTransforms) {
    GameObject* debris = GameObject::Create("Debris");
    debris->AddComponent<BoxCollider>();
    auto* body = debris->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->drag = 1.0f;
    body->SetVelocity({10, 0, 0});
    Steps(50);
    // Each step divides the speed by 1 + drag * dt = 1.02. After 50 steps, one second, about 3.7
    // of the 10 m/s are left.
    EXPECT_NEAR(body->Velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 1e-2f);

    GameObject* arrow = GameObject::Create("Arrow");
    arrow->GetTransform().SetPosition({0, 10, 0});
    arrow->AddComponent<BoxCollider>();
    auto* pinned = arrow->AddComponent<Rigidbody>();
    pinned->isKinematic = true;
    Steps(25);
    // Half a second would have dropped a free body by more than a metre. A kinematic one does not
    // move by itself.
    EXPECT_TRUE(Near(arrow->GetTransform().Position(), {0, 10, 0}));
    arrow->GetTransform().SetPosition({3, 10, 0});
    engine.Frame();
    // The box's top is at 10.5, so a ray from 20 meets it after 9.5. A hit at x = 3 shows that the
    // collider went along with the transform.
    EXPECT_NEAR(World().Raycast({3, 20, 0}, Vec3::Down())->distance, 9.5f, 1e-3f);
    // Made non-kinematic, it falls.
    pinned->isKinematic = false;
    engine.Frames(30);
    EXPECT_LT(arrow->GetTransform().Position().y, 9.0f);
}

TEST_F(PhysicsTest, ChildCollidersMoveWithTheBodyAndDoNotFightIt) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* cart = GameObject::Create("Cart");
    cart->GetTransform().SetPosition({0, 3, 0});
    GameObject* skid = GameObject::Create("Skid", cart);
    // The skid's underside is 0.6 + 0.1 = 0.7 below the cart's centre, lower than the cart's own
    // box at 0.5, so the skid is what touches the floor.
    skid->GetTransform().SetLocalPosition({0, -0.6f, 0});
    auto* runner = skid->AddComponent<BoxCollider>();
    runner->size = {2, 0.2f, 2};
    cart->AddComponent<BoxCollider>();
    auto* body = cart->AddComponent<Rigidbody>();
    // The skid's collider was made before the body and on a child object, yet it belongs to the
    // body as soon as the body is added.
    EXPECT_EQ(runner->AttachedRigidbody(), body);
    Steps(200);
    // Resting on the skid's underside: it fell with the cart instead of holding it up.
    EXPECT_NEAR(skid->GetTransform().Position().y, 0.1f, 0.03f);
    EXPECT_NEAR(cart->GetTransform().Position().y, 0.7f, 0.03f);

    // A part taken off stays where it is put; the cart settles onto its own box.
    skid->GetTransform().SetParent(nullptr);
    // Placed with its underside exactly on the floor and well away from the cart, so neither
    // gravity nor contact gives it a reason to move.
    skid->GetTransform().SetPosition({5, 0.1f, 0});
    Steps(100);
    EXPECT_EQ(runner->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(Near(skid->GetTransform().Position(), {5, 0.1f, 0}));
    // Without the skid the cart drops from 0.7 to 0.5, half the height of its own box.
    EXPECT_NEAR(cart->GetTransform().Position().y, 0.5f, 0.03f);

    // Without the body the colliders are static again and stay where they were left.
    Destroy(body);
    // The body is destroyed with the frame, so the attachment is only asked about afterwards.
    engine.Frame();
    EXPECT_EQ(cart->GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
    Steps(20);
    EXPECT_NEAR(cart->GetTransform().Position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, IgnoredLayersLetABodyFallThrough) {
    BoxCollider* floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, 8);
    GameObject* crate = GameObject::Create("Crate");
    crate->SetLayer(11);
    crate->GetTransform().SetPosition({0, 2, 0});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    World().IgnoreLayerCollision(8, 11);
    engine.Frames(60);
    // The floor's underside is at -1, so a crate below that has passed right through and is not
    // merely sunk into it. One second of free fall from y = 2 is far more than enough.
    EXPECT_LT(crate->GetTransform().Position().y, -1.0f);
    // The ignore is for contacts; the floor is still there for rays.
    EXPECT_EQ(World().Raycast({5, 5, 5}, Vec3::Down())->collider.Get(), floor);
}

// ---------------------------------------------------------------- overlap

TEST_F(PhysicsTest, OverlapSphereFindsWhatTouchesIt) {
    Box("Inside", {1, 0, 0});
    Box("Touching", {3.4f, 0, 0});  // near face at 2.9, inside a sphere of 3
    // Its near face at 3.5 is half a metre beyond the sphere, although its centre is only 0.6
    // further out than that of Touching.
    Box("Outside", {4, 0, 0});
    Box("OtherLayer", {0, 1, 0}, Vec3::One(), 5);
    BoxCollider* zone = Box("Zone", {0, -1, 0});
    zone->isTrigger = true;
    const auto names = [&](LayerMask mask, QueryTriggers triggers) {
        std::vector<std::string> out;
        // Names are collected in the order the query returns them and compared as a list. The
        // expected lists follow the order in which the boxes were made, not their distance.
        for (Collider* c : World().OverlapSphere(Vec3::Zero(), 3.0f, mask, triggers)) {
            out.push_back(c->GetGameObject().Name());
        }
        return out;
    };
    using List = std::vector<std::string>;
    EXPECT_EQ(names(Physics::kAllLayers, QueryTriggers::Ignore),
              (List{"Inside", "Touching", "OtherLayer"}));
    EXPECT_EQ(names(~(1u << 5), QueryTriggers::Ignore), (List{"Inside", "Touching"}));
    // The zone appears only when triggers are asked for, so overlap queries leave them out under
    // Ignore just as rays do.
    EXPECT_EQ(names(Physics::kAllLayers, QueryTriggers::Collide),
              (List{"Inside", "Touching", "OtherLayer", "Zone"}));
}

}  // namespace
}  // namespace platform::test
