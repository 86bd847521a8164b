// Easing curves and the tween service: timing on scaled and real time, loops, completion,
// cancelling, targets that die, and the scene-configured tweens played by id.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/tween/easing.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "platform/test_fixture.h"

namespace platform::test {
namespace {

// ---------------------------------------------------------------- easing

struct CurvePoints {
    Ease ease;
    // Expected values at progress 0.25, 0.5 and 0.75. EaseInQuad is the square of the progress,
    // giving 0.0625, 0.25 and 0.5625; its ease-out is the same curve mirrored, so at 0.25 it reads
    // 1 - 0.5625 = 0.4375.
    float quarter, half, threeQuarters;
};

// Reference values of the usual easing formulas, worked out independently of the engine's way
// of building each family from its ease-in curve.
constexpr CurvePoints kCurves[] = {
    {Ease::Linear, 0.25f, 0.5f, 0.75f},
    {Ease::EaseInQuad, 0.0625f, 0.25f, 0.5625f},
    {Ease::EaseOutQuad, 0.4375f, 0.75f, 0.9375f},
    {Ease::EaseInOutQuad, 0.125f, 0.5f, 0.875f},
    {Ease::EaseInCubic, 0.015625f, 0.125f, 0.421875f},
    {Ease::EaseOutCubic, 0.578125f, 0.875f, 0.984375f},
    {Ease::EaseInOutCubic, 0.0625f, 0.5f, 0.9375f},
    {Ease::EaseInQuart, 0.00390625f, 0.0625f, 0.3164062f},
    {Ease::EaseOutQuart, 0.6835938f, 0.9375f, 0.9960938f},
    {Ease::EaseInOutQuart, 0.03125f, 0.5f, 0.96875f},
    {Ease::EaseInQuint, 0.0009765625f, 0.03125f, 0.2373047f},
    {Ease::EaseOutQuint, 0.7626953f, 0.96875f, 0.9990234f},
    {Ease::EaseInOutQuint, 0.015625f, 0.5f, 0.984375f},
    {Ease::EaseInSine, 0.07612047f, 0.2928932f, 0.6173166f},
    {Ease::EaseOutSine, 0.3826834f, 0.7071068f, 0.9238795f},
    {Ease::EaseInOutSine, 0.1464466f, 0.5f, 0.8535534f},
    {Ease::EaseInExpo, 0.005524272f, 0.03125f, 0.1767767f},
    {Ease::EaseOutExpo, 0.8232233f, 0.96875f, 0.9944757f},
    {Ease::EaseInOutExpo, 0.015625f, 0.5f, 0.984375f},
    {Ease::EaseInCirc, 0.03175416f, 0.1339746f, 0.3385622f},
    {Ease::EaseOutCirc, 0.6614378f, 0.8660254f, 0.9682458f},
    {Ease::EaseInOutCirc, 0.0669873f, 0.5f, 0.9330127f},
    {Ease::EaseInBack, -0.06413656f, -0.0876975f, 0.1825903f},
    {Ease::EaseOutBack, 0.8174097f, 1.087697f, 1.064137f},
    {Ease::EaseInOutBack, -0.09968184f, 0.5f, 1.099682f},
    {Ease::EaseInElastic, -0.005524272f, -0.015625f, 0.08838835f},
    {Ease::EaseOutElastic, 0.9116117f, 1.015625f, 1.005524f},
    {Ease::EaseInOutElastic, 0.01196944f, 0.5f, 0.9880306f},
    {Ease::EaseInBounce, 0.02734375f, 0.234375f, 0.5273438f},
    {Ease::EaseOutBounce, 0.4726562f, 0.765625f, 0.9726562f},
    {Ease::EaseInOutBounce, 0.1171875f, 0.5f, 0.8828125f},
};

// The ends are compared exactly, because a finished tween has to land on its target and not beside
// it. The points between get a tolerance, since the table holds rounded decimals. Spring and Punch
// have no row here; the next test covers them.
TEST(Easing, EveryCurveHitsItsEndsExactlyAndItsReferencePointsBetween) {
    for (const CurvePoints& c : kCurves) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        EXPECT_EQ(EaseAt(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseAt(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(EaseAt(c.ease, 0.25f), c.quarter, 2e-6f);
        EXPECT_NEAR(EaseAt(c.ease, 0.5f), c.half, 2e-6f);
        EXPECT_NEAR(EaseAt(c.ease, 0.75f), c.threeQuarters, 2e-6f);
        // Progress outside the tween is its nearer end.
        EXPECT_EQ(EaseAt(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseAt(c.ease, 7.0f), 1.0f);
        // NaN fails every ordered comparison, so a clamp written the usual way can let it through.
        // It has to count as the start of the tween.
        EXPECT_EQ(EaseAt(c.ease, std::nanf("")), 0.0f);
    }
}

// Spring ends on 1 like an ordinary curve, while Punch ends on 0: it describes an offset that
// comes and goes, which is why a punched object finishes where it began.
TEST(Easing, SpringOvershootsAndSettlesAndPunchReturnsToItsStart) {
    EXPECT_EQ(EaseAt(Ease::Spring, 0.0f), 0.0f);
    EXPECT_EQ(EaseAt(Ease::Spring, 1.0f), 1.0f);
    EXPECT_EQ(EaseAt(Ease::Punch, 0.0f), 0.0f);
    EXPECT_EQ(EaseAt(Ease::Punch, 1.0f), 0.0f);
    float springPeak = 0.0f, punchPeak = 0.0f, punchLate = 0.0f;
    // Progress is computed from an integer counter instead of being summed up, so the last sample
    // is exactly 1.
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000.0f;
        springPeak = std::max(springPeak, EaseAt(Ease::Spring, t));
        punchPeak = std::max(punchPeak, EaseAt(Ease::Punch, t));
        // The absolute value matters here: late swings go to either side of zero, and a plain
        // maximum would miss the negative ones.
        if (t >= 0.5f) punchLate = std::max(punchLate, std::fabs(EaseAt(Ease::Punch, t)));
    }
    EXPECT_GT(springPeak, 1.1f);
    EXPECT_NEAR(EaseAt(Ease::Spring, 0.95f), 1.0f, 0.002f);
    EXPECT_NEAR(punchPeak, 1.0f, 1e-3f);  // the first swing reaches the full amount
    EXPECT_LT(punchLate, 0.25f);          // then it dies away
}

TEST(Easing, CurvesAreContinuousAndThePlainOnesNeverLeaveTheirRange) {
    // Curves that may go outside 0 to 1. A curve missing from this list is held to the strict
    // range and direction checks below, so a new overshooting curve has to be added here.
    const Ease overshooting[] = {Ease::EaseInBack,    Ease::EaseOutBack,    Ease::EaseInOutBack,
                                 Ease::EaseInElastic, Ease::EaseOutElastic, Ease::EaseInOutElastic,
                                 Ease::Spring,        Ease::Punch};
    // Relies on the enum counting up from zero without gaps and on Punch being its last value. A
    // curve placed after Punch would not be visited by this loop.
    for (int e = 0; e <= static_cast<int>(Ease::Punch); ++e) {
        const auto ease = static_cast<Ease>(e);
        SCOPED_TRACE(std::string(EaseName(ease)));
        const bool plain = std::find(std::begin(overshooting), std::end(overshooting), ease) ==
                           std::end(overshooting);
        // Bounces stay inside 0 to 1 but fall back between hits, so they are excused from the
        // rising check alone and not from the range check.
        const bool bounces = ease == Ease::EaseInBounce || ease == Ease::EaseOutBounce ||
                             ease == Ease::EaseInOutBounce;
        float previous = EaseAt(ease, 0.0f);
        for (int i = 1; i <= 2000; ++i) {
            const float value = EaseAt(ease, static_cast<float>(i) / 2000.0f);
            // Circ meets its ends vertically, a step of 1/2000 climbing 0.032 there; a real
            // break between two halves of a curve jumps much further.
            ASSERT_LT(std::fabs(value - previous), 0.05f) << "jump at step " << i;
            if (plain) {
                // ASSERT leaves the test at the first bad sample, which avoids up to 2000 repeated
                // failures for one broken curve; the curves after it are then not tried.
                ASSERT_GE(value, 0.0f);
                ASSERT_LE(value, 1.0f);
                if (!bounces) {
                    ASSERT_GE(value, previous) << "goes back at step " << i;
                }
            }
            previous = value;
        }
    }
}

TEST(Easing, NamesReadBackAndIgnoreLetterCase) {
    for (int e = 0; e <= static_cast<int>(Ease::Punch); ++e) {
        const auto ease = static_cast<Ease>(e);
        // A round trip through the name for each curve, so two curves sharing one name, or a name
        // the parser does not know, fail here.
        EXPECT_EQ(EaseFromName(EaseName(ease)), ease) << EaseName(ease);
    }
    EXPECT_EQ(EaseFromName("easeInOutBack"), Ease::EaseInOutBack);
    EXPECT_EQ(EaseFromName("EaseOutQuad"), Ease::EaseOutQuad);
    EXPECT_EQ(EaseFromName("spring"), Ease::Spring);
    // An unknown or empty name gives no value instead of falling back to some default curve, so
    // the caller can tell a misspelling from a real choice.
    EXPECT_EQ(EaseFromName("easeInOutWobble"), std::nullopt);
    EXPECT_EQ(EaseFromName(""), std::nullopt);
}

// ---------------------------------------------------------------- tween service

/// Receives the completion message of a tween.
class Finisher : public Script<Finisher> {
public:
    static constexpr std::string_view kTypeName = "Finisher";
    // The text here must match the one a test gives to OnCompleteMessage, as the message finds
    // Done by this name.
    static void DeclareOperations(OperationTable& t) { t.Add("tweenComplete", &Finisher::Done); }
    void Done() { ++done; }
    // A count and not a flag, so that a message delivered twice shows up.
    int done = 0;
};

class TweenTest : public EngineTest {
protected:
    // Opens a live scene before the test body runs, so objects made by Make wake at once and their
    // components can be used straight away.
    TweenTest() { LiveScene(); }

    GameObject& Make(std::string_view name = "Thing") { return *GameObject::Create(name); }
    float LocalX(const GameObject& o) const { return o.GetTransform().LocalPosition().x; }

    // The engine belongs to the base class and is therefore built before this reference is bound
    // to the service inside it.
    TweenSystem& tweens = engine.Get<TweenSystem>();
};

// At 60 frames a second the delay takes frames 1 to 15 and the move frames 16 to 45. The checks
// sit at the end of the delay, half-way, one frame before the end and on the end.
TEST_F(TweenTest, MoveBeginsAfterItsDelayFromWhereTheObjectIsThenAndCompletesOnce) {
    GameObject& box = Make();
    auto* finisher = box.AddComponent<Finisher>();
    int completions = 0;
    // The chained settings return a builder, which turns into the tween's id when assigned to an
    // int. Zero would mean that no tween was made.
    const int id = tweens.Move(box, {10, 0, 0}, 0.5f)
                       .Delay(0.25f)
                       .OnComplete([&] { ++completions; })
                       .OnCompleteMessage("tweenComplete");
    ASSERT_NE(id, 0);
    EXPECT_TRUE(tweens.IsTweening(box));

    engine.Frames(10);
    // This tells the two possible starting points apart: half-way from 4 to 10 is 7, but half-way
    // from the original 0 would be 5.
    box.GetTransform().SetPosition({4, 0, 0});  // moved by something else during the delay
    engine.Frames(5);                           // 0.25 s: the delay is over, nothing moved yet
    EXPECT_TRUE(Near(box.GetTransform().Position(), {4, 0, 0}));
    engine.Frames(15);
    EXPECT_TRUE(Near(box.GetTransform().Position(), {7, 0, 0}));
    // Frame 44, one short of the end, to catch a completion that fires early.
    engine.Frames(14);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(tweens.IsTweening(id));
    engine.Frame();  // 0.75 s after it was asked for
    EXPECT_EQ(box.GetTransform().Position(), (Vec3{10, 0, 0}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(finisher->done, 1);
    EXPECT_FALSE(tweens.IsTweening(box));
    // Another second of frames shows that neither the callback nor the message is repeated, and
    // the count below shows that the finished tween was removed.
    engine.Frames(60);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(finisher->done, 1);
    EXPECT_EQ(tweens.Count(), 0);
}

TEST_F(TweenTest, RealTimeTweensRunAtTimeScaleZeroWhileScaledOnesFreeze) {
    GameObject& paused = Make("Paused");
    GameObject& menu = Make("Menu");
    tweens.MoveLocalX(paused, 10, 0.5f);
    bool menuDone = false;
    tweens.MoveLocalX(menu, 10, 0.5f).IgnoreTimeScale().OnComplete([&] { menuDone = true; });
    // Set after both tweens were started but before the first frame, so no scaled time has passed
    // for the paused one.
    engine.time.SetTimeScale(0.0f);

    engine.Frames(30);
    EXPECT_EQ(LocalX(menu), 10.0f);
    EXPECT_TRUE(menuDone);
    EXPECT_EQ(LocalX(paused), 0.0f);
    EXPECT_TRUE(tweens.IsTweening(paused));

    engine.time.SetTimeScale(1.0f);
    // 15 frames are 0.25 s, half of the run. Reading 5 and not 10 proves that the time spent
    // frozen is not made up afterwards.
    engine.Frames(15);
    EXPECT_NEAR(LocalX(paused), 5.0f, 1e-4f);
}

TEST_F(TweenTest, LoopsRunTheirLegsAtTheRightTimes) {
    struct Case {
        const char* name;
        LoopMode mode;
        // How many times the 0.5 s run is played, counting the way back of a ping-pong as a leg of
        // its own. Zero means without end in the looping modes.
        int legs;
        // Local x after 15, 30, 45, 60, 75 and 90 frames of a 0.5 s run from 0 to 10.
        std::vector<float> xs;
        bool completes;  // within those 90 frames
    };
    // Each sample is half a leg after the one before. At frame 30 a ping-pong stands at 10 and
    // turns, while a restarting loop has already jumped back and reads 0. Its final leg has
    // nothing to restart, so "restart twice" stays at 10 from frame 60 on.
    const Case cases[] = {
        {"ping-pong for ever", LoopMode::PingPong, 0, {5, 10, 5, 0, 5, 10}, false},
        {"ping-pong there and back", LoopMode::PingPong, 2, {5, 10, 5, 0, 0, 0}, true},
        {"restart for ever", LoopMode::Loop, 0, {5, 0, 5, 0, 5, 0}, false},
        {"restart twice", LoopMode::Loop, 2, {5, 0, 5, 10, 10, 10}, true},
        {"no loop", LoopMode::None, 0, {5, 10, 10, 10, 10, 10}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so that its run starts from x = 0 and not from where the
        // last case stopped.
        GameObject& bar = Make(c.name);
        int completions = 0;
        const int id = tweens.MoveLocalX(bar, 10, 0.5f).Loop(c.mode, c.legs).OnComplete([&] {
            ++completions;
        });
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            engine.Frames(15);
            EXPECT_NEAR(LocalX(bar), c.xs[i], 1e-3f) << "after " << 15 * (i + 1) << " frames";
        }
        EXPECT_EQ(completions, c.completes ? 1 : 0);
        EXPECT_EQ(tweens.IsTweening(id), !c.completes);
        // The endless cases are still running here, and their callback refers to this pass's
        // completions, which is about to go out of scope. For a tween that has finished the call
        // does nothing.
        tweens.Cancel(id);
    }
}

// Cancelling by id answers whether that tween was running, while cancelling by object answers how
// many were stopped. A second cancel of the same id and a cancel of id 0 are harmless and return
// false.
TEST_F(TweenTest, CancelStopsWhereItIsWithoutCompleting) {
    GameObject& a = Make("A");
    GameObject& b = Make("B");
    int completions = 0;
    // One counter for all three tweens, so the final total of 1 also proves that the two cancelled
    // ones stayed silent.
    const auto count = [&] { ++completions; };
    const int first = tweens.MoveLocalX(a, 10, 1.0f).OnComplete(count);
    tweens.Scale(a, {2, 2, 2}, 1.0f).OnComplete(count);
    tweens.MoveLocalX(b, 10, 1.0f).OnComplete(count);

    engine.Frames(30);
    EXPECT_TRUE(tweens.Cancel(first));
    EXPECT_FALSE(tweens.Cancel(first));
    EXPECT_FALSE(tweens.IsTweening(first));
    EXPECT_TRUE(tweens.IsTweening(a));  // its scale tween still runs
    EXPECT_EQ(tweens.Cancel(a), 1);
    EXPECT_FALSE(tweens.IsTweening(a));
    EXPECT_FALSE(tweens.Cancel(0));

    engine.Frames(60);
    // A was stopped after 30 of its 60 frames, so it keeps 5 however long the engine runs on.
    EXPECT_NEAR(LocalX(a), 5.0f, 1e-3f);
    EXPECT_EQ(LocalX(b), 10.0f);
    EXPECT_EQ(completions, 1);  // only B's
}

// Covers both ties a tween can have: Move follows a game object, while Value follows the script
// that asked for it.
TEST_F(TweenTest, ATweenWhoseTargetOrOwnerDiesEndsSilently) {
    GameObject& doomed = Make("Doomed");
    GameObject& keeper = Make("Keeper");
    auto* owner = keeper.AddComponent<Finisher>();
    int calls = 0;
    tweens.Move(doomed, {5, 5, 5}, 1.0f).OnComplete([&] { ++calls; });
    // A callback of a destroyed script must never run: under the sanitizers this would be a
    // use after free.
    tweens.Value(*owner, 0, 1, 1.0f, [owner, &calls](float) { calls += owner->done >= 0 ? 1 : 0; });
    engine.Frames(10);
    Destroy(&doomed);
    // Destroys the script alone. Its object Keeper lives on, so the tween has to end with its
    // owner and not with the owner's object.
    Destroy(owner);
    engine.Frame();  // both go at the end of this frame
    // The value callback has already run during the earlier frames, so the test compares with this
    // count instead of zero. It is taken after the frame in which both are removed.
    const int callsBefore = calls;
    engine.Frames(90);
    EXPECT_EQ(calls, callsBefore);
    EXPECT_EQ(tweens.Count(), 0);
    EXPECT_EQ(engine.log.ErrorCount(), 0u);
}

TEST_F(TweenTest, ValueTweenHandsEveryFrameItsValueAndEndsOnTheTarget) {
    GameObject& panel = Make();
    auto* script = panel.AddComponent<Finisher>();
    std::vector<float> seen;
    // Real time is what lets this finish: with the scale at 0.001, 70 frames of scaled time would
    // amount to little more than a thousandth of a second.
    tweens.Value(*script, 0, 300, 1.0f, [&](float v) { seen.push_back(v); }).IgnoreTimeScale();
    engine.time.SetTimeScale(0.001f);
    engine.Frames(70);
    // One call per frame for 1 s, the last carrying the end value, and none in the ten spare
    // frames. ASSERT, because the next lines index into the list.
    ASSERT_EQ(seen.size(), 60u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // Index 29 is the 30th frame, half-way: 300 * 30 / 60 = 150.
    EXPECT_NEAR(seen[29], 150.0f, 1e-3f);
    EXPECT_EQ(seen.back(), 300.0f);

    // An update that cancels its own tween is its last, and the tween never completes.
    int updates = 0;
    bool completed = false;
    int self = 0;
    const auto cancelsItself = [&](float) {
        tweens.Cancel(self);
        ++updates;  // still inside the cancelled tween's own callback
    };
    // The callback reads self by reference, because the id is not known until Value returns. That
    // works since the first update comes with a later frame, when self has been filled in.
    self = tweens.Value(*script, 0, 1, 1.0f, cancelsItself).OnComplete([&] { completed = true; });
    engine.Frames(70);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, ColourAlphaAndFillWorkOnTextsAndImages) {
    GameObject& label = Make("Label");
    auto* text = label.AddComponent<Text>();
    GameObject& ring = Make("Ring");
    auto* image = ring.AddComponent<Image>();
    // Starts the bar empty, so that reaching 1 is the tween's doing.
    image->SetFillAmount(0.0f);

    tweens.Color(label, Color::Green(), 1.0f);
    tweens.Alpha(ring, 0.0f, 1.0f);
    // At half-way this curve stands at about 1.088, as in the table above, so an unclamped fill
    // would read above 1 in the check after 30 frames.
    tweens.Fill(ring, 1.0f, 1.0f).Ease(Ease::EaseOutBack);  // overshoots, but a fill cannot
    engine.Frames(30);
    // From white to green only red and blue have to change: red is half-way down at 0.5, while
    // green stays at 1 throughout.
    EXPECT_NEAR(text->color.r, 0.5f, 1e-3f);
    EXPECT_NEAR(text->color.g, 1.0f, 1e-3f);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(image->color.r, 1.0f, 1e-6f);  // alpha alone
    EXPECT_EQ(image->FillAmount(), 1.0f);      // past the end of the bar, held at its end
    engine.Frames(30);
    EXPECT_EQ(text->color, Color::Green());
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_EQ(image->FillAmount(), 1.0f);

    // Nothing to colour: refused with a reason, no tween made.
    GameObject& bare = Make("Bare");
    EXPECT_EQ(tweens.Alpha(bare, 0.0f, 1.0f).Id(), 0);
    // A text is enough for a colour tween but not for a fill, which needs an image, so the label
    // is refused here although it was accepted above.
    EXPECT_EQ(tweens.Fill(label, 1.0f, 1.0f).Id(), 0);
    EXPECT_TRUE(Logged("finds no text or image"));
    EXPECT_TRUE(Logged("finds no image"));
}

TEST_F(TweenTest, RotationTakesTheShortWayUnlessRelative) {
    GameObject& dial = Make("Dial");
    dial.GetTransform().SetLocalEulerAngles({0, 0, 350});
    // From 350 to 10 degrees the short way is 20 degrees through zero, so half-way is no rotation
    // at all. Blending the plain numbers would give 180 instead.
    tweens.Rotate(dial, {0, 0, 10}, 1.0f);
    engine.Frames(30);
    EXPECT_LT(Quat::Angle(dial.GetTransform().LocalRotation(), Quat::Identity()), 0.01f);
    engine.Frames(30);
    EXPECT_LT(Quat::Angle(dial.GetTransform().LocalRotation(), Quat::Euler(0, 0, 10)), 0.01f);

    GameObject& wheel = Make("Wheel");
    // As a target, 360 degrees is the same orientation as the start and nothing would turn. Taken
    // as an amount to add, it gives a full turn that has reached 180 degrees half-way.
    tweens.Rotate(wheel, {0, 360, 0}, 1.0f).Relative();
    engine.Frames(30);
    EXPECT_LT(Quat::Angle(wheel.GetTransform().LocalRotation(), Quat::Euler(0, 180, 0)), 0.01f);
}

TEST_F(TweenTest, PunchScaleWobblesAndSettlesExactlyOnTheStartingScale) {
    GameObject& button = Make();
    // Uneven on purpose, so that a punch resetting the scale to one, or mixing up the axes, would
    // be noticed.
    const Vec3 start{0.8f, 0.9f, 1.0f};
    button.GetTransform().SetLocalScale(start);
    int completions = 0;
    tweens.PunchScale(button, {1.2f, 1.2f, 0}, 1.0f).IgnoreTimeScale().OnComplete([&] {
        ++completions;
    });
    engine.time.SetTimeScale(0.0f);
    // Both begin beyond what the scale is expected to reach, so the first sample replaces them.
    float peak = 0.0f, low = 10.0f;
    for (int i = 0; i < 59; ++i) {
        engine.Frame();
        const Vec3 s = button.GetTransform().LocalScale();
        // The punch amount on z is zero, so this axis must not move even by a rounding error.
        EXPECT_EQ(s.z, 1.0f);
        peak = std::max(peak, s.x);
        low = std::min(low, s.x);
    }
    // The full swing adds 1.2 to 0.8 and reaches about 2.0; the limit of 1.9 leaves room for
    // frames that do not fall exactly on the peak.
    EXPECT_GT(peak, start.x + 1.1f);
    EXPECT_LT(low, start.x);  // it swings back past the start
    EXPECT_EQ(completions, 0);
    engine.Frame();
    // Exact equality, because a small remainder would add up over repeated punches of the same
    // button.
    EXPECT_EQ(button.GetTransform().LocalScale(), start);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ACompletionMayStartTheNextStepOnTheSameObject) {
    // The pulse pattern: each step's completion starts the other.
    GameObject& bubble = Make();
    std::vector<long long> stepsAt;
    // Held in a std::function because the body refers to step itself. The pending completion keeps
    // a reference to it and to the other locals, which is why the test cancels the tween before it
    // returns.
    std::function<void(float)> step = [&](float factor) {
        EXPECT_FALSE(tweens.IsTweening(bubble));  // the finished step is already gone
        stepsAt.push_back(engine.time.frameCount);
        const Vec3 to = bubble.GetTransform().LocalScale() * factor;
        // factor is copied because this call's parameter is gone by the time the completion runs.
        // Passing its inverse makes the steps alternate between halving and doubling.
        tweens.Scale(bubble, to, 0.25f).OnComplete([&, factor] { step(1.0f / factor); });
    };
    step(0.5f);
    engine.Frames(60);
    // The first step is called directly at frame 0, and each 0.25 s tween brings the next 15
    // frames later. By frame 60 four tweens are done (1, 0.5, 1, 0.5, 1) and the fifth has only
    // been started, so the scale is back at one.
    EXPECT_EQ(stepsAt, (std::vector<long long>{0, 15, 30, 45, 60}));
    EXPECT_TRUE(Near(bubble.GetTransform().LocalScale(), Vec3::One()));
    tweens.Cancel(bubble);
}

// ---------------------------------------------------------------- scene-configured tweens

/// Adds a configured animation the way a scene does: set up before the object wakes.
TweenAnimation& AddAnimation(GameObject& object, const std::function<void(TweenAnimation&)>& set) {
    // While the object is inactive, adding the component does not start it. Without this, an
    // animation that plays on enable would begin with its default settings before set had filled
    // them in.
    object.SetActive(false);
    auto* animation = object.AddComponent<TweenAnimation>();
    set(*animation);
    object.SetActive(true);
    return *animation;
}

TEST_F(TweenTest, RestartByIdPlaysFromTheConfiguredStartEveryTime) {
    GameObject& counter = Make("EnemyCounter");
    auto* text = counter.AddComponent<Text>();
    text->color = Color::White();
    AddAnimation(counter, [](TweenAnimation& a) {
        a.id = "scale";
        a.kind = TweenKind::Scale;
        a.to = {1.5f, 1.5f, 1.0f};
        a.duration = 0.5f;
        // Keeps the animation still when AddAnimation switches the object back on, so that
        // RestartById is what starts it.
        a.playOnEnable = false;
    });
    AddAnimation(counter, [](TweenAnimation& a) {
        a.id = "togreen";
        a.kind = TweenKind::Color;
        a.toColor = Color::Green();
        a.duration = 0.5f;
        a.ignoreTimeScale = true;
        a.playOnEnable = false;
    });
    EXPECT_FALSE(tweens.IsTweening(counter));

    EXPECT_EQ(TweenAnimation::RestartById(counter, "scale"), 1);
    engine.Frames(15);
    EXPECT_TRUE(Near(counter.GetTransform().LocalScale(), {1.25f, 1.25f, 1.0f}));
    // Restarted half-way: back to the start at once, then the whole way again.
    EXPECT_EQ(TweenAnimation::RestartById(counter, "scale"), 1);
    // Checked before another frame runs: the restart itself puts the scale back, so no frame is
    // drawn at the old size.
    EXPECT_EQ(counter.GetTransform().LocalScale(), Vec3::One());
    engine.Frames(15);
    EXPECT_TRUE(Near(counter.GetTransform().LocalScale(), {1.25f, 1.25f, 1.0f}));
    engine.Frames(15);
    EXPECT_TRUE(Near(counter.GetTransform().LocalScale(), {1.5f, 1.5f, 1.0f}));
    EXPECT_EQ(text->color, Color::White());  // the other id was left alone

    EXPECT_EQ(TweenAnimation::RestartById(counter, "togreen"), 1);
    EXPECT_EQ(TweenAnimation::RestartById(counter, "scale"), 1);
    // The last run ended at 1.5, yet the restart begins at 1 again. It goes by the start of the
    // animation and not by the current scale, which would leave nothing to animate.
    EXPECT_EQ(counter.GetTransform().LocalScale(), Vec3::One());
    engine.Frames(15);
    EXPECT_EQ(TweenAnimation::CancelById(counter, "togreen"), 1);
    // 45 frames since the restart, enough for the scale to finish, while the colour keeps the
    // half-way value it had when cancelled after 15.
    engine.Frames(30);
    EXPECT_NEAR(text->color.r, 0.5f, 1e-3f);  // stopped where it was
    EXPECT_TRUE(Near(counter.GetTransform().LocalScale(), {1.5f, 1.5f, 1.0f}));

    EXPECT_EQ(TweenAnimation::RestartById(counter, "nosuchid"), 0);
    EXPECT_EQ(TweenAnimation::CancelById(counter, "scale"), 0);  // it had finished
}

TEST_F(TweenTest, RestartByIdRestartsEveryAnimationOfThatIdAndRefusesWhatCannotRun) {
    GameObject& marker = Make("Marker");
    // Two animations share one id but move different axes, so a single position shows whether both
    // of them ran.
    for (float x : {2.0f, 3.0f}) {
        AddAnimation(marker, [x](TweenAnimation& a) {
            a.id = "rotate";
            a.kind = x == 2.0f ? TweenKind::MoveLocalX : TweenKind::MoveLocalY;
            a.toValue = x;
            a.duration = 0.5f;
            a.playOnEnable = false;
        });
    }
    AddAnimation(marker, [](TweenAnimation& a) {
        a.id = "rotate";
        a.kind = TweenKind::Alpha;  // no text or image here
        a.playOnEnable = false;
    });
    // Three animations carry this id. The count covers those that really started, and the refused
    // one does not stop the others.
    EXPECT_EQ(TweenAnimation::RestartById(marker, "rotate"), 2);
    EXPECT_TRUE(Logged("finds no text or image"));
    engine.Frames(30);
    EXPECT_TRUE(Near(marker.GetTransform().LocalPosition(), {2, 3, 0}));
}

TEST_F(TweenTest, AnimationPlaysWhenEnabledAndStopsWhereItIsWhenDisabled) {
    GameObject& level = Make("LevelButton");
    TweenAnimation& pulse = AddAnimation(level, [](TweenAnimation& a) {
        a.id = "punch";
        a.kind = TweenKind::Scale;
        a.to = {1.2f, 1.2f, 0.0f};
        // The values in to are added to the starting scale: 1 + 1.2 = 2.2 at the far end and 1.6
        // half-way, while the zero leaves z at 1.
        a.relative = true;
        a.duration = 0.5f;
        a.loop = LoopMode::PingPong;
    });
    // playOnEnable was not touched, so playing on enable is the default, and AddAnimation's final
    // SetActive has already started it.
    EXPECT_TRUE(pulse.IsPlaying());
    engine.Frames(15);
    EXPECT_TRUE(Near(level.GetTransform().LocalScale(), {1.6f, 1.6f, 1.0f}));
    pulse.SetEnabled(false);
    EXPECT_FALSE(pulse.IsPlaying());
    engine.Frames(15);
    EXPECT_TRUE(Near(level.GetTransform().LocalScale(), {1.6f, 1.6f, 1.0f}));
    pulse.SetEnabled(true);  // from the start again, not from where it stopped
    EXPECT_EQ(level.GetTransform().LocalScale(), Vec3::One());
    // Frame 30 is the turning point of the ping-pong, where the scale stands at its full 2.2.
    engine.Frames(30);
    EXPECT_TRUE(Near(level.GetTransform().LocalScale(), {2.2f, 2.2f, 1.0f}));

    // A copy of a playing object plays its own tween, not its template's.
    GameObject* copy = Instantiate(level);
    TweenAnimation* copied = copy->GetComponent<TweenAnimation>();
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->IsPlaying());
    // Stopping the template must not reach the copy, which would happen if the copy had taken over
    // the template's tween id.
    pulse.Cancel();
    EXPECT_TRUE(copied->IsPlaying());
}

}  // namespace
}  // namespace platform::test
