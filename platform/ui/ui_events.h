#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace platform {

class Behaviour;
class Button;
class Slider;

/// One thing a finger, a scenario line or the bot did to the interface, kept until the frame
/// reaches `FrameStage::UiEvents`. The target is held weakly: a widget destroyed before then
/// is skipped.
struct UiEvent {
    enum class Kind : std::uint8_t {
        /// A tap on a button.
        Click,
        /// A slider dragged to `value`.
        Slide,
        /// A held control (fire, zoom, a direction of the pad) goes down with the touch...
        HoldDown,
        /// ...and comes up when it lifts.
        HoldUp,
    };
    Kind kind = Kind::Click;
    /// The button or slider touched; for a held control, the button the touch landed on.
    Handle<Behaviour> target;
    float value = 0.0f;
    /// Counts from 1 in the order events were queued, so whoever queued one can know it again.
    std::uint64_t sequence = 0;
};

/// The one queue of interface events. Everything from outside the frame (the window's touches
/// and clicks, a scenario's `click` and `slide`, the bot's taps) goes in here, and the frame
/// delivers it at its UiEvents stage, in the order queued: after Input and TouchInput, so a
/// handler reads this frame's controls, and with this frame's time, like any script.
///
/// Whether a widget takes the event is decided at delivery, as it would be by a press at that
/// moment: an inactive, disabled or non-interactable widget refuses it, and a destroyed one is
/// skipped. An event queued by a handler while the queue is delivered waits for the next frame:
/// the batch being walked never grows, and a handler that queues in turn cannot keep its frame
/// from ending. A scene loaded by a handler switches at the end of the frame, as from any
/// script: the rest of the batch still reaches the scene as it stands.
class UiEvents : public EngineService {
public:
    explicit UiEvents(Engine& engine);

    /// Each returns the event's sequence.
    std::uint64_t Click(Button& button);
    std::uint64_t Slide(Slider& slider, float value);
    /// `touched` is the button the touch landed on, as `UiLayout::ButtonAt` found it.
    std::uint64_t Hold(Button& touched, bool down);

    bool Pending() const { return !queued_.empty(); }

    /// Told of each event its widget refused at delivery, or whose widget was gone: a touch
    /// that did nothing. Unset, refusals pass silently, as a dead tap does on a phone.
    std::function<void(const UiEvent&)> refused;
    /// Told of each event its widget took, right after its handlers ran (a screen's click
    /// sound hangs here, once for every button).
    std::function<void(const UiEvent&)> taken;

private:
    std::uint64_t Queue(UiEvent::Kind kind, Behaviour& target, float value);
    void Deliver();
    static bool Run(const UiEvent& event);

    /// Two lists swapped at each delivery, keeping their storage: a frame with nothing queued
    /// costs a size check, and a busy one allocates only when it beats every frame before.
    std::vector<UiEvent> queued_;
    std::vector<UiEvent> delivering_;
    std::uint64_t nextSequence_ = 1;
};

/// What a held control going down (or up) presses, given the button a touch landed on: its
/// `HoldButton`'s press (or release) button. Null when `touched` is no part of a held control.
Button* HeldPart(const Button& touched, bool down);

}  // namespace platform
