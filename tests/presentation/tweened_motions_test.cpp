// The tweened interface motions: sliding panels, jolts, endless swings along one axis, bars that
// fill, labels that face the camera, the intro clip played back and forth, and button pulses.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/animation/animation.h"
#include "platform/view/camera.h"
#include "platform/test_fixture.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"
#include "presentation/bubble_effect.h"
#include "presentation/bubble_effect_big.h"
#include "presentation/bubble_fast.h"
#include "presentation/camera_facing_billboard.h"
#include "presentation/fr_mz_manager.h"
#include "presentation/horizontal_movement.h"
#include "presentation/horizontal_rotation.h"
#include "presentation/main_menu_animation.h"
#include "presentation/on_enable_disable.h"
#include "presentation/punchtween.h"
#include "presentation/tweening_for_fill_amount.h"
#include "presentation/tweens.h"
#include "presentation/vertical_movement.h"
#include "presentation/vertical_rotation.h"

namespace platform::test {
namespace {

// Each test here builds its own objects in a live scene, wakes the component under test, steps the
// engine a counted number of frames and compares transforms with values worked out by hand. Sixty
// frames make one second, so the frame counts are durations, and many checks sit one frame before
// and one frame after an expected end. A test that sets the time scale to zero shows that the
// motion runs on real time.
class TweenedMotionsTest : public EngineTest {
protected:
    TweenedMotionsTest() { LiveScene(); }

    static GameObject& Make(std::string_view name, GameObject* parent = nullptr) {
        return *GameObject::Create(name, parent);
    }

    /// Adds T configured by `set` before it wakes, as a scene builder would have it.
    template <typename T>
    static T& Add(GameObject& object, const std::function<void(T&)>& set = {}) {
        // The object is switched off while T is added, so T wakes only after `set` has filled its
        // fields. Its earlier state is then restored rather than forced on: an object that came in
        // hidden stays hidden, and T waits until the caller shows it.
        const bool active = object.ActiveSelf();
        object.SetActive(false);
        T& component = *object.AddComponent<T>();
        if (set) set(component);
        object.SetActive(active);
        return component;
    }

    /// A panel resting at `rest` (hidden while it is set up), with one hidden child to reveal.
    tweens& Panel(Vec3 rest, const std::function<void(tweens&)>& set) {
        GameObject& panel = Make("Panel");
        panel.GetTransform().SetLocalPosition(rest);
        // `child` is overwritten by each call, so a loop that builds several panels checks the
        // child of the newest one. It starts hidden, which means that finding it active later
        // proves the reveal ran.
        child = &Make("Reward", &panel);
        child->SetActive(false);
        // The second entry of the list is an empty handle, so each reveal in these tests also has
        // to get past an unset entry. The slide starts when Add shows the panel again, after `set`
        // has run.
        return Add<tweens>(panel, [&](tweens& t) {
            t.ChildObjs = {Handle<GameObject>(child), Handle<GameObject>()};
            set(t);
        });
    }

    GameObject* child = nullptr;
};

// ---------------------------------------------------------------- tweens

TEST_F(TweenedMotionsTest, PanelFromBelowStartsAFullOffsetAwayAndArrivesOnRealTime) {
    engine.time.SetTimeScale(0.0f);  // shown over a paused game
    // The start is rest plus the offset: 20 - 1000 gives y = -980, while x keeps its 10.
    const Vec3 rest{10.0f, 20.0f, 0.0f};
    tweens& panel = Panel(rest, [](tweens& t) {
        t.buttonTween = Tweenbuttons::bringToDown;
        t.delaytime = 0.5f;
        t.onchild_obj = true;
    });
    Transform& transform = panel.GetTransform();
    EXPECT_TRUE(Near(panel.startPos, rest));
    EXPECT_TRUE(Near(transform.LocalPosition(), {10.0f, -980.0f, 0.0f}));

    // The delay of 0.5 s is 30 frames, so after 29 the panel must not have moved. Together with
    // the slide's one second the end falls on frame 90, and the two steps below stop at frame 89.
    engine.Frames(29);  // still waiting out the delay
    EXPECT_TRUE(Near(transform.LocalPosition(), {10.0f, -980.0f, 0.0f}));
    engine.Frames(60);  // one frame short of delaytime + complete_animtime
    // The wide tolerance makes this stricter: one frame before the end the panel must still be
    // more than 0.01 away from rest, so an early arrival fails.
    EXPECT_FALSE(Near(transform.LocalPosition(), rest, 0.01f));
    EXPECT_FALSE(child->ActiveSelf());
    engine.Frame();
    EXPECT_TRUE(Near(transform.LocalPosition(), rest));
    EXPECT_TRUE(child->ActiveSelf());
}

TEST_F(TweenedMotionsTest, EachSlideDirectionStartsAlongThePanelsOwnAxes) {
    struct Case {
        // `startOffset` is measured in the parent's space from the rest position. `slides` tells
        // whether the value counts as a slide at all: if so the child is revealed at the end, if
        // not a message is logged and the child stays hidden.
        const char* name;
        Tweenbuttons from;
        Vec3 euler;
        Vec3 startOffset;
        bool slides;
    };
    const Case cases[] = {
        {"left", Tweenbuttons::slideToLeftSide, {}, {-1000.0f, 0.0f, 0.0f}, true},
        {"right", Tweenbuttons::slideToRightSide, {}, {1000.0f, 0.0f, 0.0f}, true},
        {"top", Tweenbuttons::bringToTop, {}, {0.0f, 1000.0f, 0.0f}, true},
        {"down", Tweenbuttons::bringToDown, {}, {0.0f, -1000.0f, 0.0f}, true},
        {"scroller waits in place", Tweenbuttons::inGameEndScroller, {}, {}, true},
        // Turned a quarter about up, the panel's right is the parent's back.
        {"right of a turned panel",
         Tweenbuttons::slideToRightSide,
         {0.0f, 90.0f, 0.0f},
         {0.0f, 0.0f, -1000.0f},
         true},
        {"value no scene should hold", static_cast<Tweenbuttons>(7), {}, {}, false},
    };
    // No coordinate of the rest position is zero, so a slide that overwrote an axis instead of
    // adding to it would show up.
    const Vec3 rest{1.0f, 2.0f, 3.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Logged searches what has gathered in the log, so it is emptied for each case to keep one
        // case's message from answering for another.
        engine.log.Clear();
        tweens& panel = Panel(rest, [&](tweens& t) {
            // The turn has to be set before the panel wakes, because the start is worked out from
            // the panel's axes at that moment. With 90 degrees about y, right (1, 0, 0) becomes
            // (0, 0, -1), so z starts at 3 - 1000 = -997.
            t.GetTransform().SetLocalEulerAngles(c.euler);
            t.buttonTween = c.from;
            t.onchild_obj = true;
        });
        // Turning an offset 1000 units long leaves a rounding error too large for the default
        // tolerance.
        EXPECT_TRUE(Near(panel.GetTransform().LocalPosition(), rest + c.startOffset, 1e-2f));
        engine.Frames(60);
        EXPECT_TRUE(Near(panel.GetTransform().LocalPosition(), rest));
        // The scroller never leaves its place, yet it still runs out its time and reveals the
        // child. The unknown value also stays at rest but reveals nothing, so position alone could
        // not tell the two apart.
        EXPECT_EQ(child->ActiveSelf(), c.slides);
        EXPECT_EQ(Logged("none of the five"), !c.slides);
    }
}

TEST_F(TweenedMotionsTest, HidingAPanelMidSlideRestsItAndShowingItAgainSlidesFromTheFullOffset) {
    const Vec3 rest{0.0f, 50.0f, 0.0f};
    tweens& panel = Panel(rest, [](tweens& t) {
        t.buttonTween = Tweenbuttons::bringToDown;
        t.onchild_obj = true;
    });
    GameObject& object = panel.GetGameObject();
    Transform& transform = panel.GetTransform();
    // Half of the one-second slide, so the panel is well away from rest when it is hidden.
    engine.Frames(30);
    object.SetActive(false);
    EXPECT_TRUE(Near(transform.LocalPosition(), rest));
    engine.Frames(60);  // the cut-short slide must not go on moving it
    EXPECT_TRUE(Near(transform.LocalPosition(), rest));
    // A slide that was cut short does not count as finished, so hiding must not set off the
    // reveal.
    EXPECT_FALSE(child->ActiveSelf());

    object.SetActive(true);
    // 50 - 1000 = -950: the second slide is measured from the resting place. Had hiding left the
    // panel where it was, or had showing it taken a mid-slide position as rest, the panel would
    // drift with each interruption.
    EXPECT_TRUE(Near(transform.LocalPosition(), {0.0f, -950.0f, 0.0f}));
    engine.Frames(60);
    EXPECT_TRUE(Near(transform.LocalPosition(), rest));
    EXPECT_TRUE(child->ActiveSelf());
}

TEST_F(TweenedMotionsTest, TheEndOfTheSlideRevealsChildrenAndHidesThePanelAsConfigured) {
    struct Case {
        bool onchild_obj;
        bool canDisableOnComplete;
        bool childShown;
        bool panelShown;
    };
    const Case cases[] = {
        {true, false, true, true},
        {false, true, false, false},
        // Revealed, then hidden again at once by the panel's own switching off.
        {true, true, false, false},
        {false, false, false, true},
    };
    const Vec3 rest{4.0f, 0.0f, 0.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "onchild_obj " << c.onchild_obj
                                        << ", canDisableOnComplete " << c.canDisableOnComplete);
        tweens& panel = Panel(rest, [&](tweens& t) {
            t.buttonTween = Tweenbuttons::slideToLeftSide;
            t.onchild_obj = c.onchild_obj;
            t.canDisableOnComplete = c.canDisableOnComplete;
        });
        engine.Frames(60);
        // ActiveSelf is the child's own switch and does not follow the parent's. A false in the
        // case with both flags set therefore means that the panel switched its child off when it
        // was disabled, not merely that the child sits under a hidden parent.
        EXPECT_EQ(child->ActiveSelf(), c.childShown);
        EXPECT_EQ(panel.GetGameObject().ActiveSelf(), c.panelShown);
        EXPECT_TRUE(Near(panel.GetTransform().LocalPosition(), rest));
    }
}

// ---------------------------------------------------------------- punchtween

TEST_F(TweenedMotionsTest, AJoltSettlesOnItsStartScaleAndTellsTheSlidingPanelOnItsObject) {
    engine.time.SetTimeScale(0.0f);
    tweens& panel = Panel({}, [](tweens& t) {
        t.delaytime = 100.0f;  // its own slide ends long after the jolt
        t.onchild_obj = true;
    });
    GameObject& object = panel.GetGameObject();
    // The scale is set before punchtween is added, because the jolt takes the scale it finds on
    // waking as the one to settle on. A value other than one shows that it returns to that scale
    // and not to a fixed one.
    object.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    Add<punchtween>(object);

    engine.Frames(15);
    const Vec3 mid = object.GetTransform().LocalScale();
    EXPECT_FALSE(Near(mid, {2.0f, 2.0f, 2.0f}, 0.01f));
    EXPECT_FLOAT_EQ(mid.z, 2.0f);  // the jolt is on x and y only
    EXPECT_FALSE(child->ActiveSelf());
    // 15 + 45 = 60 frames, the full second of the jolt. The panel's own slide is still waiting out
    // its delay of 100 s, so the reveal checked below can only come from the jolt's end.
    engine.Frames(45);
    EXPECT_TRUE(Near(object.GetTransform().LocalScale(), {2.0f, 2.0f, 2.0f}));
    EXPECT_TRUE(child->ActiveSelf());

    // An object with no tweens component beside the jolt: it must settle in the same way and log
    // no error for want of a panel to tell.
    GameObject& lone = Make("Lone");
    Add<punchtween>(lone);
    engine.Frames(60);
    EXPECT_TRUE(Near(lone.GetTransform().LocalScale(), Vec3::One()));
    EXPECT_EQ(engine.log.ErrorCount(), 0u);  // nobody to hear the end is fine
}

TEST_F(TweenedMotionsTest, AJoltCutShortByHidingLeavesNoSwellingBehind) {
    GameObject& button = Make("Button");
    Add<punchtween>(button);
    engine.Frames(5);  // the first swing out
    // Makes sure that the button is hidden while clearly swollen; otherwise the checks below would
    // pass without testing anything.
    ASSERT_GT(button.GetTransform().LocalScale().x, 1.5f);
    button.SetActive(false);
    EXPECT_TRUE(Near(button.GetTransform().LocalScale(), Vec3::One()));
    engine.Frames(10);
    // The jolt starts afresh from the scale it now finds. If hiding had left the swelling in
    // place, this run would settle on the swollen size and the button would grow with each
    // interruption.
    button.SetActive(true);
    engine.Frames(60);
    EXPECT_TRUE(Near(button.GetTransform().LocalScale(), Vec3::One()));
}

// ---------------------------------------------------------------- axis tweens

using AddAxisTween = AxisTween& (*)(GameObject&);

template <typename T>
AxisTween& AddAxis(GameObject& object) {
    // The object is left switched off, so the caller can fill in axis, value and times before the
    // tween wakes. Returning the base type gives each instance of this template the same
    // signature, which lets the tables below hold them as plain function pointers.
    object.SetActive(false);
    AxisTween& tween = *object.AddComponent<T>();
    return tween;
}

TEST_F(TweenedMotionsTest, AxisTweensSwingOutToTheirValueAndBackForEverOnScaledTime) {
    // `value` is the coordinate to reach, not a distance to travel: HorizontalMovement goes from x
    // = 1 to x = 7, not to 8. `outPosition` and `outEuler` describe the whole pose at the far end,
    // including the axes that must stay put.
    struct Case {
        const char* name;
        AddAxisTween add;
        const char* axis;
        float value;
        Vec3 outPosition;
        Vec3 outEuler;
    };
    const Vec3 start{1.0f, 2.0f, 3.0f};
    const Case cases[] = {
        {"HorizontalMovement", AddAxis<HorizontalMovement>, "x", 7.0f, {7.0f, 2.0f, 3.0f}, {}},
        {"VerticalMovement", AddAxis<VerticalMovement>, "z", -4.0f, {1.0f, 2.0f, -4.0f}, {}},
        {"HorizontalRotation", AddAxis<HorizontalRotation>, "y", 90.0f, start, {0.0f, 90.0f, 0.0f}},
        // It moves up and down; it never turns.
        {"VerticalRotation", AddAxis<VerticalRotation>, "y", 30.0f, {1.0f, 30.0f, 3.0f}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& object = Make(c.name);
        object.GetTransform().SetLocalPosition(start);
        AxisTween& tween = c.add(object);
        tween.axis = c.axis;
        tween.value = c.value;
        tween.time = 1.0f;
        tween.delay = 0.5f;
        tween.easeType = Ease::EaseInQuad;
        object.SetActive(true);
        const Transform& transform = object.GetTransform();
        // `along` is 0 at the start and 1 at the far end. Position and rotation are both checked
        // each time, so a mover that also turns, or a turner that also moves, fails.
        const auto expectAt = [&](float along) {
            EXPECT_TRUE(
                Near(transform.LocalPosition(), Vec3::LerpUnclamped(start, c.outPosition, along)));
            EXPECT_TRUE(Near(transform.LocalEulerAngles(), c.outEuler * along, 1e-3f));
        };

        engine.Frames(30);  // the delay, counted from the first frame
        expectAt(0.0f);
        // Frame 61 is one second after the first frame: 0.5 s of delay and half of the one-second
        // swing. easeInQuad gives 0.5 * 0.5 = 0.25, so HorizontalMovement stands at x = 1 + 6 *
        // 0.25 = 2.5.
        engine.Frames(31);
        expectAt(0.25f);  // half-way out on easeInQuad
        engine.Frames(30);
        expectAt(1.0f);
        // From here each leg takes 60 frames with no further delay: back to the start, then out
        // again, which shows that the swing repeats.
        engine.Frames(60);
        expectAt(0.0f);
        engine.Frames(60);
        expectAt(1.0f);

        // Unlike the panels and jolts, these swings follow scaled time, so a paused game holds
        // them where they are.
        engine.time.SetTimeScale(0.0f);
        engine.Frames(30);
        expectAt(1.0f);
        engine.time.SetTimeScale(1.0f);
        Destroy(&object);
    }
}

TEST_F(TweenedMotionsTest, AnAxisLetterThatIsNotXYOrZIsReportedAndNothingMoves) {
    for (AddAxisTween add : {AddAxis<HorizontalMovement>, AddAxis<VerticalMovement>,
                             AddAxis<HorizontalRotation>, AddAxis<VerticalRotation>}) {
        // The four components log the same text about the axis, so without this the first one's
        // message would satisfy the check for the others.
        engine.log.Clear();
        GameObject& object = Make("Arrow");
        AxisTween& tween = add(object);
        tween.axis = "w";
        tween.value = 50.0f;
        object.SetActive(true);
        engine.Frames(30);
        SCOPED_TRACE(std::string(tween.TypeName()));
        EXPECT_TRUE(Logged("axis \"w\" is not x, y or z"));
        EXPECT_TRUE(Near(object.GetTransform().LocalPosition(), Vec3::Zero()));
        EXPECT_TRUE(Near(object.GetTransform().LocalEulerAngles(), Vec3::Zero()));
        // Zero position and rotation could also come from a tween that goes nowhere; this shows
        // that none was started.
        EXPECT_FALSE(Tweens().IsTweening(object));
    }
}

// ---------------------------------------------------------------- TweeningForFillAmount

struct FillBar {
    // `carrier` is the separate object that the fill tween moves, while `image` sits on `bar`
    // itself and shows the amount. The struct only points at objects that belong to the scene.
    GameObject* bar;
    GameObject* carrier;
    Image* image;
    TweeningForFillAmount* fill;
};

FillBar MakeFillBar(float designed) {
    FillBar b;
    b.carrier = GameObject::Create("Carrier");
    // Placed away from the origin, so that its being put back to zero when the bar wakes can be
    // seen.
    b.carrier->GetTransform().SetPosition({3.0f, 3.0f, 3.0f});
    b.bar = GameObject::Create("Bar");
    b.bar->SetActive(false);
    b.image = b.bar->AddComponent<Image>();
    // The designed amount has to be on the image before the bar is shown, because the fill reads
    // it on waking, keeps it in `value` as its goal and then empties the image.
    b.image->SetFillAmount(designed);
    b.fill = b.bar->AddComponent<TweeningForFillAmount>();
    b.fill->tweenobj = b.carrier;
    b.bar->SetActive(true);
    return b;
}

TEST_F(TweenedMotionsTest, AFillBarEmptiesWhenShownAndFillsToItsDesignedAmount) {
    FillBar b = MakeFillBar(0.75f);
    EXPECT_TRUE(Near(b.carrier->GetTransform().Position(), Vec3::Zero()));
    EXPECT_FLOAT_EQ(b.fill->value, 0.75f);
    engine.Frame();
    EXPECT_FLOAT_EQ(b.image->FillAmount(), 0.0f);
    engine.Frames(17);  // the delay
    EXPECT_FLOAT_EQ(b.image->FillAmount(), 0.0f);
    // 1 + 17 + 29 = 47 frames, one short of the end. The full run is 48 frames: 0.3 s of delay and
    // 0.5 s of filling.
    engine.Frames(29);
    EXPECT_GT(b.image->FillAmount(), 0.0f);
    EXPECT_LT(b.image->FillAmount(), 0.75f);
    engine.Frame();  // 0.8 s
    EXPECT_FLOAT_EQ(b.image->FillAmount(), 0.75f);
}

TEST_F(TweenedMotionsTest, AFillBarHiddenHalfWayFillsOnlyToWhereItStoppedNextTime) {
    FillBar b = MakeFillBar(0.75f);
    engine.Frame();
    while (b.image->FillAmount() < 0.4f && GameTime().frameCount < 60) engine.Frame();
    // The loop above stops at the first frame that reaches 0.4, or at frame 60 if the fill never
    // gets there, in which case the next line fails the test instead of letting it hang. The upper
    // bound keeps this amount well apart from the designed 0.75.
    const float stopped = b.image->FillAmount();
    ASSERT_GE(stopped, 0.4f);
    ASSERT_LT(stopped, 0.5f);

    b.bar->SetActive(false);
    EXPECT_TRUE(Near(b.carrier->GetTransform().Position(), Vec3::Zero()));
    engine.Frames(60);  // the cut-short fill must not carry the carrier off again
    EXPECT_TRUE(Near(b.carrier->GetTransform().Position(), Vec3::Zero()));

    b.bar->SetActive(true);
    // The goal is read again from the image each time the bar is shown, so the amount left by the
    // interruption replaces 0.75 for this run.
    EXPECT_FLOAT_EQ(b.fill->value, stopped);
    engine.Frame();
    EXPECT_FLOAT_EQ(b.image->FillAmount(), 0.0f);
    engine.Frames(60);
    EXPECT_FLOAT_EQ(b.image->FillAmount(), stopped);
}

TEST_F(TweenedMotionsTest, AFillBarWithoutImageOrCarrierSaysSoOnceAndDoesNothing) {
    GameObject& noImage = Make("NoImage");
    GameObject& carrier = Make("Carrier");
    Add<TweeningForFillAmount>(noImage, [&](TweeningForFillAmount& f) { f.tweenobj = &carrier; });
    GameObject& noCarrier = Make("NoCarrier");
    // Hidden beforehand, so Add leaves it hidden and the fill wakes only when the object is shown
    // below, with its image in place and no carrier.
    noCarrier.SetActive(false);
    noCarrier.AddComponent<Image>()->SetFillAmount(0.6f);
    Add<TweeningForFillAmount>(noCarrier);
    noCarrier.SetActive(true);

    engine.Frames(60);
    // One error for two incomplete bars over 60 frames: the missing image is reported a single
    // time, and the missing carrier is passed over in silence, leaving the image at its 0.6.
    EXPECT_EQ(engine.log.ErrorCount(), 1u);
    EXPECT_TRUE(Logged("/NoImage has no image to fill"));
    EXPECT_FLOAT_EQ(noCarrier.GetComponent<Image>()->FillAmount(), 0.6f);
}

// ---------------------------------------------------------------- CameraFacingBillboard

TEST_F(TweenedMotionsTest, ABillboardFacesTheWayTheCameraLooksAndFloatsUpOnRealTime) {
    // The tagged camera is made before the label, since the billboard must already hold it in
    // `m_Camera` right after waking, as asserted below.
    GameObject& view = Make("Main Camera");
    view.SetTag("MainCamera");
    view.AddComponent<Camera>();
    view.GetTransform().SetEulerAngles({30.0f, 90.0f, 0.0f});
    GameObject& label = Make("Label");
    label.GetTransform().SetPosition({0.0f, 1.0f, 5.0f});
    CameraFacingBillboard& billboard =
        Add<CameraFacingBillboard>(label, [](CameraFacingBillboard& b) { b.Tweening = false; });
    ASSERT_TRUE(billboard.m_Camera);

    engine.Frame();
    const Transform& camera = view.GetTransform();
    // The label takes on the camera's own orientation and does not aim at the camera's position,
    // so forward and up both match wherever the label stands.
    EXPECT_TRUE(Near(label.GetTransform().Forward(), camera.Forward()));
    EXPECT_TRUE(Near(label.GetTransform().Up(), camera.Up()));
    EXPECT_TRUE(Near(label.GetTransform().Position(), {0.0f, 1.0f, 5.0f}));  // no float asked for

    view.GetTransform().SetEulerAngles({0.0f, -45.0f, 0.0f});
    engine.time.SetTimeScale(0.0f);
    engine.Frame();
    EXPECT_TRUE(Near(label.GetTransform().Forward(), camera.Forward()));
    // With Tweening off nothing floats by itself, so the rise is started by its operation name.
    // The time scale is zero by now, which shows that both the turning and the rise ignore a
    // pause.
    ASSERT_EQ(billboard.CallOperation("DoTweening"), CallStatus::Ok);
    engine.Frames(60);
    // Half-way through the two-second rise easeOutExpo gives 1 - 2^-5 = 0.96875, so of the 2 units
    // 1.9375 are done and y is 2.9375.
    EXPECT_NEAR(label.GetTransform().Position().y, 1.0f + 2.0f * 0.96875f, 1e-3f);  // easeOutExpo
    engine.Frames(60);
    EXPECT_TRUE(Near(label.GetTransform().Position(), {0.0f, 3.0f, 5.0f}));

    // Copied out first, because `camera` refers to a transform that goes away with the view.
    const Vec3 facing = camera.Forward();
    Destroy(&view);
    engine.Frames(2);  // a camera gone leaves the label as it is
    EXPECT_TRUE(Near(label.GetTransform().Forward(), facing));
}

TEST_F(TweenedMotionsTest, ABillboardFloatsUpByItselfAShortWhileAfterItAppears) {
    GameObject& label = Make("Label");  // no camera in the scene: it still floats
    Add<CameraFacingBillboard>(label);
    engine.Frames(18);  // 0.3 s after its first frame
    EXPECT_TRUE(Near(label.GetTransform().Position(), Vec3::Zero()));
    // One frame to pass the 0.3 s wait, then 120 for the two-second rise of 2 units.
    engine.Frames(1 + 120);
    EXPECT_TRUE(Near(label.GetTransform().Position(), {0.0f, 2.0f, 0.0f}));
}

// ---------------------------------------------------------------- Fr_Mz_Manager

/// Notes the ends of a badge's two tween animations.
class BadgeListener : public Script<BadgeListener> {
public:
    static constexpr std::string_view kTypeName = "BadgeListener";
    // Tween animations call their listener by name, so these strings must match the
    // `onCompleteMessage` values set in the test below.
    static void DeclareOperations(OperationTable& table) {
        table.Add("RotateDone", &BadgeListener::RotateDone);
        table.Add("ShakeDone", &BadgeListener::ShakeDone);
    }
    void RotateDone() { Note("rotate"); }
    void ShakeDone() { Note("shake"); }
};

TEST_F(TweenedMotionsTest, ShowingTheObjectReplaysRotateThenShakeFromTheirStart) {
    GameObject& badge = Make("Badge");
    badge.SetActive(false);
    badge.AddComponent<BadgeListener>();
    // Added shake first, so that playing them in the order they sit on the object would show.
    auto* shake = badge.AddComponent<TweenAnimation>();
    shake->id = "shake";
    shake->kind = TweenKind::Scale;
    shake->to = {1.5f, 1.5f, 1.0f};
    shake->onCompleteMessage = "ShakeDone";
    auto* rotate = badge.AddComponent<TweenAnimation>();
    rotate->id = "rotate";
    rotate->kind = TweenKind::Rotate;
    rotate->to = {0.0f, 0.0f, 40.0f};
    rotate->onCompleteMessage = "RotateDone";
    // With playOnEnable left on, the animations would start themselves and the order noted below
    // would say nothing about Fr_Mz_Manager.
    for (TweenAnimation* animation : {shake, rotate}) animation->playOnEnable = false;
    badge.AddComponent<Fr_Mz_Manager>();
    const Transform& transform = badge.GetTransform();

    badge.SetActive(true);
    // Both end in the same frame, in the order they were started.
    EXPECT_EQ(FramesNoting(engine, 60), (Events{"rotate", "shake"}));
    EXPECT_TRUE(Near(transform.LocalScale(), {1.5f, 1.5f, 1.0f}));
    EXPECT_TRUE(Near(transform.LocalEulerAngles(), {0.0f, 0.0f, 40.0f}, 1e-3f));

    badge.SetActive(false);
    badge.SetActive(true);
    // The first run ended at scale 1.5 and 40 degrees, so being back at the start right after
    // showing proves a restart rather than a continuation.
    EXPECT_TRUE(Near(transform.LocalScale(), Vec3::One()));
    EXPECT_TRUE(Near(transform.LocalEulerAngles(), Vec3::Zero(), 1e-3f));
    engine.Frames(30);
    // Half of one second at an even pace: 1 + 0.5 * 0.5 = 1.25 for the scale and 40 * 0.5 = 20
    // degrees for the turn.
    EXPECT_TRUE(Near(transform.LocalScale(), {1.25f, 1.25f, 1.0f}));
    EXPECT_TRUE(Near(transform.LocalEulerAngles(), {0.0f, 0.0f, 20.0f}, 1e-3f));
    // This must come before the plain object below, whose messages contain the same words.
    EXPECT_FALSE(Logged("finds no tween animation"));

    GameObject& plain = Make("Plain");
    plain.AddComponent<Fr_Mz_Manager>();
    EXPECT_TRUE(Logged("/Plain finds no tween animation \"rotate\""));
    EXPECT_TRUE(Logged("/Plain finds no tween animation \"shake\""));
}

// ---------------------------------------------------------------- OnEnableDisable

TEST_F(TweenedMotionsTest, OnEnableDisableShowsAndHidesWhatIsSetAndSkipsWhatIsNot) {
    GameObject& shown = Make("Shown");
    shown.SetActive(false);
    GameObject& doomed = Make("Doomed");
    GameObject& owner = Make("Owner");
    Add<OnEnableDisable>(owner, [&](OnEnableDisable& o) { o.TempObj2 = &shown; });
    EXPECT_TRUE(shown.ActiveSelf());
    owner.SetActive(false);
    EXPECT_FALSE(shown.ActiveSelf());

    // The owner is hidden at this point, so this second component wakes only when the owner is
    // shown again, and by then its one set reference has been destroyed.
    Add<OnEnableDisable>(owner, [&](OnEnableDisable& o) { o.TempObj = &doomed; });
    Destroy(&doomed);
    engine.Frame();
    owner.SetActive(true);  // one reference gone, the other unset: both skipped
    // The first component still does its work, so the references skipped by the second do not hold
    // up its neighbour.
    EXPECT_TRUE(shown.ActiveSelf());
    owner.SetActive(false);
    EXPECT_FALSE(shown.ActiveSelf());
}

// ---------------------------------------------------------------- MainMenuAnimation

TEST_F(TweenedMotionsTest, TheIntroClipPlaysForwardsThenBackwardsEveryThreeRealSeconds) {
    engine.time.SetTimeScale(0.5f);  // the clip slows down; the switches keep to real time
    GameObject& robot = Make("Robot");
    robot.SetActive(false);
    AnimationState& clip = robot.AddComponent<Animation>()->AddClip("RobotIntocar", 2.0f);
    MainMenuAnimation& menu = *robot.AddComponent<MainMenuAnimation>();
    robot.SetActive(true);

    engine.Frame();
    ASSERT_TRUE(menu.Anim);
    EXPECT_TRUE(clip.IsPlaying());
    EXPECT_FLOAT_EQ(clip.speed, 1.0f);
    // 180 frames at half speed bring the clip to 180 * 0.5 / 60 = 1.5 s, short of its length of 2
    // s. The switch on the next frame therefore comes from the real-time wait and not from the
    // clip reaching its end.
    engine.Frames(179);  // 3 s after the first frame, less one
    EXPECT_FLOAT_EQ(clip.speed, 1.0f);
    EXPECT_NEAR(clip.time, 1.5f, 1e-3f);
    engine.Frame();
    EXPECT_FLOAT_EQ(clip.speed, -1.0f);
    EXPECT_TRUE(clip.IsPlaying());
    // Playing backwards begins at the clip's end, not at the 1.5 s it had reached, and one
    // half-speed frame has already been taken off: 2 - 0.0083 = 1.9917.
    EXPECT_NEAR(clip.time, 2.0f - 0.5f / 60.0f, 1e-3f);  // from its end
    engine.Frames(179);
    EXPECT_FLOAT_EQ(clip.speed, -1.0f);
    engine.Frame();
    EXPECT_FLOAT_EQ(clip.speed, 1.0f);
    EXPECT_TRUE(clip.IsPlaying());
    EXPECT_EQ(engine.log.ErrorCount(), 0u);
}

TEST_F(TweenedMotionsTest, TheIntroRoutineReportsAMissingClipPlayerOrClipAndStops) {
    GameObject& bare = Make("Bare");
    bare.AddComponent<MainMenuAnimation>();
    GameObject& other = Make("Other");
    other.AddComponent<Animation>()->AddClip("Wave", 1.0f);
    other.AddComponent<MainMenuAnimation>();
    // More than six seconds, enough for two of the three-second switches, so a routine that went
    // on looping would have logged its error again.
    engine.Frames(400);
    EXPECT_TRUE(Logged("/Bare has no clip player"));
    EXPECT_TRUE(Logged("/Other has no clip \"RobotIntocar\""));
    EXPECT_EQ(engine.log.ErrorCount(), 2u);  // once each, not once a loop
}

// ---------------------------------------------------------------- pulses

/// Runs `frames` frames and returns the scale of the one that went furthest the way `factor`
/// scales: the far end of a pulse step, whichever frame it fell on.
Vec3 FurthestScale(Engine& engine, const Transform& transform, int frames, float factor) {
    // The scale before the first frame counts too, so a pulse that does not move returns its
    // starting scale. Comparing x is enough because these pulses scale the axes alike. The window
    // must reach past the end of the wanted step but stop before another step could go further the
    // same way.
    Vec3 furthest = transform.LocalScale();
    for (int i = 0; i < frames; ++i) {
        engine.Frame();
        const Vec3 scale = transform.LocalScale();
        if (factor < 1.0f ? scale.x < furthest.x : scale.x > furthest.x) furthest = scale;
    }
    return furthest;
}

TEST_F(TweenedMotionsTest, BubbleEffectPulsesBetweenNineTenthsAndBackOnRealTime) {
    engine.time.SetTimeScale(0.0f);
    GameObject& button = Make("Button");
    const Transform& transform = button.GetTransform();
    button.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    button.AddComponent<bubbleEffect>();
    // Steps of 0.6 s: 36 frames, give or take one.
    EXPECT_TRUE(Near(FurthestScale(engine, transform, 45, 0.9f), Vec3::One() * 1.8f));
    button.SetActive(false);  // hiding does not stop it
    // 1 / 0.9 undoes the shrink: 1.8 / 0.9 = 2. The first window ended some 9 frames into this
    // growing step, so 40 more frames are enough to pass its end.
    EXPECT_TRUE(Near(FurthestScale(engine, transform, 40, 1.0f / 0.9f), Vec3::One() * 2.0f));
    button.SetActive(true);
    EXPECT_TRUE(Near(FurthestScale(engine, transform, 40, 0.9f), Vec3::One() * 1.8f));
    EXPECT_EQ(Tweens().Count(), 1);  // showing it again starts no second pulse
}

// The factors apply to the scale the button had when the pulse began, one after the other. In each
// case they are reciprocals, so an undisturbed pulse comes back to where it started.
struct PulseCase {
    const char* name;
    std::function<void(GameObject&)> add;
    float firstFactor;
    float secondFactor;
    int stepFrames;
};

TEST_F(TweenedMotionsTest, APulseCutShortByDisablingStaysWhereItWasAndTheNextStartsFromThere) {
    const PulseCase cases[] = {
        {"BubbleFast", [](GameObject& o) { Add<BubbleFast>(o); }, 0.98f, 1.0f / 0.98f, 12},
        {"bubbleEffectBig shrinking first",
         [](GameObject& o) {
             Add<bubbleEffectBig>(o, [](bubbleEffectBig& b) { b.EffectOne = true; });
         },
         0.88f, 1.0f / 0.88f, 36},
        {"bubbleEffectBig growing first",
         [](GameObject& o) {
             Add<bubbleEffectBig>(o, [](bubbleEffectBig& b) { b.EffectTwo = true; });
         },
         1.0f / 0.88f, 0.88f, 36},
        {"bubbleEffectBig with both effects shrinks first",
         [](GameObject& o) {
             Add<bubbleEffectBig>(o, [](bubbleEffectBig& b) { b.EffectOne = b.EffectTwo = true; });
         },
         0.88f, 1.0f / 0.88f, 36},
    };
    engine.time.SetTimeScale(0.0f);
    for (const PulseCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& button = Make(c.name);
        const Transform& transform = button.GetTransform();
        c.add(button);
        // The component just added is the last in the list, which gives the pulse as a plain
        // Behaviour whatever its type.
        Behaviour& pulse = *button.Components().back();
        // 12 gives 18 frames and 36 gives 54: one whole step, whose far end FurthestScale catches,
        // and half of the next.
        const int stepAndAHalf = c.stepFrames * 3 / 2;

        EXPECT_TRUE(Near(FurthestScale(engine, transform, stepAndAHalf, c.firstFactor),
                         Vec3::One() * c.firstFactor));
        const Vec3 cut = transform.LocalScale();  // half-way through the second step
        // The cut has to lie strictly between both ends of the pulse, or a restart from there
        // would look the same as one from the ordinary scale.
        EXPECT_FALSE(Near(cut, Vec3::One() * c.firstFactor, 1e-3f));
        EXPECT_FALSE(Near(cut, Vec3::One(), 1e-3f));

        pulse.SetEnabled(false);
        engine.Frames(2 * c.stepFrames);
        // Unlike a jolt, a pulse does not put the scale back when it is stopped.
        EXPECT_TRUE(Near(transform.LocalScale(), cut));
        EXPECT_FALSE(Tweens().IsTweening(button));

        // The scale found now becomes the new base. A BubbleFast stopped at 0.99 would next shrink
        // to 0.99 * 0.98 = 0.9702 and grow back to 0.99, not to 1.
        pulse.SetEnabled(true);
        EXPECT_TRUE(Near(FurthestScale(engine, transform, stepAndAHalf, c.firstFactor),
                         cut * c.firstFactor));
        EXPECT_TRUE(Near(FurthestScale(engine, transform, c.stepFrames, c.secondFactor),
                         cut * c.firstFactor * c.secondFactor));
        Destroy(&button);
        engine.Frame();
    }
}

TEST_F(TweenedMotionsTest, BubbleEffectBigWithNeitherEffectDoesNotPulse) {
    GameObject& button = Make("Button");
    Add<bubbleEffectBig>(button);
    engine.Frames(60);
    EXPECT_FALSE(Tweens().IsTweening(button));
    EXPECT_TRUE(Near(button.GetTransform().LocalScale(), Vec3::One()));
}

TEST_F(TweenedMotionsTest, APulsingCopySwitchedOffLeavesItsOriginalPulsing) {
    GameObject& original = Make("Button");
    Add<BubbleFast>(original);
    // BubbleFast steps last 12 frames, so frame 18 is in the middle of the second one. The assert
    // below confirms that `id2` names a running tween, without which the rest would prove nothing.
    engine.Frames(18);  // into the original's grow step, the one id2 holds
    ASSERT_TRUE(Tweens().IsTweening(original.GetComponent<BubbleFast>()->id2));
    GameObject* copy = Instantiate(original);
    // A tween id identifies one running tween, not one component. If the copy held the original's
    // id and cancelled by it when disabled, it would stop the wrong button, and the check on the
    // original below would fail.
    copy->GetComponent<BubbleFast>()->SetEnabled(false);
    engine.Frame();
    EXPECT_TRUE(Tweens().IsTweening(original));
}

}  // namespace
}  // namespace platform::test
