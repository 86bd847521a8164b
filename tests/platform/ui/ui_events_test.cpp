// The interface's event queue: what a touch queues waits for the frame's UiEvents stage, reaches
// its widget there in the order queued, and finds nothing when its widget has gone.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/touch_input.h"
#include "platform/test_fixture.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_events.h"

namespace platform::test {
namespace {

/// Notes each press it is bound to: what was pressed, the frame, the stage running, and
/// whether the touch layer's Fire was held, so a note shows where in the frame it came.
class Handler : public Script<Handler> {
public:
    static constexpr std::string_view kTypeName = "Handler";
    static void DeclareOperations(OperationTable& t) {
        t.Add("Pressed", &Handler::Pressed);
        t.Add("Moved", &Handler::Moved);
    }
    // By value: a binding hands its string over by value.
    void Pressed(std::string what) {  // NOLINT(performance-unnecessary-value-param)
        Say(what);
        if (then) std::exchange(then, nullptr)();
    }
    void Moved(float value) { Say("moved " + std::to_string(static_cast<int>(value))); }

    void Say(const std::string& what) {
        const std::optional<FrameStage> stage = Engine::Current().RunningStage();
        Note(what + "@" + std::to_string(GameTime().frameCount) + " " +
             std::string(stage ? StageName(*stage) : "between frames") +
             (Engine::Current().Get<TouchInput>().GetButton("Fire") ? " firing" : ""));
    }

    /// Run once by the next press: what a handler does besides noting.
    std::function<void()> then;
};

class UiEventsTest : public EngineTest {
protected:
    UiEventsTest() {
        LiveScene();
        handler = GameObject::Create("Handler")->AddComponent<Handler>();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        play = MakeButton("Play", canvas);
        back = MakeButton("Back", canvas);
        volume = GameObject::Create("Volume", canvas)->AddComponent<Slider>();
        volume->maxValue = 10.0f;
        volume->AddChange(&handler->GetGameObject(), "Handler", "Moved");
        // A held control is told by its HoldButton, not by its parts' names.
        GameObject* zoom = GameObject::Create("ZoomBtn", canvas);
        HoldButton* hold = zoom->AddComponent<HoldButton>();
        hold->press = MakeButton("PointerDown", zoom);
        hold->release = zoomUp = MakeButton("PointerUp", zoom);
        engine.Frame();
        TakeEvents();
    }

    Button* MakeButton(std::string_view name, GameObject* parent) {
        Button* button = GameObject::Create(name, parent)->AddComponent<Button>();
        button->AddClick(&handler->GetGameObject(), "Handler", "Pressed", std::string(name));
        return button;
    }

    UiEvents& Queue() { return engine.Get<UiEvents>(); }

    Handler* handler = nullptr;
    GameObject* canvas = nullptr;
    Button* play = nullptr;
    Button* back = nullptr;
    Button* zoomUp = nullptr;
    Slider* volume = nullptr;
};

TEST_F(UiEventsTest, EachKindReachesItsWidgetAtTheUiEventsStageAfterTheFramesInput) {
    struct Case {
        const char* what;
        std::function<void()> queue;
        const char* noted;
    };
    const Case cases[] = {
        {"click", [this] { Queue().Click(*play); }, "Play"},
        {"held control down, touched on its top part",
         [this] { Queue().Hold(*zoomUp, true); }, "PointerDown"},
        {"held control up", [this] { Queue().Hold(*zoomUp, false); }, "PointerUp"},
        {"slide", [this] { Queue().Slide(*volume, 7.0f); }, "moved 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        volume->SetValueWithoutNotify(0.0f);
        const std::string next = std::to_string(engine.time.frameCount + 1);
        // Queued in the same batch as a press of the touch layer, which is in effect first.
        engine.Get<TouchInput>().SetButtonDown("Fire");
        c.queue();
        EXPECT_TRUE(Queue().Pending());
        EXPECT_TRUE(TakeEvents().empty()) << "nothing runs between frames";
        engine.Frame();
        EXPECT_EQ(TakeEvents(), Events{c.noted + ("@" + next) + " UiEvents firing"});
        EXPECT_FALSE(Queue().Pending());
        engine.Get<TouchInput>().SetButtonUp("Fire");
        engine.Frame();
        EXPECT_TRUE(TakeEvents().empty()) << "an event is delivered once";
    }
    // A button that is no part of a held control holds nothing.
    EXPECT_EQ(HeldPart(*play, true), nullptr);
}

TEST_F(UiEventsTest, EventsAreDeliveredInTheOrderQueuedAndRefusalsAreTold) {
    std::vector<std::uint64_t> refused;
    Queue().refused = [&](const UiEvent& event) { refused.push_back(event.sequence); };
    back->interactable = false;
    const std::uint64_t first = Queue().Click(*play);
    Queue().Slide(*volume, 3.0f);
    const std::uint64_t dead = Queue().Click(*back);
    Queue().Slide(*volume, 9.0f);
    Queue().Click(*play);
    engine.Frame();
    EXPECT_EQ(TakeEvents(), (Events{"Play@2 UiEvents", "moved 3@2 UiEvents", "moved 9@2 UiEvents",
                                    "Play@2 UiEvents"}));
    EXPECT_EQ(refused, std::vector<std::uint64_t>{dead});
    EXPECT_EQ(dead, first + 2);
}

// A handler that queues another event, or takes a queued event's widget away, sees it handled
// from the next frame on, never in the middle of the walk that ran it.
TEST_F(UiEventsTest, WhatAHandlerQueuesWaitsForTheNextFrameAndAGoneWidgetIsSkipped) {
    std::vector<std::uint64_t> refused;
    Queue().refused = [&](const UiEvent& event) {
        refused.push_back(event.sequence);
        EXPECT_EQ(event.target.Get(), nullptr);
    };
    std::uint64_t doomed = 0;
    handler->then = [&] {
        Queue().Click(*back);
        doomed = Queue().Click(*play);
        Destroy(&play->GetGameObject());
    };
    Queue().Click(*play);
    engine.Frame();
    EXPECT_EQ(TakeEvents(), Events{"Play@2 UiEvents"});
    engine.Frame();
    EXPECT_EQ(TakeEvents(), Events{"Back@3 UiEvents"});
    EXPECT_EQ(refused, std::vector<std::uint64_t>{doomed});
}

}  // namespace
}  // namespace platform::test
