#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace platform {

/// The touch-input layer: virtual buttons and axes by name, set by on-screen sticks and buttons
/// (a window later), by tests and by the scenario commands `press NAME` (SetButtonDown),
/// `release NAME` (SetButtonUp) and `axis NAME VALUE` (SetAxis).
///
/// Any name is a virtual input; one nobody has set reads as released and zero. Every Set... call
/// goes into effect at the next frame's `FrameStage::TouchInput`, in the order made, so that the
/// controls read a whole frame's input at once; went down and went up are true for exactly the
/// frame in which they went into effect (a press and a release made for the same frame both show).
/// An axis keeps its value until set again; GetAxis follows it with the smoothing below, GetAxisRaw
/// is the value itself.
class TouchInput : public EngineService {
public:
    explicit TouchInput(Engine& engine);

    void SetButtonDown(std::string_view name);
    void SetButtonUp(std::string_view name);
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    /// Non-finite values are refused with an error line; one beyond the axis's limit
    /// (kAxisLimit, or what LimitAxis gave it) is held at the limit, with a warning.
    void SetAxis(std::string_view name, float value);
    /// A tighter limit for one axis: an on-screen stick or a trigger, whose full push is 1.
    void LimitAxis(std::string_view name, float limit);
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;

    /// How every virtual axis is smoothed: sensitivity and gravity 3 per second of real time,
    /// with snap (an on-screen stick let go settles in a third of a second).
    AxisSmoothing smoothing;

    /// The layer's own cursor, shown over the on-screen controls in menus.
    bool cursorVisible = true;

private:
    struct AxisState {
        float raw = 0.0f;
        float smoothed = 0.0f;
    };
    struct Change {
        enum class Kind { Down, Up, Axis } kind;
        std::string name;
        float value = 0.0f;
    };

    void ApplyQueued();
    long long Frame() const { return engine_.time.frameCount; }

    Engine& engine_;
    std::unordered_map<std::string, PressState> buttons_;
    std::unordered_map<std::string, AxisState> axes_;
    std::unordered_map<std::string, float> limits_;
    std::vector<Change> queue_;
};

}  // namespace platform
