#pragma once

namespace platform {

class Log;

/// Frame times are sums of many small steps and delays arrive as floats (0.1f is a hair above a
/// tenth); a due time reached within this margin counts as reached, so that 120 frames of 1/60 s
/// are exactly 2 seconds and 6 of them are a 0.1f delay. 10 microseconds covers the rounding of
/// any float delay under two minutes and is far below the shortest frame.
inline constexpr double kTimeEpsilon = 1e-5;

/// Game time. Real time advances by each frame's real delta; scaled time by that delta (clamped
/// to `maximumDeltaTime`) times the time scale. Fixed steps of `fixedDeltaTime` scaled seconds
/// run physics. Read the fields; change the scale and steps through the setters.
class Time {
public:
    /// Scaled seconds since the start; frozen while the time scale is 0.
    double time = 0.0;
    /// Real seconds the game has run, whatever the time scale: not those it stood still under
    /// a full-screen advert (see `Engine::HoldPlayWhile`), nor those in the background.
    double realtimeSinceStartup = 0.0;
    /// Scaled seconds of this frame (the fixed step while a fixed step runs).
    float deltaTime = 0.0f;
    /// Real seconds of this frame, a held one too.
    float unscaledDeltaTime = 0.0f;
    /// `deltaTime` smoothed over recent frames, for displays that should not flicker.
    float smoothDeltaTime = 0.0f;
    /// Scaled time of the last fixed step.
    double fixedTime = 0.0;
    long long frameCount = 0;
    bool inFixedTimeStep = false;

    float TimeScale() const { return timeScale_; }
    /// 0 freezes scaled time (pause, result panels), 1 is normal speed; negative or non-finite
    /// values are refused with an error line.
    void SetTimeScale(float scale);
    /// Whether the game is paused: the time scale is 0, from the moment a script sets it so
    /// until one sets it above 0 (the game's scripts pause this way; the clock never does it
    /// by itself). A slow-motion scale, however small, is not a pause. This frame's deltaTime
    /// was measured when the frame began, so in the frame a pause starts it is still above 0,
    /// and in the frame a pause ends it is still 0. A frame of no real time (a window's first,
    /// a stalled clock) has a deltaTime of 0 without being paused.
    bool Paused() const { return timeScale_ <= 0.0f; }
    float FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds);
    float MaximumDeltaTime() const { return maximumDeltaTime_; }
    void SetMaximumDeltaTime(float seconds);

    /// Where refusals are reported; set by the engine.
    void SetLog(Log* log) { log_ = log; }

private:
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    Log* log_ = nullptr;
};

}  // namespace platform
