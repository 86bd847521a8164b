// Interface widgets: what a press or a change runs, and the values they keep in range.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ui.h"
#include "platform/test_fixture.h"

namespace platform::test {
namespace {

/// Writes down each call it gets, with its argument.
class Receiver : public Script<Receiver> {
public:
    // The bindings in these tests find this script by this name, given as a string next to the
    // target object.
    static constexpr std::string_view kTypeName = "Receiver";
    static void DeclareOperations(OperationTable& t) {
        // A binding reaches a method through the name listed here, so a method left out of the
        // table could not be bound, just as NoSuchThing cannot be below.
        t.Add("Ping", &Receiver::Ping);
        t.Add("TakeInt", &Receiver::TakeInt);
        t.Add("TakeFloat", &Receiver::TakeFloat);
        t.Add("TakeString", &Receiver::TakeString);
        t.Add("TakeObject", &Receiver::TakeObject);
        t.Add("Sabotage", &Receiver::Sabotage);
    }

    void Ping() { got.push_back("Ping"); }
    void TakeInt(int v) { got.push_back("int " + std::to_string(v)); }
    void TakeFloat(float v) { got.push_back("float " + std::to_string(v)); }
    // By value on purpose: a binding hands a string argument over by value.
    void TakeString(std::string v) { got.push_back("string " + v); }  // NOLINT(performance-unnecessary-value-param)
    // A null object is noted as "null" rather than asked for its name, so the note can be written
    // either way.
    void TakeObject(GameObject* o) { got.push_back("object " + (o ? o->Name() : "null")); }
    /// What a careless click handler might do to the button that called it.
    void Sabotage() {
        got.push_back("Sabotage");
        // The victim is null unless a test sets it. Clearing its bindings here happens while its
        // own press is still running them, which is the case the rewiring test needs.
        if (victim) {
            victim->onClick.clear();
            victim->GetGameObject().SetActive(false);
        }
    }

    // Calls in the order they arrived, written as text so that one comparison checks order,
    // operation and argument together.
    std::vector<std::string> got;
    Button* victim = nullptr;
};

// Shared scene for the widget tests: widgets go under the canvas, and what they call lands in one
// receiver whose notes the tests compare.
class UiTest : public EngineTest {
protected:
    UiTest() {
        LiveScene();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        // The target is a root object beside the canvas, so switching the canvas off disables the
        // buttons under it without touching the object that receives their calls.
        target = GameObject::Create("Menu");
        receiver = target->AddComponent<Receiver>();
    }

    // The button is parented to the canvas, which gives it a path such as /Canvas/Shop in the log
    // and lets an inactive canvas make it inactive too.
    Button* MakeButton(std::string_view name) {
        GameObject* object = GameObject::Create(name, canvas);
        object->AddComponent<RectTransform>();
        return object->AddComponent<Button>();
    }

    // Takes the notes and leaves the list empty, so a check sees just the calls made since the
    // previous one.
    std::vector<std::string> Got() { return std::exchange(receiver->got, {}); }

    GameObject* canvas = nullptr;
    GameObject* target = nullptr;
    Receiver* receiver = nullptr;
};

TEST_F(UiTest, PressRunsTheBindingsOnlyOfAnEnabledActiveInteractableButton) {
    struct Case {
        const char* name;
        std::function<void(Button&)> set;
        // Expected both as the result of Press and as whether Ping ran, so a press that reports
        // one thing and does another fails.
        bool pressed;
    };
    const Case cases[] = {
        {"ready", [](Button&) {}, true},
        {"not interactable", [](Button& b) { b.interactable = false; }, false},
        {"component disabled", [](Button& b) { b.SetEnabled(false); }, false},
        {"object inactive", [](Button& b) { b.GetGameObject().SetActive(false); }, false},
        {"parent inactive", [](Button& b) { b.GetGameObject().Parent()->SetActive(false); }, false},
        {"switched back on", [](Button& b) {
             b.interactable = false;
             b.SetEnabled(false);
             b.interactable = true;
             b.SetEnabled(true);
         }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The "parent inactive" case switches the shared canvas off. Without this the case after
        // it would start with an inactive parent and its press would be refused.
        canvas->SetActive(true);
        Button* button = MakeButton(c.name);
        button->AddClick(target, "Receiver", "Ping");
        c.set(*button);
        EXPECT_EQ(button->Press(), c.pressed);
        EXPECT_EQ(Got(), c.pressed ? std::vector<std::string>{"Ping"} : std::vector<std::string>{});
    }
    // A refused press is an ordinary outcome, not an error, so nothing may have been logged by any
    // of the cases.
    EXPECT_EQ(engine.log.ErrorCount(), 0u);
}

TEST_F(UiTest, BindingsRunInOrderWithTheirArguments) {
    Button* button = MakeButton("Play");
    GameObject* dog = GameObject::Create("Dog");
    button->AddClick(target, "Receiver", "TakeInt", 3);
    button->AddClick(target, "Receiver", "TakeFloat", 0.5f);
    button->AddClick(target, "Receiver", "TakeString", std::string("Mission1"));
    // The object is bound as a handle but reaches TakeObject as a plain pointer.
    button->AddClick(target, "Receiver", "TakeObject", Handle<GameObject>(dog));
    button->AddClick(target, "Receiver", "Ping");
    button->AddClick(target, "Receiver", "TakeFloat", 2);  // a whole number is a fine float

    EXPECT_TRUE(button->Press());
    EXPECT_EQ(Got(), (std::vector<std::string>{"int 3", "float 0.500000", "string Mission1",
                                               "object Dog", "Ping", "float 2.000000"}));
    EXPECT_EQ(engine.log.ErrorCount(), 0u);
}

// Bindings are numbered from 0 in the order added, and the log uses those numbers. Here 1 and 6
// can run, while 0, 2, 3, 4 and 5 each fail for a different reason.
TEST_F(UiTest, ABindingThatCannotRunLogsWhyAndTheRestStillRun) {
    Button* button = MakeButton("Shop");
    GameObject* gone = GameObject::Create("Gone");
    // The doomed object gets a Receiver of its own, so binding 0 fails because its target is gone
    // and not because the script was never there.
    gone->AddComponent<Receiver>();
    button->AddClick(gone, "Receiver", "Ping");
    button->AddClick(target, "Receiver", "Ping");
    button->AddClick(target, "MainMenuScript", "OnPlay");
    button->AddClick(target, "Receiver", "NoSuchThing");
    button->AddClick(nullptr, "Receiver", "Ping");
    button->AddClick(target, "Receiver", "TakeInt", std::string("three"));
    button->AddClick(target, "Receiver", "TakeInt", 7);
    Destroy(gone);
    // The frame lets the destruction take effect before the press, so binding 0 finds its target
    // gone.
    engine.Frame();

    // The press still counts as done although five of its seven bindings fail; the result tells
    // whether the button could be pressed, not whether its bindings succeeded.
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(Got(), (std::vector<std::string>{"Ping", "int 7"}));
    EXPECT_EQ(engine.log.ErrorCount(), 5u);
    EXPECT_TRUE(Logged("Button /Canvas/Shop: click binding 0 (Receiver.Ping) has no target"));
    EXPECT_TRUE(Logged("binding 2 (MainMenuScript.OnPlay) finds no MainMenuScript on /Menu"));
    EXPECT_TRUE(Logged("binding 3 (Receiver.NoSuchThing) names an operation"));
    EXPECT_TRUE(Logged("binding 4 (Receiver.Ping) has no target"));
    EXPECT_TRUE(Logged("Receiver.TakeInt takes int, not string"));
}

TEST_F(UiTest, APressRunsEverythingBoundWhenItBeganEvenIfAHandlerRewiresTheButton) {
    Button* button = MakeButton("Close");
    // Sabotage is bound first, so TakeInt is still waiting to run when the button's binding list
    // is cleared and its object switched off.
    receiver->victim = button;
    button->AddClick(target, "Receiver", "Sabotage");
    button->AddClick(target, "Receiver", "TakeInt", 1);
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(Got(), (std::vector<std::string>{"Sabotage", "int 1"}));
    EXPECT_FALSE(button->Press());  // now inactive, and bound to nothing
}

TEST_F(UiTest, SliderClampsAndRunsItsChangeBindingsOnlyWhenTheValueChanges) {
    GameObject* object = GameObject::Create("Volume", canvas);
    auto* slider = object->AddComponent<Slider>();
    slider->minValue = 0.0f;
    slider->maxValue = 10.0f;
    // With no argument of its own, this binding is handed the slider's new value.
    slider->AddChange(target, "Receiver", "TakeFloat");
    slider->AddChange(target, "Receiver", "TakeInt", 99);  // its own argument wins

    struct Step {
        float set;
        bool notify;  // false: SetValueWithoutNotify
        float value;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> none;
    // The steps share one slider, so each starts from the value the last one left. Setting 20
    // clamps to 10 and runs the bindings; 11 then clamps to 10 as well, which is no change, so
    // nothing runs. The silent step still stores 7, and NaN must leave that 7 in place.
    const Step steps[] = {
        {5.0f, true, 5.0f, {"float 5.000000", "int 99"}},
        {5.0f, true, 5.0f, none},  // unchanged: nothing runs
        {20.0f, true, 10.0f, {"float 10.000000", "int 99"}},
        {11.0f, true, 10.0f, none},  // clamped to where it already is
        {-3.0f, true, 0.0f, {"float 0.000000", "int 99"}},
        {7.0f, false, 7.0f, none},
        {std::nanf(""), true, 7.0f, none},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.set);
        if (s.notify) {
            slider->SetValue(s.set);
        } else {
            slider->SetValueWithoutNotify(s.set);
        }
        EXPECT_EQ(slider->Value(), s.value);
        EXPECT_EQ(Got(), s.calls);
    }
    EXPECT_TRUE(Logged("Slider /Canvas/Volume: value NaN refused"));

    // From here values are rounded: 2.6 becomes 3, and the bindings receive the rounded value.
    slider->wholeNumbers = true;
    slider->SetValue(2.6f);
    EXPECT_EQ(slider->Value(), 3.0f);
    EXPECT_EQ(Got(), (std::vector<std::string>{"float 3.000000", "int 99"}));
    slider->maxValue = 2.0f;  // a narrower range holds the value inside it
    EXPECT_EQ(slider->Value(), 2.0f);
}

// A touch moves a slider only as it would press a button: enabled, on an active object and
// interactable; then through SetValue, so the change bindings run.
TEST_F(UiTest, SliderTakesATouchOnlyWhenItCanMove) {
    GameObject* object = GameObject::Create("Volume", canvas);
    auto* slider = object->AddComponent<Slider>();
    slider->AddChange(target, "Receiver", "TakeFloat");
    struct Case {
        const char* name;
        // A plain function pointer is enough because these lambdas capture nothing.
        void (*set)(Slider&);
        bool moved;
    };
    const Case cases[] = {
        {"movable", [](Slider&) {}, true},
        {"not interactable", [](Slider& s) { s.interactable = false; }, false},
        {"disabled", [](Slider& s) { s.SetEnabled(false); }, false},
        {"inactive", [](Slider& s) { s.GetGameObject().SetActive(false); }, false},
    };
    // Grows by 0.25 per case, so every touch asks for a value the slider does not hold yet. A
    // refusal therefore shows as an unmoved value and cannot be mistaken for a touch that changed
    // nothing.
    float to = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One slider serves all the cases, so the three switches are put back before a case turns
        // one of them off.
        slider->interactable = true;
        slider->SetEnabled(true);
        object->SetActive(true);
        c.set(*slider);
        const float before = slider->Value();
        to += 0.25f;
        EXPECT_EQ(slider->Slide(to), c.moved);
        EXPECT_EQ(slider->Value(), c.moved ? to : before);
        // The literal fits because the first case is the one that moves, to 0.25. A movable case
        // added later would need the text of its own value.
        EXPECT_EQ(Got(), c.moved ? std::vector<std::string>{"float 0.250000"} : std::vector<std::string>{});
    }
}

TEST_F(UiTest, DropdownKeepsItsSelectionWithinItsOptions) {
    GameObject* object = GameObject::Create("Quality", canvas);
    auto* dropdown = object->AddComponent<Dropdown>();
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(dropdown->SelectedText(), "");  // no options: nothing to read past the end of

    dropdown->options = {"Low", "Medium", "High"};
    // The binding has no argument of its own, so TakeInt receives the index of the chosen option.
    dropdown->AddChange(target, "Receiver", "TakeInt");
    dropdown->SetValue(2);
    EXPECT_EQ(Got(), std::vector<std::string>{"int 2"});
    EXPECT_EQ(dropdown->SelectedText(), "High");
    // Index 9 is held to the last option, 2, which is already selected, so no binding runs. The -1
    // below is held to 0, a real change, and does run it.
    dropdown->SetValue(9);
    EXPECT_EQ(dropdown->Value(), 2);
    EXPECT_TRUE(Got().empty());
    dropdown->SetValue(-1);
    EXPECT_EQ(Got(), std::vector<std::string>{"int 0"});
    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(dropdown->SelectedText(), "Medium");
    EXPECT_TRUE(Got().empty());

    // The selection was 1. With a single option left it reads as 0, without any call to SetValue.
    dropdown->options = {"Only"};
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(dropdown->SelectedText(), "Only");
    dropdown->options.clear();
    EXPECT_EQ(dropdown->SelectedText(), "");
}

TEST_F(UiTest, FillScrollAndRectPositionStayWhereTheyMayBe) {
    GameObject* ring = GameObject::Create("Ring", canvas);
    auto* image = ring->AddComponent<Image>();
    EXPECT_EQ(image->FillAmount(), 1.0f);
    image->SetFillAmount(1.5f);
    EXPECT_EQ(image->FillAmount(), 1.0f);
    image->SetFillAmount(-0.2f);
    EXPECT_EQ(image->FillAmount(), 0.0f);
    // A value inside the range is set first, so that the NaN after it can be seen to leave 0.4
    // untouched rather than fall to either end.
    image->SetFillAmount(0.4f);
    image->SetFillAmount(std::nanf(""));
    EXPECT_EQ(image->FillAmount(), 0.4f);

    auto* scroll = GameObject::Create("Levels", canvas)->AddComponent<ScrollRect>();
    scroll->SetHorizontalNormalizedPosition(3.0f);
    EXPECT_EQ(scroll->HorizontalNormalizedPosition(), 1.0f);
    scroll->SetHorizontalNormalizedPosition(-1.0f);
    EXPECT_EQ(scroll->HorizontalNormalizedPosition(), 0.0f);

    // The anchored position is the local position: a local move is a rectangle move.
    auto* rect = ring->AddComponent<RectTransform>();
    // Checked in both directions: a position set through the rectangle is read from the transform,
    // then one set on the transform is read from the rectangle, so neither may keep a separate
    // copy that goes stale.
    rect->SetAnchoredPosition({0, -1000, 0});
    EXPECT_EQ(ring->GetTransform().LocalPosition(), (Vec3{0, -1000, 0}));
    ring->GetTransform().SetLocalPosition({12, 0, 0});
    EXPECT_EQ(rect->AnchoredPosition(), (Vec3{12, 0, 0}));
}

}  // namespace
}  // namespace platform::test
