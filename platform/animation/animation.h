#pragma once

// The animation module: the state machines (Animator) and clip players (Animation) of a scene,
// stepped once a frame. It owns states, parameters, transitions and their timing. It never moves
// a pose: headless it keeps the timing only, and what a state looks like is for whoever draws it.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/script.h"

namespace platform {

// Both players below advance once a frame at `FrameStage::Animation`: after scripts' Update,
// delayed calls, step routines and tweens, before LateUpdate. So a trigger set in Update takes its
// transition in the same frame, and LateUpdate (a camera following a flight) sees this frame's
// state.

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// Normal follows scaled time (a pause freezes it); UnscaledTime runs on real time, for
/// interface animations that play while the game is paused.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

enum class AnimatorConditionMode {
    /// A bool is true, or a trigger is set (the transition then consumes it).
    If,
    IfNot,
    /// A float or int parameter above / below the threshold.
    Greater,
    Less,
    /// An int parameter equal / not equal to the threshold.
    Equals,
    NotEqual,
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

/// From one state to another when every condition holds and, when given, the source state's
/// normalized time has reached `exitTime`.
struct AnimatorTransition {
    /// A state name, or Animator::kAnyState.
    std::string from{};
    std::string to{};
    std::vector<AnimatorCondition> conditions{};
    /// Normalized time of `from` at which the transition may be taken (1 = its end), tested in
    /// the frame that reaches it. On a looping state a value below 1 comes round in every loop.
    std::optional<float> exitTime{};
    /// Seconds of blending during which the animator is in a transition; 0 switches at once.
    float duration = 0.0f;
};

/// What a state query returns.
struct AnimatorStateInfo {
    std::string name;
    /// Seconds at speed 1.
    float length = 0.0f;
    /// Elapsed time over length. It goes on growing past 1 on a state that does not loop (the
    /// last pose holds), and its whole part counts the loops of a looping state.
    float normalizedTime = 0.0f;
    bool loop = false;

    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

/// A state machine of one layer: named states with a length and a loop flag, parameters, and
/// transitions on conditions over them. The first state added is the default, entered each time
/// the animator becomes active and enabled. Headless, it keeps the timing only; no pose moves.
class Animator : public Script<Animator> {
public:
    static constexpr std::string_view kTypeName = "Animator";
    /// Transition source meaning "from whatever state is current" (never back into the state it
    /// leads to, so a condition that stays true does not restart it every frame).
    static constexpr std::string_view kAnyState = "Any State";

    /// Multiplies the time every state and transition advances by.
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    /// Adds a state; a length that is not positive or not finite is logged and taken as 1 s.
    void AddState(std::string_view name, float lengthSeconds, bool loop);
    /// Refused with a warning when a state it names is missing, or when it has neither a
    /// condition nor an exit time (it would fire on every frame).
    void AddTransition(AnimatorTransition transition);
    void SetDefaultState(std::string_view name);
    bool HasState(std::string_view name) const;

    /// Declares a parameter. Setting a name that was never declared declares it with the type
    /// of the setter (there is no asset here to check names against); setting a declared name
    /// through another type's setter is logged and ignored.
    void AddParameter(std::string_view name, AnimatorParameterType type);
    bool HasParameter(std::string_view name) const;

    void SetFloat(std::string_view name, float value);
    /// Moves the float towards `value` with a critically damped spring; `dampTime` is about the
    /// time to get there and `deltaTime` the step to take now.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    /// Stays set until a transition that tests it is taken, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// Unknown names and other types read as 0 / false. GetBool also reads a trigger.
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;

    /// Jumps to `state` at once, at `normalizedTime`, dropping any transition under way.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    /// Blends into `state` over `durationSeconds` (at once for 0), as a transition would.
    void CrossFade(std::string_view state, float durationSeconds);

    /// Only layer 0 exists; any other is logged and answers an empty state.
    AnimatorStateInfo GetCurrentState(int layer = 0) const;
    /// The state being blended into; empty when not in a transition.
    AnimatorStateInfo GetNextState(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct State {
        std::string name;
        double length;
        bool loop;
    };
    struct Parameter {
        std::string name;
        AnimatorParameterType type;
        float floatValue = 0.0f;
        int intValue = 0;
        bool boolValue = false;
        float velocity = 0.0f;  // of the damped SetFloat
    };
    struct Transition {
        int from;  // -1: any state
        int to;
        std::vector<AnimatorCondition> conditions;
        std::optional<float> exitTime;
        double duration;
    };

    void Advance(double seconds);
    bool Ready(const Transition& t, double before, double after) const;
    void Begin(int to, double duration, const std::vector<AnimatorCondition>* consumed);
    int StateIndex(std::string_view name) const;
    double Normalized(int state, double time) const;
    AnimatorStateInfo Info(int state, double time) const;
    bool LayerOk(int layer) const;
    Parameter* Settable(std::string_view name, AnimatorParameterType type);
    const Parameter* Find(std::string_view name) const;

    std::vector<State> states_;
    std::vector<Parameter> parameters_;
    std::vector<Transition> transitions_;
    int defaultState_ = -1;
    int current_ = -1;
    double time_ = 0.0;
    int next_ = -1;
    double nextTime_ = 0.0;
    double blendElapsed_ = 0.0;
    double blendDuration_ = 0.0;
};

enum class WrapMode { Once, Loop };

/// One clip of a legacy clip player and how it is playing.
class AnimationState {
public:
    AnimationState(std::string name, float length, WrapMode wrapMode)
        : wrapMode(wrapMode), name_(std::move(name)), length_(length) {}

    /// 1 forwards, -1 backwards (set `time` to Length() first to play from the end).
    float speed = 1.0f;
    /// Seconds into the clip.
    float time = 0.0f;
    WrapMode wrapMode = WrapMode::Once;

    const std::string& Name() const { return name_; }
    float Length() const { return length_; }
    float NormalizedTime() const { return length_ > 0.0f ? time / length_ : 0.0f; }
    bool IsPlaying() const { return playing_; }

private:
    friend class Animation;
    std::string name_;
    float length_;
    bool playing_ = false;
};

/// The legacy clip player: clips by name, one playing at a time. A clip that does not loop stops
/// at its end (at 0 when playing backwards) and rewinds to 0. Advances with scaled time while
/// active and enabled; switched off, it holds its clips where they are.
class Animation : public Script<Animation> {
public:
    static constexpr std::string_view kTypeName = "Animation";

    Animation() = default;
    /// A copy takes the clips and their settings, stopped and rewound.
    Animation(const Animation& other);

    /// Adds a clip, or returns the one of that name; the reference stays good for the life of
    /// the component. A negative or non-finite length counts as 0.
    AnimationState& AddClip(std::string_view name, float lengthSeconds,
                            WrapMode wrapMode = WrapMode::Once);
    /// The clip of that name, or null.
    AnimationState* State(std::string_view name);
    const AnimationState* State(std::string_view name) const;

    /// Plays the clip from its current time (so a clip set to speed -1 and time = length plays
    /// backwards) and stops and rewinds the others. False, with a warning, for an unknown name.
    bool Play(std::string_view name);
    bool IsPlaying(std::string_view name) const;
    /// Any clip playing.
    bool IsPlaying() const;
    /// Stops and rewinds one clip / every clip.
    void Stop(std::string_view name);
    void Stop();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;
    void Advance(double seconds);

    // A deque, so the state a script holds on to stays put when more clips are added.
    std::deque<AnimationState> states_;
};

/// Steps every active Animator and Animation once a frame (see the note at the top).
class AnimationSystem : public EngineService {
public:
    explicit AnimationSystem(Engine& engine);

private:
    friend class Animator;
    friend class Animation;
    template <typename T>
    static void Add(std::vector<Handle<T>>& list, T& member);
    template <typename T>
    static void Remove(std::vector<Handle<T>>& list, T& member);
    void Step();

    Engine& engine_;
    std::vector<Handle<Animator>> animators_;
    std::vector<Handle<Animation>> animations_;
};

}  // namespace platform
