// The nav mesh and its agents: what the bake takes from a scene, paths around obstacles, agents
// walking, halting and resuming, unreachable and off-mesh places, and rebakes on scene loads.

#include "platform/navigation/navigation.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/test_fixture.h"

namespace platform::test {
namespace {

// Stand-ins for the physics classes, which the bake knows only by their names.
class FakeRigidbody : public Script<FakeRigidbody> {
public:
    // The bake tells a moving body by this string, so the name of the C++ class does not matter,
    // but changing the string would make both rigid body cases below bake a floor.
    static constexpr std::string_view kTypeName = "Rigidbody";
};
class FakeCharacterController : public Script<FakeCharacterController> {
public:
    static constexpr std::string_view kTypeName = "CharacterController";
};

// SetPosition is applied after the parent is given, so the position is meant in world space even
// under a scaled parent. The size goes to the collider and leaves the transform's scale alone;
// under a parent scaled by 2 a unit box ends up 2 wide.
GameObject* AddBox(std::string_view name, Vec3 position, Vec3 size, GameObject* parent = nullptr) {
    GameObject* box = GameObject::Create(name, parent);
    box->GetTransform().SetPosition(position);
    box->AddComponent<BoxCollider>()->size = size;
    return box;
}

/// A 20 x 20 floor with its top at y = 0, made of a unit box scaled up (so every test also
/// covers scale), and the wall across its middle from x = -3 to 3, z = -0.5 to 0.5, two high.
void BuildYard() {
    // The unit box has its centre half a unit down, so its top is at -0.5 + 0.5 = 0, and the scale
    // stretches it to run from -10 to 10 in x and z.
    GameObject* floor = AddBox("Floor", {0.0f, -0.5f, 0.0f}, Vec3::One());
    floor->GetTransform().SetLocalScale({20.0f, 1.0f, 20.0f});
    AddBox("Wall", {0.0f, 1.0f, 0.0f}, {6.0f, 2.0f, 1.0f});
}

// Tests the wall's footprint grown by the margin on all sides and ignores height. With a margin of
// 0.2, z = -0.6 at x = 0 counts as inside and z = -0.8 does not. Callers use 0.2 or 0.25, less
// than the 0.4 the mesh keeps from edges, which leaves room for rounding in the bake.
bool InWall(Vec3 p, float margin) {
    return std::fabs(p.x) < 3.0f + margin && std::fabs(p.z) < 0.5f + margin;
}

// Both points lie at x = 0, so the ways round the two ends of the wall are equally long. Tests
// that walk between them must accept either side.
constexpr Vec3 kSouth{0.0f, 0.0f, -5.0f};
constexpr Vec3 kNorth{0.0f, 0.0f, 5.0f};

class NavigationTest : public EngineTest {
protected:
    // Get creates the nav mesh when there is none yet, so a call here has a side effect. The last
    // test depends on nobody having made it and looks with Find instead.
    NavMesh& Nav() { return engine.Get<NavMesh>(); }

    /// The yard, baked, in a scene made at run time.
    void Yard() {
        // The scene has to be started before the yard is built, so that the boxes belong to it,
        // and the bake comes last because it takes the colliders present at that moment.
        LiveScene();
        BuildYard();
        ASSERT_TRUE(Nav().Bake());
        // Bake also returns true for a scene with nothing to walk on, so its result alone would
        // not show that the floor was taken in.
        ASSERT_GT(Nav().PolygonCount(), 0);
    }

    // The object is placed before the component is added, so the agent is already at its spot when
    // it wakes. The default name matters too: one test looks for "/Dog" in the warning text.
    NavMeshAgent* AddAgent(Vec3 at, std::string_view name = "Dog") {
        GameObject* dog = GameObject::Create(name);
        dog->GetTransform().SetPosition(at);
        return dog->AddComponent<NavMeshAgent>();
    }

    /// Frames until the agent stands still after having moved; the number run, or -1 when it
    /// was still going after `limit`. `each` sees the agent after every frame.
    int WalkUntilHalted(NavMeshAgent& agent, int limit = 1200,
                        const std::function<void(NavMeshAgent&)>& each = {}) {
        // Remembers that the agent has set off, so still frames before the start are not taken for
        // the halt. If it moves in frames 2 to 90 and stands in 91, the result is 91.
        bool moved = false;
        for (int frame = 1; frame <= limit; ++frame) {
            engine.Frame();
            // Called before the halt check, so the callback also sees the final frame, in which
            // the velocity is already zero.
            if (each) each(agent);
            const bool moving = agent.Velocity().SqrMagnitude() > 0.0f;
            if (moved && !moving) return frame;
            moved = moved || moving;
        }
        // An agent that never set off ends here as well, which is why callers ask for a result
        // above zero.
        return -1;
    }

    static Vec3 At(const NavMeshAgent& agent) { return agent.GetTransform().Position(); }
    // Counts over the whole log since it was last cleared, not since the previous call, so a
    // second check in the same test has to expect the running total.
    std::size_t WarningsWith(std::string_view part) const {
        return static_cast<std::size_t>(
            std::count_if(engine.log.Lines().begin(), engine.log.Lines().end(), [&](const auto& l) {
                return l.level == LogLevel::Warning && l.text.find(part) != std::string::npos;
            }));
    }
};

// ---------------------------------------------------------------- bake and queries

TEST_F(NavigationTest, PathBendsAroundTheWallAndStaysOffIt) {
    Yard();
    EXPECT_TRUE(Nav().Raycast(kSouth, kNorth).hit) << "the straight line must be blocked";

    const NavMeshPath path = Nav().FindPath(kSouth, kNorth);
    ASSERT_EQ(path.status, NavMeshPathStatus::Complete);
    // The start, at least one bend and the end; a straight path would have just two corners.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_TRUE(Near(path.corners.front(), kSouth, 0.15f));
    EXPECT_TRUE(Near(path.corners.back(), kNorth, 0.15f));
    // The straight line is 10 long, so together with the upper limit below the path has to measure
    // between 11 and 12.5.
    EXPECT_GT(path.Length(), Vec3::Distance(kSouth, kNorth) + 1.0f);
    // Round one end of the wall, a radius clear of it: about 2 x |(3.4, 4.5)| = 11.3.
    EXPECT_LT(path.Length(), 12.5f);
    for (const Vec3& corner : path.corners) {
        EXPECT_FALSE(InWall(corner, 0.25f)) << corner.x << ", " << corner.z;
        EXPECT_NEAR(corner.y, 0.0f, 0.25f);
    }
}

// The same question asked again gets the same answer, after a rebake one from the new mesh, and
// after the scene is put back the first answer again.
TEST_F(NavigationTest, AskingAgainAfterARebakeFindsTheWayOnTheNewMesh) {
    Yard();
    GameObject* wall = GameObject::Find("Wall");
    ASSERT_NE(wall, nullptr);
    const NavMeshPath around = Nav().FindPath(kSouth, kNorth);
    ASSERT_GE(around.corners.size(), 3u);
    EXPECT_EQ(Nav().FindPath(kSouth, kNorth).corners, around.corners);

    Destroy(wall);
    engine.Frame();
    ASSERT_TRUE(Nav().Bake());
    const NavMeshPath straight = Nav().FindPath(kSouth, kNorth);
    ASSERT_EQ(straight.status, NavMeshPathStatus::Complete);
    EXPECT_EQ(straight.corners.size(), 2u);
    EXPECT_NEAR(straight.Length(), Vec3::Distance(kSouth, kNorth), 0.3f);

    // The wall back where it stood: the mesh is the first one again (a bake of what was baked
    // before is laid from the earlier tiles), to the last corner.
    const int polygons = Nav().PolygonCount();
    AddBox("Wall", {0.0f, 1.0f, 0.0f}, {6.0f, 2.0f, 1.0f});
    ASSERT_TRUE(Nav().Bake());
    EXPECT_NE(Nav().PolygonCount(), polygons);
    EXPECT_EQ(Nav().FindPath(kSouth, kNorth).corners, around.corners);
}

TEST_F(NavigationTest, SamplePositionAndRaycastOnTheYard) {
    Yard();
    struct Sample {
        const char* what;
        Vec3 point;
        float maxDistance;
        bool found;
        Vec3 expected;
    };
    // The mesh ends 0.4 inside the floor's edge at 10, so the point at x = 10.5 is 0.9 away from
    // 9.6 and within its 1.5. The point 1.5 above the floor is found with a reach of 2 but not
    // with 1. A negative reach finds nothing even for a point on the floor itself.
    const Sample samples[] = {
        {"above the floor", {5.0f, 1.5f, -6.0f}, 2.0f, true, {5.0f, 0.0f, -6.0f}},
        {"on the floor", {-4.0f, 0.0f, 6.0f}, 0.5f, true, {-4.0f, 0.0f, 6.0f}},
        {"just off the edge", {10.5f, 0.0f, 2.0f}, 1.5f, true, {9.6f, 0.0f, 2.0f}},
        {"too high for the distance", {5.0f, 1.5f, -6.0f}, 1.0f, false, {}},
        {"far off the yard", {40.0f, 0.0f, 40.0f}, 3.0f, false, {}},
        {"negative distance", {5.0f, 0.0f, -6.0f}, -1.0f, false, {}},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.what);
        const std::optional<Vec3> hit = Nav().SamplePosition(s.point, s.maxDistance);
        // This has to be an ASSERT: it ends the test on a mismatch, before the empty optional
        // could be read below.
        ASSERT_EQ(hit.has_value(), s.found);
        if (s.found) {
            EXPECT_TRUE(Near(*hit, s.expected, 0.1f));
        }
    }

    // An unblocked ray reports the full length asked for as its distance, here 10 from x = -5 to
    // 5.
    const NavMeshHit clear = Nav().Raycast({-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, -5.0f});
    EXPECT_FALSE(clear.hit);
    EXPECT_NEAR(clear.distance, 10.0f, 0.1f);
    const NavMeshHit blocked = Nav().Raycast(kSouth, kNorth);
    ASSERT_TRUE(blocked.hit);
    // Stopped a radius short of the wall's south face, facing back the way it came.
    EXPECT_NEAR(blocked.position.z, -0.9f, 0.15f);
    // This -0.9 has nothing to do with the position above, which is the wall face at -0.5 less the
    // radius of 0.4. Here it is a direction: the ray travels towards +z, so the normal must point
    // almost straight along -z.
    EXPECT_LT(blocked.normal.z, -0.9f);
}

TEST_F(NavigationTest, OnlyEnabledSolidStillCollidersOnActiveObjectsAreBaked) {
    struct Case {
        const char* what;
        // A function rather than a ready object, because the floor has to be created inside the
        // fresh scene that the loop starts for each case.
        std::function<void()> build;  // a 10 x 10 floor, one way or another
        bool baked;
    };
    const auto floor = [](GameObject* parent = nullptr) {
        return AddBox("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, parent);
    };
    const Case cases[] = {
        {"box", [&] { floor(); }, true},
        {"box under a plain parent", [&] { floor(GameObject::Create("Level")); }, true},
        {"trigger", [&] { floor()->GetComponent<BoxCollider>()->isTrigger = true; }, false},
        {"disabled collider", [&] { floor()->GetComponent<BoxCollider>()->SetEnabled(false); },
         false},
        {"inactive object", [&] { floor()->SetActive(false); }, false},
        {"inactive parent",
         [&] {
             // Only the parent is switched off. The floor's own active flag stays set, so the bake
             // has to look at the state of the whole chain of parents.
             GameObject* level = GameObject::Create("Level");
             floor(level);
             level->SetActive(false);
         },
         false},
        {"rigid body", [&] { floor()->AddComponent<FakeRigidbody>(); }, false},
        {"child of a rigid body",
         [&] {
             // The body sits on the parent and the collider on the child, so checking the
             // collider's own object would not be enough to leave it out.
             GameObject* crate = GameObject::Create("Crate");
             crate->AddComponent<FakeRigidbody>();
             floor(crate);
         },
         false},
        {"character controller", [&] { floor()->AddComponent<FakeCharacterController>(); }, false},
        {"agent", [&] { floor()->AddComponent<NavMeshAgent>(); }, false},
        {"nothing at all", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a new scene the floor of the first case would still be there for the later ones,
        // and those that expect no mesh would find one.
        LiveScene();
        c.build();
        // Cleared after the build, so the error count below covers just the bake and the query
        // that follows it.
        engine.log.Clear();
        // Finding nothing to bake is a success with zero polygons, not a failure, so this holds
        // for the left-out cases too.
        EXPECT_TRUE(Nav().Bake());
        EXPECT_EQ(Nav().PolygonCount() > 0, c.baked);
        EXPECT_EQ(Nav().SamplePosition({1.0f, 0.0f, 1.0f}, 0.5f).has_value(), c.baked);
        EXPECT_EQ(engine.log.ErrorCount(), 0u);
        if (!c.baked) {
            // With no mesh at all the answer is Invalid, unlike Partial, which is given when both
            // ends are on the mesh but not connected.
            EXPECT_EQ(Nav().FindPath({-2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}).status,
                      NavMeshPathStatus::Invalid);
        }
    }
}

TEST_F(NavigationTest, EveryShapeBlocksTheWayAcrossIt) {
    struct Case {
        const char* what;
        std::function<void()> build;  // an obstacle about 2 wide around the origin
    };
    const Case cases[] = {
        {"box turned 45 degrees",
         [] {
             // Turned by 45 degrees, the 1.4 wide box reaches 0.7 x 1.414 = 0.99 to each side
             // along x, which makes it about 2 wide. A bake that ignored the rotation would leave
             // a narrower obstacle.
             AddBox("Post", {0.0f, 1.0f, 0.0f}, {1.4f, 2.0f, 1.4f})
                 ->GetTransform()
                 .SetEulerAngles({0, 45, 0});
         }},
        {"box scaled by its parent",
         [] {
             GameObject* parent = GameObject::Create("Scaled");
             // The unit box becomes 2 wide and 2 high through this scale alone. Its centre is set
             // to y = 1 in world space afterwards, so it stands on the floor from 0 to 2.
             parent->GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
             AddBox("Post", {0.0f, 1.0f, 0.0f}, Vec3::One(), parent);
         }},
        {"sphere",
         [] {
             GameObject* ball = GameObject::Create("Ball");
             // The centre is lower than the radius, so the ball is sunk into the floor. At floor
             // level it still reaches sqrt(1 - 0.25) = 0.87 from the middle.
             ball->GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
             ball->AddComponent<SphereCollider>()->radius = 1.0f;
         }},
        {"standing capsule",
         [] {
             GameObject* pillar = GameObject::Create("Pillar");
             pillar->GetTransform().SetPosition({0.0f, 1.5f, 0.0f});
             auto* capsule = pillar->AddComponent<CapsuleCollider>();
             capsule->radius = 1.0f;
             capsule->height = 3.0f;
         }},
        {"capsule lying along x",
         [] {
             GameObject* log = GameObject::Create("Log");
             // With a radius of 0.8 the log dips 0.2 below the floor's top, so there is no gap
             // under it.
             log->GetTransform().SetPosition({0.0f, 0.6f, 0.0f});
             auto* capsule = log->AddComponent<CapsuleCollider>();
             capsule->radius = 0.8f;
             capsule->height = 4.0f;
             // Laid along x, the capsule's length lies across the way from south to north; upright
             // it would be a different obstacle.
             capsule->direction = CapsuleCollider::Axis::X;
         }},
    };
    const Vec3 from{0.0f, 0.0f, -4.0f};
    const Vec3 to{0.0f, 0.0f, 4.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LiveScene();
        AddBox("Floor", {0.0f, -0.5f, 0.0f}, {12.0f, 1.0f, 12.0f});
        c.build();
        ASSERT_TRUE(Nav().Bake());
        EXPECT_TRUE(Nav().Raycast(from, to).hit);
        const NavMeshPath path = Nav().FindPath(from, to);
        ASSERT_EQ(path.status, NavMeshPathStatus::Complete);
        EXPECT_GE(path.corners.size(), 3u);
        // The ends are 8 apart, so this shows that the path really swings out and does not just
        // carry an extra corner on a straight line.
        EXPECT_GT(path.Length(), 8.1f);
        // The reach of 0.3 ends well inside each obstacle, so a result could only come from floor
        // left walkable beneath it.
        EXPECT_FALSE(Nav().SamplePosition({0.0f, 0.0f, 0.0f}, 0.3f).has_value())
            << "the middle of the obstacle must be cut out";
    }
}

// ---------------------------------------------------------------- agents

TEST_F(NavigationTest, AgentWalksAroundTheWallAtItsSpeedAndStopsShort) {
    Yard();
    NavMeshAgent* dog = AddAgent(kSouth);
    dog->speed = 4.0f;
    dog->acceleration = 1000.0f;  // at full speed at once, so the walk can be timed
    dog->stoppingDistance = 0.5f;
    ASSERT_TRUE(dog->SetDestination(kNorth));
    EXPECT_TRUE(dog->HasPath());
    EXPECT_FALSE(dog->PathPending());
    EXPECT_EQ(dog->PathStatus(), NavMeshPathStatus::Complete);
    const float pathLength = Nav().FindPath(kSouth, kNorth).Length();
    EXPECT_NEAR(dog->RemainingDistance(), pathLength, 0.05f);

    float lastRemaining = dog->RemainingDistance();
    // Counts the frames in which the distance was compared, so that the checks in the callback
    // cannot pass by hardly ever running.
    int shrinking = 0;
    int frames = WalkUntilHalted(*dog, 1200, [&](NavMeshAgent& a) {
        EXPECT_FALSE(InWall(At(a), 0.2f)) << At(a).x << ", " << At(a).z;
        const float remaining = a.RemainingDistance();
        // The callback also gets the frame in which the dog has stopped, where the remaining
        // distance no longer shrinks and the strict comparison would fail.
        if (a.Velocity().SqrMagnitude() > 0.0f) {
            EXPECT_LT(remaining, lastRemaining);
            ++shrinking;
        }
        // Full speed is asked for only beyond 1.0, which keeps the braking before the stopping
        // distance of 0.5 out of the check.
        if (remaining > 1.0f) {
            EXPECT_NEAR(a.Velocity().Magnitude(), 4.0f, 1e-3f);
            EXPECT_NEAR(a.Velocity().y, 0.0f, 0.05f);
        }
        lastRemaining = remaining;
    });
    ASSERT_GT(frames, 0);
    EXPECT_GT(shrinking, 100);
    // The last frame counted is the one standing still, so it is taken off. For a path of about
    // 11.3 the walk takes (11.3 - 0.5) / 4 = 2.7 seconds, or some 162 frames.
    const float seconds = static_cast<float>(frames - 1) / 60.0f;
    EXPECT_NEAR(seconds, (pathLength - 0.5f) / 4.0f, 0.05f);
    const float left = Vec3::Distance(At(*dog), kNorth);
    EXPECT_LE(left, 0.5f + 0.02f);
    EXPECT_GT(left, 0.4f) << "stops at the stopping distance, not at the destination";
    // Arriving does not clear the path: the agent keeps it and goes on reporting the stopping
    // distance as what remains.
    EXPECT_NEAR(dog->RemainingDistance(), 0.5f, 0.02f);
    EXPECT_TRUE(dog->HasPath());
    // Facing where it went: the last leg runs roughly north.
    EXPECT_GT(Vec3::Dot(dog->GetTransform().Forward(), (kNorth - At(*dog)).Normalized()), 0.7f);

    engine.Frames(30);
    EXPECT_LE(Vec3::Distance(At(*dog), kNorth), 0.52f) << "stands still once arrived";
}

TEST_F(NavigationTest, AgentSpeedsUpBrakesAndTurnsAtItsRates) {
    Yard();
    NavMeshAgent* dog = AddAgent({-8.0f, 0.0f, -5.0f});
    dog->speed = 5.0f;
    dog->acceleration = 10.0f;
    dog->angularSpeed = 90.0f;
    // Facing south; the destination lies east, a quarter turn away.
    dog->GetTransform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    ASSERT_TRUE(dog->SetDestination({8.0f, 0.0f, -5.0f}));
    engine.Frames(30);  // half a second
    // 10 units a second squared for half a second gives exactly the top speed of 5.
    EXPECT_NEAR(dog->Velocity().Magnitude(), 5.0f, 0.05f);
    // 90 degrees a second for half a second takes the heading from 180 to 135, and the next half
    // second brings it to 90, due east. The agent is at full speed before it faces its way, so
    // walking does not wait for the turn.
    EXPECT_NEAR(dog->GetTransform().EulerAngles().y, 135.0f, 1.0f);
    engine.Frames(30);
    EXPECT_NEAR(dog->GetTransform().EulerAngles().y, 90.0f, 1.0f);
    // Speeding up from rest over half a second leaves it 1.25 behind a flying start.
    EXPECT_NEAR(At(*dog).x, -8.0f + 5.0f * 1.0f - 1.25f, 0.1f);

    // From a speed of 5 at a rate of 10 it needs 5 x 5 / (2 x 10) = 1.25 units to stop, so it has
    // to begin braking that far ahead to end on the spot.
    ASSERT_GT(WalkUntilHalted(*dog), 0);
    EXPECT_TRUE(Near(At(*dog), {8.0f, 0.0f, -5.0f}, 0.05f)) << "brakes onto the spot";
}

TEST_F(NavigationTest, AgentHaltsAndGoesOnTheWayEachHaltAllows) {
    struct Case {
        const char* what;
        std::function<void(NavMeshAgent&, Engine&)> halt;
        std::function<void(NavMeshAgent&, Engine&)> release;
        bool keepsPath;
    };
    // Stopping and freezing time keep the path, so undoing them is enough to go on. Disabling the
    // agent or its object drops the path, and those releases must set the destination again.
    const Case cases[] = {
        {"stopped", [](NavMeshAgent& a, Engine&) { a.isStopped = true; },
         [](NavMeshAgent& a, Engine&) { a.isStopped = false; }, true},
        {"time scale 0", [](NavMeshAgent&, Engine& e) { e.time.SetTimeScale(0.0f); },
         [](NavMeshAgent&, Engine& e) { e.time.SetTimeScale(1.0f); }, true},
        {"disabled", [](NavMeshAgent& a, Engine&) { a.SetEnabled(false); },
         [](NavMeshAgent& a, Engine&) {
             a.SetEnabled(true);
             EXPECT_TRUE(a.SetDestination(kNorth));
         },
         false},
        {"object deactivated", [](NavMeshAgent& a, Engine&) { a.GetGameObject().SetActive(false); },
         [](NavMeshAgent& a, Engine&) {
             a.GetGameObject().SetActive(true);
             EXPECT_TRUE(a.SetDestination(kNorth));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Yard();
        NavMeshAgent* dog = AddAgent(kSouth);
        ASSERT_TRUE(dog->SetDestination(kNorth));
        engine.Frames(40);
        // Taken right before the halt; the tight tolerance after 60 more frames rules out any
        // coasting to a stop.
        const Vec3 halted = At(*dog);
        ASSERT_GT(Vec3::Distance(halted, kSouth), 1.0f);

        c.halt(*dog, engine);
        engine.Frames(60);
        EXPECT_TRUE(Near(At(*dog), halted, 1e-4f)) << "halts at once";
        EXPECT_EQ(dog->HasPath(), c.keepsPath);
        if (c.keepsPath) {
            EXPECT_GT(dog->RemainingDistance(), 3.0f);
        }

        // Besides setting the dog going, this puts the time scale back to 1. That belongs to the
        // engine and not to the scene, so left at 0 it would freeze the cases that follow.
        c.release(*dog, engine);
        ASSERT_GT(WalkUntilHalted(*dog), 0);
        EXPECT_TRUE(Near(At(*dog), kNorth, 0.05f));
    }
}

TEST_F(NavigationTest, UnreachableIslandGivesNoPathAndTheAgentGoesAsCloseAsItCan) {
    Yard();
    AddBox("Island", {30.0f, -0.5f, 0.0f}, {4.0f, 1.0f, 4.0f});
    // The yard was baked before the island existed, so it takes a second bake to bring the island
    // into the mesh.
    ASSERT_TRUE(Nav().Bake());
    const Vec3 onIsland{30.0f, 0.0f, 0.0f};
    ASSERT_TRUE(Nav().SamplePosition(onIsland, 0.2f).has_value()) << "the island is walkable";
    EXPECT_EQ(Nav().FindPath(kSouth, onIsland).status, NavMeshPathStatus::Partial);

    NavMeshAgent* dog = AddAgent(kSouth);
    // False here means the destination cannot be reached in full, yet the agent takes the partial
    // path and walks. The call further down also returns false but changes nothing, so the two are
    // told apart by Destination and PathStatus.
    EXPECT_FALSE(dog->SetDestination(onIsland));
    EXPECT_EQ(dog->PathStatus(), NavMeshPathStatus::Partial);
    ASSERT_GT(WalkUntilHalted(*dog), 0);
    // At the yard's east edge, pulled a radius in, level with the island.
    EXPECT_NEAR(At(*dog).x, 9.6f, 0.15f);
    EXPECT_NEAR(At(*dog).z, 0.0f, 0.5f);

    // A point off every mesh is no destination at all: the old one stays.
    EXPECT_FALSE(dog->SetDestination({0.0f, 0.0f, 60.0f}));
    EXPECT_TRUE(Near(dog->Destination(), onIsland));
    EXPECT_EQ(dog->PathStatus(), NavMeshPathStatus::Partial);
}

TEST_F(NavigationTest, AgentFollowsATargetThatMovesEveryFrame) {
    Yard();
    NavMeshAgent* dog = AddAgent({-6.0f, 0.0f, -6.0f});
    dog->speed = 5.0f;
    dog->stoppingDistance = 2.0f;
    Vec3 player{-6.0f, 0.0f, 6.0f};
    // The player moves for 240 frames, 4 seconds at 2 units each, from x = -6 to 2. The remaining
    // 120 frames give the dog time to settle at its distance.
    for (int frame = 0; frame < 360; ++frame) {
        // The player walks east along the north side at 2 units a second; the dog is told
        // where the player is every frame, as the dogs do.
        if (frame < 240) player.x += 2.0f / 60.0f;
        // A new destination every frame must not set the agent back to a standstill, or it would
        // never catch up.
        ASSERT_TRUE(dog->SetDestination(player));
        engine.Frame();
        EXPECT_FALSE(InWall(At(*dog), 0.2f));
    }
    EXPECT_LE(Vec3::Distance(At(*dog), player), 2.05f);
    // Together with the line above, the dog has to end about its stopping distance of 2 away and
    // not walk right up to the player.
    EXPECT_GT(Vec3::Distance(At(*dog), player), 1.5f);
}

TEST_F(NavigationTest, AgentOffTheMeshWarnsOnceAndStaysPut) {
    Yard();
    const Vec3 away{40.0f, 0.0f, 40.0f};
    NavMeshAgent* dog = AddAgent(away);
    engine.Frames(30);
    EXPECT_TRUE(Near(At(*dog), away));
    EXPECT_FALSE(dog->IsOnNavMesh());
    EXPECT_FALSE(dog->SetDestination(kNorth));
    EXPECT_FALSE(dog->Warp({50.0f, 0.0f, 50.0f}));
    EXPECT_TRUE(Near(At(*dog), away));
    // The 30 frames, the refused destination and the refused warp share one warning, since the
    // agent never got onto the mesh in between.
    EXPECT_EQ(WarningsWith("NavMeshAgent on /Dog is not on the nav mesh"), 1u);

    // Carried back onto the yard it finds the mesh again, and off it again it warns again.
    dog->GetTransform().SetPosition(kSouth);
    // No frame runs between the move and this call, so the agent has to look up its place on the
    // mesh within SetDestination itself.
    EXPECT_TRUE(dog->SetDestination(kNorth));
    EXPECT_TRUE(dog->IsOnNavMesh());
    engine.Frames(10);
    dog->GetTransform().SetPosition(away);
    engine.Frames(10);
    EXPECT_TRUE(Near(At(*dog), away));
    // Losing the mesh drops the path, so the agent does not carry on towards the old destination
    // from out there.
    EXPECT_FALSE(dog->HasPath());
    EXPECT_EQ(WarningsWith("not on the nav mesh"), 2u);
}

TEST_F(NavigationTest, WarpAndOutsideMovesPlaceTheAgentAnew) {
    Yard();
    NavMeshAgent* dog = AddAgent(kSouth);
    ASSERT_TRUE(dog->SetDestination(kNorth));
    engine.Frames(20);

    // Moved by something else (a respawn), it walks on to the same destination from there.
    dog->GetTransform().SetPosition({8.0f, 0.0f, -8.0f});
    engine.Frame();
    // One frame of walking covers far less than 0.2, so this shows that the agent accepted the new
    // place and did not jump back to where its walk had taken it.
    EXPECT_GT(At(*dog).x, 7.8f);
    ASSERT_GT(WalkUntilHalted(*dog), 0);
    EXPECT_TRUE(Near(At(*dog), kNorth, 0.05f));

    // A warp lands on the mesh and drops the path.
    ASSERT_TRUE(dog->Warp({-7.0f, 0.8f, 7.0f}));
    EXPECT_TRUE(Near(At(*dog), {-7.0f, 0.0f, 7.0f}, 0.05f));
    EXPECT_FALSE(dog->HasPath());
    engine.Frames(10);
    EXPECT_TRUE(Near(At(*dog), {-7.0f, 0.0f, 7.0f}, 0.05f));
    EXPECT_EQ(dog->RemainingDistance(), 0.0f);
}

TEST_F(NavigationTest, SetDestinationOnAnInactiveAgentIsRefusedWithOneWarning) {
    Yard();
    NavMeshAgent* dog = AddAgent(kSouth);
    dog->SetEnabled(false);
    EXPECT_FALSE(dog->SetDestination(kNorth));
    EXPECT_FALSE(dog->SetDestination(kNorth));
    engine.Frames(10);
    EXPECT_TRUE(Near(At(*dog), kSouth));
    // Two refused calls, one line in the log: the warning is not repeated while the agent stays
    // disabled.
    EXPECT_EQ(WarningsWith("not active and enabled"), 1u);
}

// ---------------------------------------------------------------- scene loads

TEST_F(NavigationTest, LoadedScenesAreBakedAndAKeptAgentMovesOntoEachNewMesh) {
    // The second yard stands a unit higher, so an agent still on the old mesh would be found
    // out by its height.
    const auto raisedYard = [](Scene&) {
        // Centred at 0.5 and one high, so its top is at y = 1, against 0 in the first yard.
        AddBox("Floor", {0.0f, 0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    };
    engine.scenes.SetBuildList({
        {"Yard", [](Scene&) { BuildYard(); }},
        {"Raised", raisedYard},
        {"Bare", nullptr},
    });
    NavMeshAgent* dog = AddAgent(kSouth);
    // The dog is made before any of the scenes is loaded and has to outlive each switch, as the
    // same agent is used in every step.
    DontDestroyOnLoad(&dog->GetGameObject());
    const unsigned before = Nav().Generation();

    struct Step {
        const char* scene;
        bool walkable;
        float floorY;
    };
    // The yard comes round again after the bare scene to show that an agent left without a mesh
    // can take up a new one.
    const Step steps[] = {
        {"Yard", true, 0.0f}, {"Raised", true, 1.0f}, {"Bare", false, 0.0f}, {"Yard", true, 0.0f}};
    unsigned generation = before;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.scene);
        ASSERT_TRUE(engine.scenes.LoadScene(s.scene));
        engine.Frame();  // the switch happens at the end of this frame
        // The generation rises with every load, even for the bare scene, whose bake gives no
        // polygons.
        EXPECT_GT(Nav().Generation(), generation);
        generation = Nav().Generation();
        EXPECT_EQ(Nav().PolygonCount() > 0, s.walkable);
        if (!s.walkable) {
            EXPECT_FALSE(dog->SetDestination(kNorth));
            continue;
        }
        // The kept agent still stands where the last scene left it, so it is put at this floor's
        // height first. Ending within 0.05 of that height tells the two yards apart.
        dog->Warp({-6.0f, s.floorY, -6.0f});
        ASSERT_TRUE(dog->SetDestination({6.0f, s.floorY, 6.0f}));
        ASSERT_GT(WalkUntilHalted(*dog), 0);
        EXPECT_TRUE(Near(At(*dog), {6.0f, s.floorY, 6.0f}, 0.05f));
    }
}

TEST_F(NavigationTest, AnAgentWakingInALoadedSceneFindsItsFloor) {
    // No one asked for the nav mesh before the load: the agent waking in the scene makes it.
    engine.scenes.SetBuildList({{"Yard", [](Scene&) {
                                     BuildYard();
                                     GameObject* dog = GameObject::Create("Dog");
                                     dog->GetTransform().SetPosition(kSouth);
                                     dog->AddComponent<NavMeshAgent>();
                                 }}});
    // Find only looks, whereas Nav() would create the mesh and spoil what this test is about.
    ASSERT_EQ(engine.Find<NavMesh>(), nullptr);
    engine.scenes.LoadScene("Yard");
    // Carries out the switch without running a frame, so the destination below is set before the
    // agent has had an update.
    engine.scenes.ApplyPendingSwitch();
    ASSERT_NE(engine.Find<NavMesh>(), nullptr);
    auto* dog = GameObject::Find("Dog")->GetComponent<NavMeshAgent>();
    EXPECT_TRUE(dog->SetDestination(kNorth));
    ASSERT_GT(WalkUntilHalted(*dog), 0);
    EXPECT_TRUE(Near(At(*dog), kNorth, 0.05f));
    EXPECT_EQ(engine.log.ErrorCount(), 0u);
    // A warning here would mean that the agent had looked for its floor before the loaded scene
    // was baked.
    EXPECT_EQ(WarningsWith("nav mesh"), 0u);
}

}  // namespace
}  // namespace platform::test
