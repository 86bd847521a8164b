/*
 * Keeps time for two kinds of animation player: a state machine with parameters and transitions,
 * and a set of named clips with simple clocks. It only tracks which state or clip runs and how far
 * it has come. Both kinds join AnimationSystem's lists when enabled and leave when disabled, and
 * its Step, hooked into the Animation frame stage, advances them. Setters change the machine's
 * parameters between steps; Advance moves its time, tests the transitions against them and has
 * Begin start the first that is ready. States must be added before the transitions that name them.
 */
#include "platform/animation/animation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/base/math.h"

namespace platform {
namespace {

// Times are sums of float frame deltas; a mark reached within this margin counts as reached,
// so a two-second state is at its end after 120 frames of 1/60 s.
constexpr double kEpsilon = 1e-6;

std::string_view ParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

template <typename T>
void AnimationSystem::Add(std::vector<Handle<T>>& list, T& member) {
    // Compared by the object behind the handle, so a member added twice is still advanced once a
    // frame.
    const auto same = [&](const Handle<T>& h) { return h.Get() == &member; };
    if (std::none_of(list.begin(), list.end(), same)) list.emplace_back(&member);
}

template <typename T>
void AnimationSystem::Remove(std::vector<Handle<T>>& list, T& member) {
    std::erase_if(list, [&](const Handle<T>& h) { return h.Get() == &member; });
}

// ---------------------------------------------------------------- Animator: set-up

void Animator::AddState(std::string_view name, float lengthSeconds, bool loop) {
    // States are looked up by name and the first match wins, so a second one of the same name
    // could not be reached. The existing state keeps its length and loop setting.
    if (HasState(name)) {
        Logger().Warning("Animator already has a state \"" + std::string(name) + "\"");
        return;
    }
    double length = lengthSeconds;
    // The length must be above zero because Normalized divides by it.
    if (!std::isfinite(lengthSeconds) || lengthSeconds <= 0.0f) {
        Logger().Warning("Animator state \"" + std::string(name) +
                         "\" needs a positive length; 1 s taken");
        length = 1.0;
    }
    states_.push_back(State{std::string(name), length, loop});
    // The first state becomes the default and is entered at once, so an animator that was enabled
    // while it had no states still starts. Later states leave the default alone.
    if (defaultState_ < 0) {
        defaultState_ = 0;
        current_ = 0;
        time_ = 0.0;
    }
}

void Animator::AddTransition(AnimatorTransition transition) {
    // Here -1 stands both for any state and for a name that was not found; the check below tells
    // them apart by comparing the name with kAnyState.
    const int from = transition.from == kAnyState ? -1 : StateIndex(transition.from);
    const int to = StateIndex(transition.to);
    const std::string label =
        "Animator transition \"" + transition.from + "\" -> \"" + transition.to + "\"";
    if ((from < 0 && transition.from != kAnyState) || to < 0) {
        Logger().Warning(label + " names a missing state; not added");
        return;
    }
    // With neither, Ready would find nothing to refuse and the transition would be taken at the
    // first chance.
    if (transition.conditions.empty() && !transition.exitTime) {
        Logger().Warning(label + " has neither a condition nor an exit time; not added");
        return;
    }
    // A negative or non-finite duration becomes 0, which Begin treats as an instant cut.
    const double duration = std::isfinite(transition.duration)
                                ? std::max(0.0, static_cast<double>(transition.duration))
                                : 0.0;
    transitions_.push_back(
        Transition{from, to, std::move(transition.conditions), transition.exitTime, duration});
}

void Animator::SetDefaultState(std::string_view name) {
    const int index = StateIndex(name);
    if (index < 0) {
        Logger().Warning("Animator has no state \"" + std::string(name) + "\" to start in");
        return;
    }
    // Takes effect the next time the animator is enabled; the state now playing is not disturbed.
    defaultState_ = index;
}

bool Animator::HasState(std::string_view name) const {
    return StateIndex(name) >= 0;
}

// Transitions and the current and next states store this index, not the name, so a state must keep
// its position once added.
int Animator::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// ---------------------------------------------------------------- Animator: parameters

void Animator::AddParameter(std::string_view name, AnimatorParameterType type) {
    // Adding the same name and type again is silent and leaves the value as it is; only a
    // different type is reported.
    if (const Parameter* p = Find(name)) {
        if (p->type != type) {
            Logger().Warning("Animator parameter \"" + std::string(name) + "\" is already a " +
                             std::string(ParameterTypeName(p->type)));
        }
        return;
    }
    parameters_.push_back(Parameter{std::string(name), type});
}

bool Animator::HasParameter(std::string_view name) const {
    return Find(name) != nullptr;
}

const Animator::Parameter* Animator::Find(std::string_view name) const {
    for (const auto& p : parameters_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

// Setters create a missing parameter, and the first use fixes its type: after SetInteger on a new
// name, SetFloat on that name logs a warning and changes nothing.
Animator::Parameter* Animator::Settable(std::string_view name, AnimatorParameterType type) {
    for (auto& p : parameters_) {
        if (p.name != name) continue;
        if (p.type == type) return &p;
        Logger().Warning("Animator parameter \"" + std::string(name) + "\" is a " +
                         std::string(ParameterTypeName(p.type)) + ", not a " +
                         std::string(ParameterTypeName(type)) + "; left as it was");
        return nullptr;
    }
    parameters_.push_back(Parameter{std::string(name), type});
    return &parameters_.back();
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Parameter* p = Settable(name, AnimatorParameterType::Float)) {
        p->floatValue = value;
        // Forgets the speed built up by damped calls, so the next damped call starts from rest at
        // this value.
        p->velocity = 0.0f;
    }
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (Parameter* p = Settable(name, AnimatorParameterType::Float)) {
        // Moves part of the way on each call and keeps the speed in the parameter between calls.
        // It has to be called every frame, with that frame's delta, for the value to arrive.
        p->floatValue = mathf::SmoothDamp(p->floatValue, value, p->velocity, dampTime, deltaTime);
    }
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Parameter* p = Settable(name, AnimatorParameterType::Int)) p->intValue = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Parameter* p = Settable(name, AnimatorParameterType::Bool)) p->boolValue = value;
}

void Animator::SetTrigger(std::string_view name) {
    // Stays set until a transition that tests it with If is taken or ResetTrigger is called;
    // setting it twice before then counts once.
    if (Parameter* p = Settable(name, AnimatorParameterType::Trigger)) p->boolValue = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Parameter* p = Settable(name, AnimatorParameterType::Trigger)) p->boolValue = false;
}

// Unlike the setters, the getters neither create a parameter nor warn: a missing name or another
// type reads as zero or false.
float Animator::GetFloat(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->type == AnimatorParameterType::Float ? p->floatValue : 0.0f;
}

int Animator::GetInteger(std::string_view name) const {
    const Parameter* p = Find(name);
    return p && p->type == AnimatorParameterType::Int ? p->intValue : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const Parameter* p = Find(name);
    return p &&
           (p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger) &&
           p->boolValue;
}

// ---------------------------------------------------------------- Animator: playing

void Animator::Play(std::string_view state, float normalizedTime) {
    const int index = StateIndex(state);
    if (index < 0) {
        Logger().Warning("Animator has no state \"" + std::string(state) + "\" to play");
        return;
    }
    // Given as a share of the state's length: 0.5 of a 4 s state starts 2 s in. Negative and
    // non-finite values become 0, while values above 1 are kept, so 1.5 starts at 6 s.
    const double at = std::isfinite(normalizedTime) ? std::max(0.0f, normalizedTime) : 0.0;
    current_ = index;
    time_ = at * states_[static_cast<std::size_t>(index)].length;
    // Abandons a blend under way; otherwise the next steps would finish it and replace the state
    // just chosen.
    next_ = -1;
}

void Animator::CrossFade(std::string_view state, float durationSeconds) {
    const int index = StateIndex(state);
    if (index < 0) {
        Logger().Warning("Animator has no state \"" + std::string(state) + "\" to fade into");
        return;
    }
    const double duration =
        std::isfinite(durationSeconds) ? std::max(0.0, static_cast<double>(durationSeconds)) : 0.0;
    // No conditions are passed, so triggers that are set stay set for later transitions.
    Begin(index, duration, nullptr);
}

void Animator::Begin(int to, double duration, const std::vector<AnimatorCondition>* consumed) {
    if (consumed) {
        for (const auto& c : *consumed) {
            // Only If can have needed the trigger to be set; IfNot holds when it is clear, so
            // there is nothing to use up. Bool parameters are left alone as well.
            if (c.mode != AnimatorConditionMode::If) continue;
            for (auto& p : parameters_) {
                if (p.name == c.parameter && p.type == AnimatorParameterType::Trigger) {
                    p.boolValue = false;
                }
            }
        }
    }
    // With no time to blend, or no state to blend from, the target is entered at its start
    // straight away.
    if (duration <= 0.0 || current_ < 0) {
        current_ = to;
        time_ = 0.0;
        next_ = -1;
        return;
    }
    // The old state stays current, and is reported as such, until Advance ends the blend. If
    // another blend was running, its target is replaced and the blend clock starts again.
    next_ = to;
    nextTime_ = 0.0;
    blendElapsed_ = 0.0;
    blendDuration_ = duration;
}

// Not wrapped: 5 s into a 2 s state gives 2.5, two full loops and a half. The index must be valid,
// so callers rule out -1 first.
double Animator::Normalized(int state, double time) const {
    return time / states_[static_cast<std::size_t>(state)].length;
}

bool Animator::Ready(const Transition& t, double before, double after) const {
    if (t.exitTime) {
        // The exit time holds in the one step that reaches it, so conditions met later wait
        // for the next loop (or, on a state that does not loop, never come true).
        const double mark = *t.exitTime;
        const bool loops = states_[static_cast<std::size_t>(current_)].loop;
        // Subtracting the mark makes each crossing a step to the next whole number. For a mark of
        // 0.75, going from 1.7 to 1.8 gives 0.95 and 1.05, whose floors are 0 and 1, so it is
        // reached in the second loop. Marks of 1 or more, and states that do not loop, are met
        // once on the unwrapped time.
        const bool reached =
            loops && mark < 1.0
                ? std::floor(after + kEpsilon - mark) > std::floor(before + kEpsilon - mark)
                : before + kEpsilon < mark && after + kEpsilon >= mark;
        if (!reached) return false;
    }
    // All conditions must hold; an empty list leaves the exit time to decide alone. A condition on
    // a parameter that does not exist blocks the transition without a warning.
    for (const auto& c : t.conditions) {
        const Parameter* p = Find(c.parameter);
        if (!p) return false;
        const bool isFlag =
            p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger;
        const double number = p->type == AnimatorParameterType::Float ? p->floatValue
                              : p->type == AnimatorParameterType::Int
                                  ? static_cast<double>(p->intValue)
                                  : 0.0;
        const bool isNumber = !isFlag;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                holds = isFlag && p->boolValue;
                break;
            case AnimatorConditionMode::IfNot:
                holds = isFlag && !p->boolValue;
                break;
            case AnimatorConditionMode::Greater:
                holds = isNumber && number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = isNumber && number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Equality is for Int parameters only, with the float threshold rounded to the
                // nearest whole number; a Float parameter does not satisfy Equals or NotEqual.
                holds = p->type == AnimatorParameterType::Int &&
                        p->intValue == static_cast<int>(std::lround(c.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                holds = p->type == AnimatorParameterType::Int &&
                        p->intValue != static_cast<int>(std::lround(c.threshold));
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::Advance(double seconds) {
    if (current_ < 0) return;
    const double step = seconds * static_cast<double>(speed);
    // A state entered at its start counts its first step as reaching an exit time of 0.
    const double before = time_ > 0.0 ? Normalized(current_, time_) : -kEpsilon * 2.0;
    // A negative speed runs time backwards, but not below the start of the state.
    time_ = std::max(0.0, time_ + step);
    if (next_ >= 0) {
        // One transition at a time: the blend runs to its end before anything else is tested.
        nextTime_ = std::max(0.0, nextTime_ + step);
        // Counts the size of the step, so a blend also ends when speed is negative; at speed 0 it
        // stands still.
        blendElapsed_ += std::abs(step);
        if (blendElapsed_ + kEpsilon >= blendDuration_) {
            current_ = std::exchange(next_, -1);
            // The new state keeps the time it gained while blending: after a 0.25 s blend at 1/60
            // s a frame, 15 frames, it becomes current about 0.25 s in, not at 0.
            time_ = nextTime_;
        }
        return;
    }
    const double after = Normalized(current_, time_);
    // Transitions from any state are tested first, then the current state's, each in the
    // order they were added; the first that is ready is taken.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : transitions_) {
            const bool fromAny = t.from < 0;
            // The first pass takes only any-state transitions, and skips those leading to the
            // current state, or a bool left on would restart that state again and again. The
            // second takes only those leaving the current state. There a state may lead to itself,
            // since it was named on purpose as the start.
            if (pass == 0 ? !fromAny || t.to == current_ : t.from != current_) continue;
            if (Ready(t, before, after)) {
                // At most one transition is taken in a step, and time past the exit mark is not
                // carried over: the target starts at 0.
                Begin(t.to, t.duration, &t.conditions);
                return;
            }
        }
    }
}

// ---------------------------------------------------------------- Animator: queries

AnimatorStateInfo Animator::Info(int state, double time) const {
    // Covers an animator without states and, for the next state, an animator that is not blending;
    // both give an empty record.
    if (state < 0) return {};
    const State& s = states_[static_cast<std::size_t>(state)];
    return AnimatorStateInfo{s.name, static_cast<float>(s.length),
                             static_cast<float>(Normalized(state, time)), s.loop};
}

bool Animator::LayerOk(int layer) const {
    // Another layer is answered with a warning and an empty or false result, not with layer 0's
    // state.
    if (layer == 0) return true;
    Logger().Warning("Animator has only layer 0, not " + std::to_string(layer));
    return false;
}

AnimatorStateInfo Animator::GetCurrentState(int layer) const {
    return LayerOk(layer) ? Info(current_, time_) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextState(int layer) const {
    return LayerOk(layer) ? Info(next_, nextTime_) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    return LayerOk(layer) && next_ >= 0;
}

void Animator::OnEnable() {
    // Enabling an animator starts it over from its default state (a claim animation plays each
    // time its panel opens); parameters keep their values.
    current_ = defaultState_;
    time_ = 0.0;
    next_ = -1;
    AnimationSystem& system = Engine::Current().Get<AnimationSystem>();
    AnimationSystem::Add(system.animators_, *this);
}

void Animator::OnDisable() {
    // An animator may be disabled when there is no engine or no animation system; then there is no
    // list to leave.
    if (!Engine::HasCurrent()) return;
    if (AnimationSystem* system = Engine::Current().Find<AnimationSystem>()) {
        AnimationSystem::Remove(system->animators_, *this);
    }
}

// ---------------------------------------------------------------- Animation

Animation::Animation(const Animation& other) : Script(other) {
    for (const auto& s : other.states_) {
        // Length, wrap mode and speed are copied, but not the time or the playing flag, so a copy
        // does not carry on in the middle of a clip.
        AnimationState copy(s.name_, s.length_, s.wrapMode);
        copy.speed = s.speed;
        states_.push_back(std::move(copy));
    }
}

AnimationState& Animation::AddClip(std::string_view name, float lengthSeconds, WrapMode wrapMode) {
    // A known name returns its clip unchanged; the new length and wrap mode are ignored.
    if (AnimationState* existing = State(name)) return *existing;
    // A length of 0 is allowed here, unlike in Animator: Advance holds such a looping clip at 0
    // and ends any other on its first forward step.
    const float length = std::isfinite(lengthSeconds) ? std::max(0.0f, lengthSeconds) : 0.0f;
    states_.emplace_back(std::string(name), length, wrapMode);
    return states_.back();
}

AnimationState* Animation::State(std::string_view name) {
    for (auto& s : states_) {
        if (s.name_ == name) return &s;
    }
    return nullptr;
}

const AnimationState* Animation::State(std::string_view name) const {
    // The search itself only reads, so both versions can share it, and the result is const again
    // for the caller.
    return const_cast<Animation*>(this)->State(name);
}

bool Animation::Play(std::string_view name) {
    AnimationState* chosen = State(name);
    if (!chosen) {
        Logger().Warning("Animation on " + GetGameObject().Path() + " has no clip \"" +
                         std::string(name) + "\"");
        return false;
    }
    // One clip plays at a time: the others are stopped and rewound.
    for (auto& s : states_) {
        if (&s == chosen || !s.playing_) continue;
        s.playing_ = false;
        s.time = 0.0f;
    }
    // The time is left alone, so a clip already playing goes on instead of restarting, and one
    // whose time was set beforehand starts from there.
    chosen->playing_ = true;
    return true;
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = State(name);
    return s && s->playing_;
}

bool Animation::IsPlaying() const {
    return std::any_of(states_.begin(), states_.end(),
                       [](const AnimationState& s) { return s.playing_; });
}

void Animation::Stop(std::string_view name) {
    // An unknown name is ignored without a warning, unlike in Play.
    if (AnimationState* s = State(name)) {
        s->playing_ = false;
        s->time = 0.0f;
    }
}

void Animation::Stop() {
    for (auto& s : states_) {
        s.playing_ = false;
        s.time = 0.0f;
    }
}

void Animation::Advance(double seconds) {
    for (auto& s : states_) {
        if (!s.playing_) continue;
        const double step = seconds * static_cast<double>(s.speed);
        const double time = static_cast<double>(s.time) + step;
        const double length = s.length_;
        if (s.wrapMode == WrapMode::Loop) {
            // Floor wraps in both directions: for a 2 s clip, 2.5 becomes 0.5, and -0.25 when
            // running backwards becomes 1.75.
            s.time =
                length > 0.0 ? static_cast<float>(time - std::floor(time / length) * length) : 0.0f;
        } else if ((step > 0.0 && time + kEpsilon >= length) || (step < 0.0 && time <= kEpsilon)) {
            // Every wrap mode but Loop ends here, at the length going forwards or at 0 going
            // backwards. The clip is rewound, so once finished it reads 0 and not its length. To
            // run backwards it needs a start time above 0, or its first step ends it.
            s.playing_ = false;
            s.time = 0.0f;
        } else {
            s.time = static_cast<float>(time);
        }
    }
}

void Animation::OnEnable() {
    AnimationSystem& system = Engine::Current().Get<AnimationSystem>();
    AnimationSystem::Add(system.animations_, *this);
}

void Animation::OnDisable() {
    if (!Engine::HasCurrent()) return;
    if (AnimationSystem* system = Engine::Current().Find<AnimationSystem>()) {
        AnimationSystem::Remove(system->animations_, *this);
    }
}

// ---------------------------------------------------------------- AnimationSystem

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {
    engine.AddFrameHook(FrameStage::Animation, [this] { Step(); });
}

void AnimationSystem::Step() {
    const double scaled = engine_.time.deltaTime;
    const double real = engine_.time.unscaledDeltaTime;
    // Handles of destroyed objects go first, because the loops below use each handle without
    // testing it.
    std::erase_if(animators_, [](const Handle<Animator>& h) { return !h; });
    std::erase_if(animations_, [](const Handle<Animation>& h) { return !h; });
    for (const auto& animator : animators_) {
        if (!animator->IsActiveAndEnabled()) continue;
        // An animator set to unscaled time keeps moving while scaled time is slowed or stopped;
        // clips of Animation follow scaled time only.
        animator->Advance(animator->updateMode == AnimatorUpdateMode::UnscaledTime ? real : scaled);
    }
    for (const auto& animation : animations_) {
        if (animation->IsActiveAndEnabled()) animation->Advance(scaled);
    }
}

}  // namespace platform
