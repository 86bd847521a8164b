// Finding objects in the hierarchy and moving between local and world space.

#include <string>

#include "platform/test_fixture.h"

namespace platform::test {
namespace {

/// A role a component may play besides being a script, reached by a cross cast.
struct Role {
    virtual ~Role() = default;
    int role = 7;
};
class Plain : public Script<Plain> {
public:
    static constexpr std::string_view kTypeName = "Plain";
};
class Actor : public Script<Actor>, public Role {
public:
    static constexpr std::string_view kTypeName = "Actor";
};
// Has no kTypeName of its own and so inherits Actor's. It lets the lookups below ask for a
// component by its base class, and by a role that only the base brings in.
class Understudy : public Actor {};

// /Canvas/Panels/Play            tagged Button
// /Canvas/Panels/Hidden          inactive, tagged Secret
// /Canvas/Closed                 inactive
// /Canvas/Closed/Inner           tagged Lost
// /World/Play                    a second Play, later in the search
class EngineFindTest : public EngineTest {
protected:
    // Builds the tree sketched above. Order matters: Canvas is made before World, so a depth-first
    // search for "Play" meets the canvas's one first.
    void SetUp() override {
        Load([](Scene&) {
            GameObject* canvas = GameObject::Create("Canvas");
            GameObject* panels = GameObject::Create("Panels", canvas);
            GameObject::Create("Play", panels)->SetTag("Button");
            GameObject* hidden = GameObject::Create("Hidden", panels);
            hidden->SetTag("Secret");
            hidden->SetActive(false);
            GameObject* closed = GameObject::Create("Closed", canvas);
            // Only Closed is switched off. Inner, made under it next, stays active in itself,
            // which separates "inactive" from "under an inactive parent" in the searches.
            closed->SetActive(false);
            GameObject::Create("Inner", closed)->SetTag("Lost");
            GameObject::Create("Play", GameObject::Create("World"));
        });
    }

    // Turns null into text, so a search that finds nothing fits in the same table as one that
    // succeeds and a failure prints a readable path.
    static std::string PathOf(const GameObject* o) { return o ? o->Path() : "(none)"; }
};

// A bare name matches at any depth, as "Panels" does, while a path from the root matches with or
// without its leading slash. The empty query finds nothing rather than the first object.
TEST_F(EngineFindTest, FindSeesActiveObjectsOnly) {
    struct Case {
        const char* query;
        const char* found;
    };
    const Case cases[] = {
        {"Play", "/Canvas/Panels/Play"},  // depth first: the canvas's comes before the world's
        {"/World/Play", "/World/Play"},
        {"Canvas/Panels/Play", "/Canvas/Panels/Play"},
        {"Panels", "/Canvas/Panels"},
        {"Hidden", "(none)"},
        {"Inner", "(none)"},  // active itself, but under an inactive parent
        {"/Canvas/Closed/Inner", "(none)"},
        {"/Canvas/Panels/Hidden", "(none)"},
        {"/Canvas/Nope", "(none)"},
        {"", "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(PathOf(GameObject::Find(c.query)), c.found);
    }

    EXPECT_EQ(PathOf(GameObject::FindWithTag("Button")), "/Canvas/Panels/Play");
    // Secret is switched off itself and Lost sits under a parent that is off; the search by tag
    // passes over both, just as the search by name does.
    EXPECT_EQ(GameObject::FindWithTag("Secret"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Lost"), nullptr);
}

// Here the path starts at the object asked, and its first name must be a direct child: "Play"
// fails from Canvas because it lies one level further down, under Panels. GameObject::FindChild
// and Transform::Find have to give the same answer for every row.
TEST_F(EngineFindTest, FindChildSeesInactiveObjectsToo) {
    const GameObject* canvas = GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    struct Case {
        const char* path;
        const char* found;
    };
    const Case cases[] = {
        {"Panels", "/Canvas/Panels"},
        {"Panels/Hidden", "/Canvas/Panels/Hidden"},
        {"Closed/Inner", "/Canvas/Closed/Inner"},
        {"Play", "(none)"},  // not a direct child
        {"Panels/Nope", "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PathOf(canvas->FindChild(c.path)), c.found);
        const Transform* t = canvas->GetTransform().Find(c.path);
        // The transform is tested before it is asked for its object, since a path that leads
        // nowhere gives a null one.
        EXPECT_EQ(PathOf(t ? &t->GetGameObject() : nullptr), c.found);
    }
}

TEST_F(EngineFindTest, ChildIndexOutOfRangeIsNullAndLogged) {
    const Transform& canvas = GameObject::Find("Canvas")->GetTransform();
    ASSERT_EQ(canvas.ChildCount(), 2);
    EXPECT_EQ(canvas.GetChild(1)->GetGameObject().Name(), "Closed");
    EXPECT_EQ(engine.log.ErrorCount(), 0u);
    // With two children the valid indexes are 0 and 1, so 2 is the first one past the end and -1
    // the first one before the start. Clearing the log in each round ties the message to its own
    // index.
    for (int index : {2, -1}) {
        SCOPED_TRACE(index);
        engine.log.Clear();
        EXPECT_EQ(canvas.GetChild(index), nullptr);
        EXPECT_TRUE(Logged("Transform child out of bounds: " + std::to_string(index) +
                           " of 2 under /Canvas"));
    }
}

using EngineTransformTest = EngineTest;

// Yaw 90 turns Forward into Right (and Right into Back); the scale doubles distances.
TEST_F(EngineTransformTest, ChildOfAMovedTurnedScaledParent) {
    LiveScene();
    Transform& parent = GameObject::Create("Parent")->GetTransform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& child = GameObject::Create("Child", &parent.GetGameObject())->GetTransform();
    child.SetLocalPosition({1, 0, 0});

    // Local (1, 0, 0) doubles to (2, 0, 0), the yaw turns Right into Back and gives (0, 0, -2),
    // and the parent's (10, 0, 0) is added last. Scale, turn, move is the order; moving first
    // would give another point.
    EXPECT_TRUE(Near(child.Position(), {10, 0, -2}));
    EXPECT_TRUE(Near(parent.TransformPoint({0, 0, 1}), {12, 0, 0}));
    EXPECT_TRUE(Near(parent.InverseTransformPoint({12, 0, 0}), {0, 0, 1}));
    // Going out and back must return the start in either direction, also through two levels of
    // parents and for negative and fractional coordinates.
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{3, -4, 5}, Vec3{-7.5f, 2, 0.25f}}) {
        EXPECT_TRUE(Near(child.InverseTransformPoint(child.TransformPoint(p)), p));
        EXPECT_TRUE(Near(child.TransformPoint(child.InverseTransformPoint(p)), p));
    }

    // The setter works the chain backwards: (10, 6, 4) less (10, 0, 0) is (0, 6, 4), turning back
    // by 90 gives (-4, 6, 0), and halving gives the local (-2, 3, 0).
    child.SetPosition({10, 6, 4});
    EXPECT_TRUE(Near(child.LocalPosition(), {-2, 3, 0}));
    EXPECT_TRUE(Near(child.LossyScale(), {2, 2, 2}));
}

TEST_F(EngineFindTest, GetComponentFindsARoleOrABaseAsOftenAsItIsAsked) {
    GameObject* plain = GameObject::Create("OnlyPlain");
    plain->AddComponent<Plain>();
    GameObject* cast = GameObject::Create("Cast");
    cast->AddComponent<Plain>();
    Actor* actor = cast->AddComponent<Actor>();
    GameObject* stand = GameObject::Create("Stand");
    Understudy* understudy = stand->AddComponent<Understudy>();
    // Each twice: the second answer is the remembered one.
    for (int ask = 0; ask < 2; ++ask) {
        // These two look for what is not there, so a remembered "none" is tested along with the
        // remembered hits below.
        EXPECT_EQ(plain->GetComponent<Role>(), nullptr);
        EXPECT_EQ(plain->GetComponent<Actor>(), nullptr);
        // Role is Actor's second base, so its part of the object usually has another address than
        // the Actor itself. The answer must point at that part, which the read of role on the next
        // line relies on.
        EXPECT_EQ(cast->GetComponent<Role>(), static_cast<Role*>(actor));
        EXPECT_EQ(cast->GetComponent<Role>()->role, 7);
        EXPECT_EQ(cast->GetComponent<Actor>(), actor);
        EXPECT_EQ(stand->GetComponent<Role>(), static_cast<Role*>(understudy));
        EXPECT_EQ(stand->GetComponent<Actor>(), understudy);
        EXPECT_EQ(stand->GetComponent<Plain>(), nullptr);
        EXPECT_EQ(cast->GetComponents<Role>().size(), 1u);
    }
}

TEST_F(EngineTransformTest, WorldPoseIsTheSameNumbersAsItsThreeParts) {
    LiveScene();
    // Deeper than the chain it keeps on hand, too.
    GameObject* object = nullptr;
    // The first Link gets a null parent and becomes the root; each later one hangs under the one
    // before. Depth 5 therefore has 5 ancestors and depth 39 has 39.
    for (int depth = 0; depth < 40; ++depth) {
        object = GameObject::Create("Link", object);
        Transform& t = object->GetTransform();
        t.SetLocalPosition({0.3f * depth, 1.0f - 0.1f * depth, 0.7f});
        t.SetLocalEulerAngles({7.0f * depth, 13.0f + depth, -5.0f * depth});
        // Uneven scales, mirrored in z on odd depths, mixed with turns on all three axes leave
        // rounding in the results. Floating-point sums depend on their order, so WorldPose must
        // compute exactly as the three single getters do.
        t.SetLocalScale({1.0f + 0.01f * depth, 0.99f, depth % 2 ? -1.0f : 1.0f});
        if (depth == 5 || depth == 39) {
            Vec3 position, scale;
            Quat rotation;
            t.WorldPose(position, rotation, scale);
            // Exactly: physics compares shapes to see whether they moved.
            EXPECT_EQ(position, t.Position()) << depth;
            EXPECT_TRUE(rotation == t.Rotation()) << depth;
            EXPECT_EQ(scale, t.LossyScale()) << depth;
        }
    }
}

TEST_F(EngineTransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
    LiveScene();
    Transform& parent = GameObject::Create("Parent")->GetTransform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});

    Transform& kept = GameObject::Create("Kept")->GetTransform();
    kept.SetLocalPosition({3, 4, 5});
    kept.SetLocalEulerAngles({0, 30, 0});
    // By default the world pose is kept and the local numbers change. Less the parent's (10, 0,
    // 0), turned back and halved, (3, 4, 5) becomes a local (-2.5, 2, -3.5), and the local scale
    // becomes one half.
    kept.SetParent(&parent);
    EXPECT_EQ(kept.Parent(), &parent);
    EXPECT_TRUE(Near(kept.Position(), {3, 4, 5}));
    EXPECT_LT(Quat::Angle(kept.Rotation(), Quat::Euler(0, 30, 0)), 1e-2f);
    EXPECT_TRUE(Near(kept.LossyScale(), {1, 1, 1}));
    kept.SetParent(nullptr);
    EXPECT_TRUE(Near(kept.Position(), {3, 4, 5}));
    // With no parent, local and world are the same, so the half scale taken on under the parent
    // must have gone back to 1.
    EXPECT_TRUE(Near(kept.LocalScale(), {1, 1, 1}));

    Transform& local = GameObject::Create("Local")->GetTransform();
    local.SetLocalPosition({1, 0, 0});
    // With false the local numbers are kept instead, so the object jumps in the world from (1, 0,
    // 0) to (10, 0, -2).
    local.SetParent(&parent, false);
    EXPECT_TRUE(Near(local.LocalPosition(), {1, 0, 0}));
    EXPECT_TRUE(Near(local.Position(), {10, 0, -2}));
}

TEST_F(EngineTransformTest, SetParentUnderAnInactiveParentSwitchesTheObjectOff) {
    LiveScene();
    GameObject* shelf = GameObject::Create("Shelf");
    shelf->SetActive(false);
    GameObject* cup = GameObject::Create("Cup");
    cup->AddComponent<Probe>();
    // Empties the notes made while the probe was added, so that the next list shows the effect of
    // the move alone.
    TakeEvents();
    cup->GetTransform().SetParent(&shelf->GetTransform());
    // The note already carries the new path, and the one after it the old root path again: the
    // object has changed parents by the time its component hears of it.
    EXPECT_EQ(TakeEvents(), (Events{"/Shelf/Cup.OnDisable"}));
    cup->GetTransform().SetParent(nullptr);
    EXPECT_EQ(TakeEvents(), (Events{"/Cup.OnEnable"}));

    // Its own child refuses to become its parent.
    GameObject* handle = GameObject::Create("Handle", cup);
    // Accepting this would close a loop in which a walk up the parents never reaches a root. The
    // call leaves the object where it was and logs both paths.
    cup->GetTransform().SetParent(&handle->GetTransform());
    EXPECT_EQ(cup->Parent(), nullptr);
    EXPECT_TRUE(Logged("Cannot parent /Cup under its own child /Cup/Handle"));
}

}  // namespace
}  // namespace platform::test
