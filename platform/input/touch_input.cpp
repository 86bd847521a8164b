/*
 * Collects button and axis changes by name and applies them together once a frame, from a hook at
 * FrameStage::TouchInput. The setters only append to queue_; ApplyQueued turns the queue into
 * per-name state and then smooths the axes. The getters look that state up without adding an entry
 * for an unknown name.
 */
#include "platform/input/touch_input.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace platform {

TouchInput::TouchInput(Engine& engine) : engine_(engine) {
    engine.AddFrameHook(FrameStage::TouchInput, [this] { ApplyQueued(); });
}

void TouchInput::SetButtonDown(std::string_view name) {
    queue_.push_back({Change::Kind::Down, std::string(name)});
}

void TouchInput::SetButtonUp(std::string_view name) {
    queue_.push_back({Change::Kind::Up, std::string(name)});
}

bool TouchInput::GetButton(std::string_view name) const {
    const auto it = buttons_.find(std::string(name));
    return it != buttons_.end() && it->second.held;
}

bool TouchInput::GetButtonDown(std::string_view name) const {
    const auto it = buttons_.find(std::string(name));
    // The press is stored as a frame number, so nothing has to clear it: the answer turns false by
    // itself once the frame count moves on.
    return it != buttons_.end() && it->second.downFrame == Frame();
}

bool TouchInput::GetButtonUp(std::string_view name) const {
    const auto it = buttons_.find(std::string(name));
    return it != buttons_.end() && it->second.upFrame == Frame();
}

void TouchInput::SetAxis(std::string_view name, float value) {
    if (!std::isfinite(value)) {
        engine_.log.Error("TouchInput: axis \"" + std::string(name) +
                          "\" set to a value that is not a number");
        return;
    }
    const auto it = limits_.find(std::string(name));
    const float limit = it == limits_.end() ? kAxisLimit : it->second;
    // The limit is applied while queueing, so a later LimitAxis call leaves values already queued
    // or in effect as they are.
    if (std::fabs(value) > limit) {
        engine_.log.Warning("TouchInput: axis \"" + std::string(name) + "\" set to " +
                            std::to_string(value) + ", held at " + std::to_string(limit));
        value = LimitAxisValue(value, limit);
    }
    queue_.push_back({Change::Kind::Axis, std::string(name), value});
}

void TouchInput::LimitAxis(std::string_view name, float limit) {
    // A negative limit counts by its size and none can exceed kAxisLimit: -0.5 is stored as 0.5.
    limits_[std::string(name)] = std::clamp(std::fabs(limit), 0.0f, kAxisLimit);
}

float TouchInput::GetAxis(std::string_view name) const {
    const auto it = axes_.find(std::string(name));
    return it == axes_.end() ? 0.0f : it->second.smoothed;
}

float TouchInput::GetAxisRaw(std::string_view name) const {
    const auto it = axes_.find(std::string(name));
    return it == axes_.end() ? 0.0f : it->second.raw;
}

void TouchInput::ApplyQueued() {
    const long long frame = Frame();
    // Entries run in call order, so of two values set on one axis for the same frame the last
    // wins.
    for (Change& change : std::exchange(queue_, {})) {
        switch (change.kind) {
            case Change::Kind::Down:
                buttons_[std::move(change.name)].Press(frame);
                break;
            case Change::Kind::Up:
                buttons_[std::move(change.name)].Release(frame);
                break;
            case Change::Kind::Axis:
                axes_[std::move(change.name)].raw = change.value;
                break;
        }
    }
    const float dt = engine_.time.unscaledDeltaTime;
    // Every axis is stepped, not just the changed ones, because smoothed goes on moving towards
    // raw in later frames.
    for (auto& [name, axis] : axes_) {
        axis.smoothed = SmoothAxis(axis.smoothed, axis.raw, dt, smoothing);
    }
}

}  // namespace platform
