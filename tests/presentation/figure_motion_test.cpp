// A figure's drawn limbs following its body: a stride that swings the legs against each other
// as it walks, nothing while it stands, and a fall once it is dead.

#include <algorithm>
#include <cmath>

#include "platform/kits/combat/damage.h"
#include "platform/test_fixture.h"
#include "presentation/figure_motion.h"

namespace platform::test {
namespace {

TEST(FigureMotionSwing, WidensWithSpeedUpToAFullStrideAndOpposesTheOtherLeg) {
    struct Case {
        const char* what;
        float stride, phase, speed;
        float degrees;
    };
    const Case cases[] = {
        {"standing", 0.25f, 0.0f, 0.0f, 0.0f},
        {"walking at half speed, a quarter stride", 0.25f, 0.0f, 2.0f, 15.0f},
        {"running past full speed stays at full swing", 0.25f, 0.0f, 9.0f, 30.0f},
        {"the other leg at the same moment", 0.25f, 0.5f, 4.0f, -30.0f},
        {"mid stride, legs together", 0.5f, 0.0f, 4.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(FigureMotion::SwingAt(c.stride, c.phase, c.speed, 4.0f, 30.0f), c.degrees, 1e-3f);
    }
}

/// Something that can die, for the figure to watch.
class Mortal : public Script<Mortal>, public Damageable {
public:
    static constexpr std::string_view kTypeName = "Mortal";
    void ApplyDamage(const DamageInfo& hit) override { hitPoints -= hit.amount; }
    float HitPoints() const override { return hitPoints; }
    float hitPoints = 10.0f;
};

class FigureMotionTest : public EngineTest {
protected:
    void SetUp() override {
        LiveScene();
        figure = GameObject::Create("Figure");
        figure->AddComponent<Mortal>();
        hips = GameObject::Create("Hips", figure);
        left = GameObject::Create("LegL", hips);
        right = GameObject::Create("LegR", hips);
        motion = figure->AddComponent<FigureMotion>();
        motion->AddLimb(left, 0.0f, 30.0f);
        motion->AddLimb(right, 0.5f, 30.0f);
        motion->body = hips;
        engine.Frame();
    }
    /// The forward swing of a leg in degrees.
    static float Swing(GameObject* leg) {
        const Vec3 down = leg->GetTransform().LocalRotation() * Vec3{0.0f, -1.0f, 0.0f};
        return std::atan2(down.z, -down.y) * mathf::kRad2Deg;
    }
    GameObject* figure = nullptr;
    GameObject* hips = nullptr;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
    FigureMotion* motion = nullptr;
};

TEST_F(FigureMotionTest, WalkingSwingsTheLegsAgainstEachOtherAndStandingLeavesThemStill) {
    float widest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        figure->GetTransform().Translate({0.0f, 0.0f, 3.0f * GameTime().deltaTime}, true);
        engine.Frame();
        EXPECT_NEAR(Swing(left), -Swing(right), 0.5f);
        widest = std::max(widest, std::fabs(Swing(left)));
    }
    EXPECT_GT(widest, 15.0f) << "a walk that does not swing the legs";
    // A warp across the map is no stride.
    figure->GetTransform().SetPosition({80.0f, 0.0f, 80.0f});
    engine.Frames(2);
    EXPECT_NEAR(Swing(left), 0.0f, 0.5f);
    EXPECT_NEAR(Swing(right), 0.0f, 0.5f);
}

TEST_F(FigureMotionTest, ADeadFigureFallsOverAndLies) {
    engine.Frames(10);
    EXPECT_TRUE(Near(hips->GetTransform().Up(), Vec3::Up(), 1e-3f));
    DamageInfo hit;
    hit.amount = 20.0f;
    figure->GetComponent<Mortal>()->ApplyDamage(hit);
    engine.Frames(60);
    // On its back: what was up now points behind it.
    EXPECT_LT(Vec3::Dot(hips->GetTransform().Up(), Vec3::Up()), 0.05f);
    EXPECT_LT(Vec3::Dot(hips->GetTransform().Up(), Vec3::Forward()), -0.95f);
    // The body that thinks and moves is never turned.
    EXPECT_TRUE(Near(figure->GetTransform().Up(), Vec3::Up(), 1e-4f));
}

}  // namespace
}  // namespace platform::test
