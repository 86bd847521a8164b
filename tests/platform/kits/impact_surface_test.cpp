// A round's impact shows for what it struck: dust off the ground, chips off a wall, sparks off
// what is marked as metal (or sits under something that is), blood from a body; the mark left
// takes the surface's colour and fades, and a copy of the pool comes back whole.
#include <gtest/gtest.h>

#include <string_view>

#include "platform/kits/combat/damage.h"
#include "platform/kits/shooter/impact_surface.h"
#include "platform/kits/shooter/kit_effects.h"
#include "platform/kits/shooter/weapon_fx.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/test_fixture.h"
#include "platform/view/mesh_renderer.h"
#include "platform/view/particles.h"

namespace platform::test {
namespace {

class Target : public Script<Target>, public Damageable {
public:
    static constexpr std::string_view kTypeName = "Target";
    void ApplyDamage(const DamageInfo&) override {}
    float HitPoints() const override { return 100.0f; }
};

class ImpactSurfaceTest : public EngineTest {
protected:
    ImpactSurfaceTest() {
        LiveScene();
        Box("Ground", nullptr, {0, -0.5f, 0}, {60, 1, 60});
        Box("Wall", nullptr, {0, 1, 5}, {4, 2, 0.5f});
        // The steel is the container's panel, marked on the container.
        GameObject* container = GameObject::Create("Container");
        container->AddComponent<ImpactMaterial>();
        Box("Panel", container, {5, 1, 0}, {0.5f, 2, 4});
        Box("Soldier", nullptr, {-5, 1, 0}, {0.5f, 2, 0.5f})->GetGameObject().AddComponent<Target>();

        GameObject* holes = GameObject::Create("BulletHoles");
        GameObject* hole = GameObject::Create("BulletHole", holes);
        hole->SetActive(false);
        auto* mark = hole->AddComponent<MeshRenderer>();
        mark->color = Color{0.1f, 0.1f, 0.1f, 1.0f};
        auto* burst = GameObject::Create("HitSparks", hole)->AddComponent<ParticleSystem>();
        burst->look = ParticleLook::Sparks;
        auto* fader = hole->AddComponent<DecalFader>();
        fader->lifetime = 0.2f;
        fader->fadeTime = 0.2f;
        auto* pool = holes->AddComponent<ObjectPool>();
        pool->original = hole;
        pool->maxCount = 1;
        fx = GameObject::Create("Weapons")->AddComponent<WeaponFx>();
        fx->decalPool = holes;
        engine.Frames(2);  // the colliders take their places
    }

    BoxCollider* Box(std::string_view name, GameObject* parent, Vec3 position, Vec3 size) {
        GameObject* object = GameObject::Create(name, parent);
        object->GetTransform().SetPosition(position);
        auto* box = object->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }

    /// A round from the middle at eye height, along `direction`.
    RaycastHit Shoot(Vec3 direction) {
        const auto hit = PhysicsWorld().Raycast({0, 1.5f, 0}, direction.Normalized(), 50.0f);
        EXPECT_TRUE(hit.has_value());
        return hit ? *hit : RaycastHit{};
    }

    WeaponFx* fx = nullptr;
};

TEST_F(ImpactSurfaceTest, EachSurfaceShowsItsOwnBurstAndMark) {
    struct Case {
        const char* what;
        Vec3 direction;
        ImpactSurface surface;
        ParticleLook burst;
    };
    const Case cases[] = {
        {"the ground", {0, -1, 0.3f}, ImpactSurface::Ground, ParticleLook::Dust},
        {"a wall", {0, 0, 1}, ImpactSurface::Wall, ParticleLook::Chips},
        {"steel under a marked parent", {1, 0, 0}, ImpactSurface::Metal, ParticleLook::Sparks},
        {"a body", {-1, 0, 0}, ImpactSurface::Body, ParticleLook::Blood},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RaycastHit hit = Shoot(c.direction);
        EXPECT_EQ(SurfaceOf(hit), c.surface);
        fx->BulletImpact(hit);
        GameObject& struck = hit.collider->GetGameObject();
        ASSERT_EQ(struck.Children().size(), 1u) << "no mark on what was struck";
        GameObject& mark = *struck.Children().front();
        EXPECT_EQ(mark.FindChild("HitSparks")->GetComponent<ParticleSystem>()->look, c.burst);
        const Color shown = mark.GetComponent<MeshRenderer>()->color;
        const Color wanted = LookOf(c.surface).mark;
        EXPECT_FLOAT_EQ(shown.r, wanted.r);
        EXPECT_FLOAT_EQ(shown.a, wanted.a);
    }
}

// The mark thins out over its fade; the one copy of the pool, faded and handed back, comes
// out again as opaque as its surface's mark.
TEST_F(ImpactSurfaceTest, AMarkFadesAndItsCopyComesBackWhole) {
    fx->BulletImpact(Shoot({0, 0, 1}));
    MeshRenderer* mark = GameObject::Find("Wall")->Children().front()->GetComponent<MeshRenderer>();
    engine.Frames(18);  // 0.3 s: halfway through the fade
    EXPECT_GT(mark->color.a, 0.2f);
    EXPECT_LT(mark->color.a, 0.8f);
    engine.Frames(12);
    EXPECT_FALSE(mark->GetGameObject().ActiveSelf()) << "the faded mark went back to its pool";
    fx->BulletImpact(Shoot({0, -1, 0.3f}));
    EXPECT_TRUE(mark->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(mark->color.a, LookOf(ImpactSurface::Ground).mark.a);
}

}  // namespace
}  // namespace platform::test
