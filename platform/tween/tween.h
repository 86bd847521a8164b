#pragma once

// The tween module: positions, turns, scales, colours, alphas and fills moved over time by the
// tween service, and TweenAnimation for tweens set up in a scene. It owns the running tweens,
// stepped once a frame, each holding its target weakly. It never keeps an object alive: a tween
// whose target is gone ends without a word.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tween/easing.h"
#include "platform/core/engine.h"
#include "platform/base/math.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {

class GameObject;
class TweenSystem;

/// What a tween animates.
enum class TweenKind {
    Move,        ///< world position
    MoveLocal,   ///< local position (a rectangle's anchored position)
    MoveLocalX,  ///< one coordinate of the local position; the other two are left alone
    MoveLocalY,
    MoveLocalZ,
    Rotate,  ///< local Euler angles, degrees
    Scale,   ///< local scale
    Value,   ///< a float handed to an update callback
    Color,   ///< colour of a text or image
    Alpha,   ///< alpha of a text or image
    Fill,    ///< fill amount of an image
};

/// What a tween does when it reaches its end.
enum class LoopMode {
    None,      ///< stops there
    Loop,      ///< jumps back to the start and runs again
    PingPong,  ///< runs back to the start (retracing its path), then out again
};

/// Options of a tween just started, set in a chain:
///   `int id = Tweens().Move(obj, to, 0.5f).Delay(0.3f).Ease(Ease::Spring).IgnoreTimeScale();`
/// Converts to the tween's id (0 when the tween could not be made).
class TweenBuilder {
public:
    TweenBuilder(TweenSystem* system, int id) : system_(system), id_(id) {}

    /// Seconds before the tween begins; the start value is read when it begins.
    TweenBuilder& Delay(float seconds);
    TweenBuilder& Ease(platform::Ease ease);
    /// `legs` counts runs from one end to the other (a ping-pong there and back is 2); when
    /// they are done the tween completes. 0 loops for ever and never completes.
    TweenBuilder& Loop(LoopMode mode, int legs = 0);
    /// Runs on real time, so it plays while the game is paused.
    TweenBuilder& IgnoreTimeScale(bool ignore = true);
    /// The target is an offset from the value the tween begins at (a punch of +1.2, a full
    /// turn of 360 degrees).
    TweenBuilder& Relative();
    /// Run once when the tween completes (not when it is cancelled or its target dies).
    TweenBuilder& OnComplete(std::function<void()> done);
    /// An operation sent as a message to the target object when the tween completes; an
    /// object without a receiver is fine.
    TweenBuilder& OnCompleteMessage(std::string_view operation);
    /// The component whose callbacks these are: the tween ends silently when it is gone, so
    /// a callback never reaches a destroyed script.
    TweenBuilder& Owner(Behaviour& owner);

    int Id() const { return id_; }
    operator int() const { return id_; }

private:
    TweenSystem* system_;
    int id_;
};

/// The engine's tweens, stepped once a frame at `FrameStage::Tweens`, after the step routines. Each
/// tween holds its target weakly: one whose target object (or colour widget, or owner) is destroyed
/// ends silently. Tweens keep running on inactive objects. A tween started during a frame counts
/// its time from that moment, so a 0.5 s tween started in an update is done 30 frames of 1/60 s
/// later. A duration of 0 or less jumps to the target when the tween begins, and never loops.
class TweenSystem : public EngineService {
public:
    explicit TweenSystem(Engine& engine);
    ~TweenSystem() override;

    TweenBuilder Move(GameObject& object, Vec3 to, float duration);
    TweenBuilder MoveLocal(GameObject& object, Vec3 to, float duration);
    TweenBuilder MoveLocalX(GameObject& object, float to, float duration);
    TweenBuilder MoveLocalY(GameObject& object, float to, float duration);
    TweenBuilder MoveLocalZ(GameObject& object, float to, float duration);
    /// Turns each local Euler angle the shorter way to its target (use Relative for turns of
    /// more than half a circle).
    TweenBuilder Rotate(GameObject& object, Vec3 localEulerTo, float duration);
    TweenBuilder Scale(GameObject& object, Vec3 to, float duration);
    /// Jolts the local scale by `amount` and wobbles back to exactly where it began.
    TweenBuilder PunchScale(GameObject& object, Vec3 amount, float duration);
    /// Counts from `from` to `to`, handing each frame's value to `onUpdate` (the last call gets
    /// `to`). `owner` is the component the callback belongs to.
    TweenBuilder Value(Behaviour& owner, float from, float to, float duration,
                       std::function<void(float)> onUpdate);
    /// Colour or alpha of the object's image or text (the first of them on the object).
    TweenBuilder Color(GameObject& object, platform::Color to, float duration);
    TweenBuilder Alpha(GameObject& object, float to, float duration);
    /// The fill amount of the object's image.
    TweenBuilder Fill(GameObject& object, float to, float duration);
    /// One of the kinds above by its kind (Value is refused: it needs a callback). `to` is
    /// read as the kind needs: xyz for vectors, x for single values, xyzw as rgba for colours.
    TweenBuilder Start(TweenKind kind, GameObject& object, Vec4 to, float duration);

    /// Stops a tween where it is, without its completion. False when it is not running.
    bool Cancel(int id);
    /// Stops every tween of the object; returns how many.
    int Cancel(const GameObject& object);
    bool IsTweening(int id) const;
    /// Whether any tween, waiting out its delay or running, targets the object.
    bool IsTweening(const GameObject& object) const;
    int Count() const;

private:
    friend class TweenBuilder;
    struct Tween;

    Tween* Find(int id) const;
    TweenBuilder Add(TweenKind kind, GameObject& object, Vec4 to, float duration);
    void StepAll();
    void Step(Tween& tween);
    void Apply(Tween& tween, float eased);
    bool Begin(Tween& tween);
    void Complete(Tween& tween);
    void Prune();

    Engine& engine_;
    std::vector<std::unique_ptr<Tween>> tweens_;
    int nextId_ = 1;
    bool stepping_ = false;
};

/// The tween service of the running engine.
inline TweenSystem& Tweens() { return Engine::Current().Get<TweenSystem>(); }

/// A tween set up in the scene and played by a string id ("scale", "togreen", "punch"). It plays
/// when enabled (unless `playOnEnable` is off) and stops where it is when disabled. Every play
/// begins from the object's state when the component woke, so restarting in the middle of a
/// pulse never drifts.
class TweenAnimation : public Script<TweenAnimation> {
public:
    static constexpr std::string_view kTypeName = "TweenAnimation";

    /// Restarts every TweenAnimation on the object with that id, enabled or not; returns how many.
    static int RestartById(GameObject& object, std::string_view id);
    /// Stops them where they are; returns how many.
    static int CancelById(GameObject& object, std::string_view id);

    /// Puts the animated property back at its start and plays the tween from there. False (with
    /// an error line) when the object has nothing of that kind to animate.
    bool Restart();
    void Cancel();
    bool IsPlaying() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    std::string id;
    TweenKind kind = TweenKind::Scale;
    /// Target of vector kinds: position, local Euler angles or scale.
    Vec3 to = Vec3::One();
    /// Target of single values: a coordinate, an alpha or a fill.
    float toValue = 0.0f;
    platform::Color toColor = platform::Color::White();
    /// The targets are offsets from the start (a punch is `to` {1.2, 1.2, 0}, relative,
    /// Ease::Punch).
    bool relative = false;
    float duration = 1.0f;
    float delay = 0.0f;
    platform::Ease ease = platform::Ease::Linear;
    LoopMode loop = LoopMode::None;
    /// Legs before it completes when looping; 0 for ever.
    int loopLegs = 0;
    bool ignoreTimeScale = false;
    bool playOnEnable = true;
    /// Sent to the object as a message when the tween completes; empty sends nothing.
    std::string onCompleteMessage;

private:
    /// The object as it woke. A copy made by Instantiate takes its own when it wakes.
    struct StartState {
        bool taken = false;
        Vec3 position;
        Vec3 localPosition;
        Vec3 localEuler;
        Vec3 localScale = Vec3::One();
        std::optional<platform::Color> color;
        std::optional<float> fill;

        StartState() = default;
        StartState(const StartState&) {}
        StartState& operator=(const StartState&) { return *this; }
    };
    /// The tween playing now; a copy plays nothing of its own yet.
    struct Running {
        int id = 0;
        Running() = default;
        Running(const Running&) {}
        Running& operator=(const Running&) { return *this; }
    };

    void TakeStart();

    StartState start_;
    Running running_;
};

}  // namespace platform
