/*
 * Collects clicks, slides and holds, and delivers them in one pass at the frame's UiEvents stage.
 * The public calls all end in Queue, which numbers the event; the frame hook later runs Deliver,
 * which sends each one through Run to the widget's own Press or Slide. The result of Run decides
 * whether taken or refused is told.
 */
#include "platform/ui/ui_events.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

namespace platform {

Button* HeldPart(const Button& touched, bool down) {
    const HoldButton* hold = HoldOf(touched);
    if (!hold) return nullptr;
    return (down ? hold->press : hold->release).Get();
}

UiEvents::UiEvents(Engine& engine) {
    queued_.reserve(16);
    delivering_.reserve(16);
    // The hook keeps this object's address, so the object must not move or go away while the
    // engine can still call it.
    engine.AddFrameHook(FrameStage::UiEvents, [this] { Deliver(); });
}

std::uint64_t UiEvents::Click(Button& button) { return Queue(UiEvent::Kind::Click, button, 0.0f); }

std::uint64_t UiEvents::Slide(Slider& slider, float value) {
    return Queue(UiEvent::Kind::Slide, slider, value);
}

std::uint64_t UiEvents::Hold(Button& touched, bool down) {
    return Queue(down ? UiEvent::Kind::HoldDown : UiEvent::Kind::HoldUp, touched, 0.0f);
}

std::uint64_t UiEvents::Queue(UiEvent::Kind kind, Behaviour& target, float value) {
    const std::uint64_t sequence = nextSequence_++;
    queued_.push_back({kind, Handle<Behaviour>(&target), value, sequence});
    return sequence;
}

void UiEvents::Deliver() {
    if (queued_.empty()) return;
    // What handlers queue from here on lands in the emptied list, for the next frame.
    std::swap(queued_, delivering_);
    for (const UiEvent& event : delivering_) {
        if (Run(event)) {
            if (taken) taken(event);
        } else if (refused) {
            refused(event);
        }
    }
    // Must end empty: the next swap makes this the incoming list, and leftovers would be delivered
    // again.
    delivering_.clear();
}

bool UiEvents::Run(const UiEvent& event) {
    Behaviour* target = event.target.Get();
    if (!target) return false;
    switch (event.kind) {
        // The casts are unchecked and trust the kind, which holds because Click and Hold accept
        // only a Button and Slide only a Slider.
        case UiEvent::Kind::Click: return static_cast<Button*>(target)->Press();
        case UiEvent::Kind::Slide: return static_cast<Slider*>(target)->Slide(event.value);
        case UiEvent::Kind::HoldDown:
        case UiEvent::Kind::HoldUp: {
            // The one place that knows what a held control is made of.
            Button* part = HeldPart(*static_cast<Button*>(target), event.kind == UiEvent::Kind::HoldDown);
            return part && part->Press();
        }
    }
    return false;
}

}  // namespace platform
