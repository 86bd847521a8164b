/*
 * Turns each animation request into a heap-held record and advances the live records once per
 * frame. A builder carries only an id and looks its record up on every call. When its delay has
 * passed, a record reads its start value, then each frame writes an eased blend of start and
 * target to the object, widget or callback, and finally reports completion. Cancelled and finished
 * records are marked dead and erased only outside a pass, so callbacks may start or cancel tweens
 * freely. The component on top remembers its object's starting state and restores it before asking
 * the service for a new run.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"

namespace platform {
namespace {

// Every kind keeps its start and target in a Vec4, so one blend formula in Apply serves them all.
constexpr Vec4 FromVec3(Vec3 v) { return {v.x, v.y, v.z, 0.0f}; }
constexpr Vec3 ToVec3(Vec4 v) { return {v.x, v.y, v.z}; }
constexpr Vec4 FromColor(Color c) { return {c.r, c.g, c.b, c.a}; }
constexpr Color ToColor(Vec4 v) { return {v.x, v.y, v.z, v.w}; }
// Single numbers ride in x; Begin, Apply and the axis kinds read nothing else from them.
constexpr Vec4 FromFloat(float f) { return {f, 0.0f, 0.0f, 0.0f}; }

// Keeps NaN and infinity out of the timing sums: a NaN duration becomes 0, so the tween finishes
// on its first due step.
float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

bool NeedsGraphic(TweenKind kind) { return kind == TweenKind::Color || kind == TweenKind::Alpha; }

// The default of 0 also answers for kinds that have no axis, so ask only for the three single-axis
// moves.
int AxisOf(TweenKind kind) {
    switch (kind) {
        case TweenKind::MoveLocalY: return 1;
        case TweenKind::MoveLocalZ: return 2;
        default: return 0;
    }
}

// Returns a reference into the caller's vector, so the same helper both reads and overwrites a
// coordinate.
float& Coordinate(Vec3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

}  // namespace

// Held by unique_ptr so its address survives growth of the list: Step keeps a reference to it
// while callbacks may add more tweens.
struct TweenSystem::Tween {
    int id = 0;
    TweenKind kind = TweenKind::Move;
    Handle<GameObject> target;
    Handle<Behaviour> widget;  // the graphic or image of colour, alpha and fill tweens
    Handle<Behaviour> owner;
    // Tells a tween that never had an owner from one whose owner is gone; the handle is empty in
    // both cases.
    bool owned = false;
    // Filled by Begin on the first due step, except for Value, whose start is set at creation.
    Vec4 from;
    // Rewritten once by Begin for relative tweens and for rotations.
    Vec4 to;
    // Both clocks are stamped at creation, so IgnoreTimeScale can pick either one afterwards.
    double bornScaled = 0.0;
    double bornReal = 0.0;
    float delay = 0.0f;
    float duration = 0.0f;
    platform::Ease ease = platform::Ease::Linear;
    LoopMode loop = LoopMode::None;
    // With a loop mode, 0 means endless; without one this is ignored and a single leg plays.
    int legs = 0;
    bool realTime = false;
    bool relative = false;
    bool begun = false;
    bool dead = false;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
    std::string message;
};

// ---------------------------------------------------------------- builder

TweenBuilder& TweenBuilder::Delay(float seconds) {
    // Id 0 from a refused start, or a tween already finished or cancelled, finds nothing, so the
    // call does nothing and the chain goes on.
    if (auto* t = system_ ? system_->Find(id_) : nullptr) {
        t->delay = std::max(0.0f, Finite(seconds, 0.0f));
    }
    return *this;
}

TweenBuilder& TweenBuilder::Ease(platform::Ease ease) {
    if (auto* t = system_ ? system_->Find(id_) : nullptr) t->ease = ease;
    return *this;
}

TweenBuilder& TweenBuilder::Loop(LoopMode mode, int legs) {
    if (auto* t = system_ ? system_->Find(id_) : nullptr) {
        t->loop = mode;
        // A negative count becomes 0, which loops without end.
        t->legs = std::max(0, legs);
    }
    return *this;
}

TweenBuilder& TweenBuilder::IgnoreTimeScale(bool ignore) {
    if (auto* t = system_ ? system_->Find(id_) : nullptr) t->realTime = ignore;
    return *this;
}

// Must be set before the first due step: Begin reads the flag once and later changes have no
// effect.
TweenBuilder& TweenBuilder::Relative() {
    if (auto* t = system_ ? system_->Find(id_) : nullptr) t->relative = true;
    return *this;
}

// Replaces any earlier callback. Only Complete runs it, so a cancelled tween or one whose target
// vanished never calls it.
TweenBuilder& TweenBuilder::OnComplete(std::function<void()> done) {
    if (auto* t = system_ ? system_->Find(id_) : nullptr) t->onComplete = std::move(done);
    return *this;
}

TweenBuilder& TweenBuilder::OnCompleteMessage(std::string_view operation) {
    if (auto* t = system_ ? system_->Find(id_) : nullptr) t->message = std::string(operation);
    return *this;
}

TweenBuilder& TweenBuilder::Owner(Behaviour& owner) {
    if (auto* t = system_ ? system_->Find(id_) : nullptr) {
        t->owner = Handle<Behaviour>(&owner);
        t->owned = true;
    }
    return *this;
}

// ---------------------------------------------------------------- service

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {
    // The lambda keeps a bare `this`, so the system must stay in place for as long as the engine
    // runs this stage.
    engine.AddFrameHook(FrameStage::Tweens, [this] { StepAll(); });
}

TweenSystem::~TweenSystem() = default;

TweenBuilder TweenSystem::Move(GameObject& object, Vec3 to, float duration) {
    return Add(TweenKind::Move, object, FromVec3(to), duration);
}

TweenBuilder TweenSystem::MoveLocal(GameObject& object, Vec3 to, float duration) {
    return Add(TweenKind::MoveLocal, object, FromVec3(to), duration);
}

TweenBuilder TweenSystem::MoveLocalX(GameObject& object, float to, float duration) {
    return Add(TweenKind::MoveLocalX, object, FromFloat(to), duration);
}

TweenBuilder TweenSystem::MoveLocalY(GameObject& object, float to, float duration) {
    return Add(TweenKind::MoveLocalY, object, FromFloat(to), duration);
}

TweenBuilder TweenSystem::MoveLocalZ(GameObject& object, float to, float duration) {
    return Add(TweenKind::MoveLocalZ, object, FromFloat(to), duration);
}

TweenBuilder TweenSystem::Rotate(GameObject& object, Vec3 localEulerTo, float duration) {
    return Add(TweenKind::Rotate, object, FromVec3(localEulerTo), duration);
}

TweenBuilder TweenSystem::Scale(GameObject& object, Vec3 to, float duration) {
    return Add(TweenKind::Scale, object, FromVec3(to), duration);
}

TweenBuilder TweenSystem::PunchScale(GameObject& object, Vec3 amount, float duration) {
    return Add(TweenKind::Scale, object, FromVec3(amount), duration)
        .Relative()
        .Ease(platform::Ease::Punch);
}

TweenBuilder TweenSystem::Value(Behaviour& owner, float from, float to, float duration,
                                std::function<void(float)> onUpdate) {
    TweenBuilder made = Add(TweenKind::Value, owner.GetGameObject(), FromFloat(to), duration);
    if (Tween* t = Find(made.Id())) {
        t->from = FromFloat(from);
        t->onUpdate = std::move(onUpdate);
    }
    // Ties the callback to its owner: once the owner is gone, Step drops the tween without calling
    // it.
    return made.Owner(owner);
}

TweenBuilder TweenSystem::Color(GameObject& object, platform::Color to, float duration) {
    return Add(TweenKind::Color, object, FromColor(to), duration);
}

TweenBuilder TweenSystem::Alpha(GameObject& object, float to, float duration) {
    return Add(TweenKind::Alpha, object, FromFloat(to), duration);
}

TweenBuilder TweenSystem::Fill(GameObject& object, float to, float duration) {
    return Add(TweenKind::Fill, object, FromFloat(to), duration);
}

TweenBuilder TweenSystem::Start(TweenKind kind, GameObject& object, Vec4 to, float duration) {
    // No callback can be passed along this route, so the kind is refused with id 0, which callers
    // can test.
    if (kind == TweenKind::Value) {
        engine_.log.Error("A value tween of " + object.Path() +
                          " needs an update callback; it was not started");
        return {this, 0};
    }
    return Add(kind, object, to, duration);
}

TweenBuilder TweenSystem::Add(TweenKind kind, GameObject& object, Vec4 to, float duration) {
    Handle<Behaviour> widget;
    if (NeedsGraphic(kind)) {
        widget = object.GetComponent<Graphic>();
        if (!widget) {
            engine_.log.Error("Colour tween of " + object.Path() + " finds no text or image there");
            return {this, 0};
        }
    } else if (kind == TweenKind::Fill) {
        widget = object.GetComponent<Image>();
        if (!widget) {
            engine_.log.Error("Fill tween of " + object.Path() + " finds no image there");
            return {this, 0};
        }
    }
    auto tween = std::make_unique<Tween>();
    tween->id = nextId_;
    // Wraps to 1 instead of overflowing, and skips 0 because that id means no tween.
    nextId_ = nextId_ == std::numeric_limits<int>::max() ? 1 : nextId_ + 1;
    tween->kind = kind;
    tween->target = Handle<GameObject>(&object);
    tween->widget = std::move(widget);
    tween->to = to;
    // A negative duration is kept here; Step treats it like 0.
    tween->duration = Finite(duration, 0.0f);
    tween->bornScaled = engine_.time.time;
    tween->bornReal = engine_.time.realtimeSinceStartup;
    // Copied now because the pointer is empty after the move into the list.
    const int id = tween->id;
    tweens_.push_back(std::move(tween));
    return {this, id};
}

// Dead entries count as absent, so a tween's completion callback already sees its own id as
// finished. The pointer holds only until Prune erases the entry.
TweenSystem::Tween* TweenSystem::Find(int id) const {
    if (id == 0) return nullptr;
    for (const auto& t : tweens_) {
        if (t->id == id && !t->dead) return t.get();
    }
    return nullptr;
}

// Leaves the object at its last applied value and does not report completion. During a pass the
// entry is only marked, and StepAll erases it at the end.
bool TweenSystem::Cancel(int id) {
    Tween* t = Find(id);
    if (!t) return false;
    t->dead = true;
    Prune();
    return true;
}

// Also catches Value tweens whose owner sits on this object, since that object is their target.
int TweenSystem::Cancel(const GameObject& object) {
    int count = 0;
    for (const auto& t : tweens_) {
        if (!t->dead && t->target.Get() == &object) {
            t->dead = true;
            ++count;
        }
    }
    Prune();
    return count;
}

bool TweenSystem::IsTweening(int id) const { return Find(id) != nullptr; }

// True during the delay as well, before anything has moved.
bool TweenSystem::IsTweening(const GameObject& object) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& t) { return !t->dead && t->target.Get() == &object; });
}

int TweenSystem::Count() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [](const auto& t) { return !t->dead; }));
}

void TweenSystem::Prune() {
    // Entries stay put while a pass runs: a callback may still be running inside one of them.
    if (stepping_) return;
    std::erase_if(tweens_, [](const auto& t) { return t->dead; });
}

void TweenSystem::StepAll() {
    stepping_ = true;
    // Tweens started by a callback of this pass wait for the next frame.
    const std::size_t count = tweens_.size();
    // Goes by index because a callback may grow the vector and invalidate iterators.
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tween = *tweens_[i];
        // A callback earlier in this pass may have cancelled it.
        if (!tween.dead) Step(tween);
    }
    stepping_ = false;
    Prune();
}

// Reads the start after the delay, not at creation, so a delayed tween picks up wherever the
// object is by then. Step has already checked that target and widget exist.
bool TweenSystem::Begin(Tween& t) {
    GameObject& object = *t.target;
    const Transform& transform = object.GetTransform();
    switch (t.kind) {
        case TweenKind::Move: t.from = FromVec3(transform.Position()); break;
        case TweenKind::MoveLocal: t.from = FromVec3(transform.LocalPosition()); break;
        case TweenKind::MoveLocalX:
        case TweenKind::MoveLocalY:
        case TweenKind::MoveLocalZ: {
            Vec3 p = transform.LocalPosition();
            t.from = FromFloat(Coordinate(p, AxisOf(t.kind)));
            break;
        }
        case TweenKind::Rotate: t.from = FromVec3(transform.LocalEulerAngles()); break;
        case TweenKind::Scale: t.from = FromVec3(transform.LocalScale()); break;
        case TweenKind::Value: break;  // its start was given
        case TweenKind::Color:
            // The cast holds because Add stored a Graphic for Color and Alpha, and an Image for
            // Fill.
            t.from = FromColor(static_cast<Graphic&>(*t.widget).color);
            break;
        case TweenKind::Alpha:
            t.from = FromFloat(static_cast<Graphic&>(*t.widget).color.a);
            break;
        case TweenKind::Fill:
            t.from = FromFloat(static_cast<Image&>(*t.widget).FillAmount());
            break;
    }
    // A relative rotation skips the nearest-angle step, so a relative 720 makes two full turns. An
    // absolute turn from 350 to 10 gets the target 350 + 20 = 370.
    if (t.relative && t.kind != TweenKind::Value) {
        t.to = t.from + t.to;
    } else if (t.kind == TweenKind::Rotate) {
        // Angles read back from a rotation lie in [0, 360); aiming at the nearest equivalent
        // of the target stops a turn from 350 to 10 degrees going the long way round.
        t.to = {t.from.x + mathf::DeltaAngle(t.from.x, t.to.x),
                t.from.y + mathf::DeltaAngle(t.from.y, t.to.y),
                t.from.z + mathf::DeltaAngle(t.from.z, t.to.z), 0.0f};
    }
    // Keeps later steps from reading the start again, which would shift it every frame and add a
    // relative amount repeatedly.
    t.begun = true;
    return true;
}

void TweenSystem::Apply(Tween& t, float eased) {
    // The eased factor is not clamped, so Back, Elastic and Spring can pass the target: from 10 to
    // 20, a factor of 1.1 gives 21.
    const Vec4 v = t.from + (t.to - t.from) * eased;
    GameObject& object = *t.target;
    Transform& transform = object.GetTransform();
    switch (t.kind) {
        case TweenKind::Move: transform.SetPosition(ToVec3(v)); break;
        case TweenKind::MoveLocal: transform.SetLocalPosition(ToVec3(v)); break;
        case TweenKind::MoveLocalX:
        case TweenKind::MoveLocalY:
        case TweenKind::MoveLocalZ: {
            // The other two coordinates are read afresh each step, so X and Y tweens can run on
            // one object together.
            Vec3 p = transform.LocalPosition();
            Coordinate(p, AxisOf(t.kind)) = v.x;
            transform.SetLocalPosition(p);
            break;
        }
        case TweenKind::Rotate: transform.SetLocalEulerAngles(ToVec3(v)); break;
        case TweenKind::Scale: transform.SetLocalScale(ToVec3(v)); break;
        case TweenKind::Value:
            // May cancel this very tween, which is why Step tests `dead` after Apply.
            if (t.onUpdate) t.onUpdate(v.x);
            break;
        case TweenKind::Color: static_cast<Graphic&>(*t.widget).color = ToColor(v); break;
        // Writes alpha alone, leaving red, green and blue to whatever else changes them.
        case TweenKind::Alpha: static_cast<Graphic&>(*t.widget).color.a = v.x; break;
        case TweenKind::Fill: static_cast<Image&>(*t.widget).SetFillAmount(v.x); break;
    }
}

void TweenSystem::Step(Tween& t) {
    const bool widgetGone = (NeedsGraphic(t.kind) || t.kind == TweenKind::Fill) && !t.widget;
    if (!t.target || widgetGone || (t.owned && !t.owner)) {
        t.dead = true;  // what it animated is gone: nothing to finish, nobody to tell
        return;
    }
    const double now = t.realTime ? engine_.time.realtimeSinceStartup : engine_.time.time;
    // Seconds since the delay ran out; negative while still waiting.
    const double local = now - (t.realTime ? t.bornReal : t.bornScaled) - t.delay;
    // The tolerance lets a start that rounding leaves a hair short happen this frame.
    if (local + kTimeEpsilon < 0.0) return;
    if (!t.begun) Begin(t);

    const double duration = t.duration;
    // Jumps to the curve's end and avoids dividing by zero. Loop settings are not consulted, so
    // even an endless loop completes here.
    if (duration <= 0.0) {
        Apply(t, EaseAt(t.ease, 1.0f));
        if (!t.dead) Complete(t);
        return;
    }
    // Whole legs finished so far: at 1.2 s with 0.5 s legs this is 2, and the progress below is
    // (1.2 - 1.0) / 0.5 = 0.4.
    const double legsDone = std::floor((local + kTimeEpsilon) / duration);
    const bool looping = t.loop != LoopMode::None;
    const double legCount = looping ? static_cast<double>(t.legs) : 1.0;
    const auto forwardOn = [&](double leg) {
        // Legs count from 0; in ping-pong the odd ones run backwards.
        return t.loop != LoopMode::PingPong || std::fmod(leg, 2.0) == 0.0;
    };
    if (legCount > 0.0 && legsDone >= legCount) {
        // Lands exactly on the last leg's end however late the frame. Two ping-pong legs end on
        // leg 1, back at the start; three end on leg 2, at the target.
        Apply(t, EaseAt(t.ease, forwardOn(legCount - 1.0) ? 1.0f : 0.0f));
        if (!t.dead) Complete(t);
        return;
    }
    // Clamped because the tolerance can count a leg as done slightly early, making the remainder
    // just below 0.
    const float progress =
        mathf::Clamp01(static_cast<float>((local - legsDone * duration) / duration));
    // A backward leg retraces the same curve: a quarter of the way back it shows the value at
    // 0.75.
    Apply(t, EaseAt(t.ease, forwardOn(legsDone) ? progress : 1.0f - progress));
}

void TweenSystem::Complete(Tween& t) {
    t.dead = true;
    // Taken out first: the callback may start the next tween on the same object (a pulse's
    // steps call each other), and it must see this one as finished.
    auto done = std::move(t.onComplete);
    const std::string message = std::move(t.message);
    Handle<GameObject> target = t.target;
    if (done) done();
    // Checked again because the callback may have destroyed the object.
    if (!message.empty() && target) {
        target->SendMessage(message, Arg{}, SendMessageOptions::DontRequireReceiver);
    }
}

// ---------------------------------------------------------------- TweenAnimation

int TweenAnimation::RestartById(GameObject& object, std::string_view id) {
    int count = 0;
    for (TweenAnimation* animation : object.GetComponents<TweenAnimation>()) {
        // Several animations may share an id; those the service refused are not counted.
        if (animation->id == id && animation->Restart()) ++count;
    }
    return count;
}

int TweenAnimation::CancelById(GameObject& object, std::string_view id) {
    int count = 0;
    for (TweenAnimation* animation : object.GetComponents<TweenAnimation>()) {
        if (animation->id != id) continue;
        // Asked before Cancel, which clears the id this depends on.
        if (animation->IsPlaying()) ++count;
        animation->Cancel();
    }
    return count;
}

// Records each value only once, so replays begin from the original state and not from where an
// interrupted run stopped.
void TweenAnimation::TakeStart() {
    const Transform& transform = GetTransform();
    if (!start_.taken) {
        start_.taken = true;
        start_.position = transform.Position();
        start_.localPosition = transform.LocalPosition();
        start_.localEuler = transform.LocalEulerAngles();
        start_.localScale = transform.LocalScale();
    }
    // A widget added after this component woke is read the first time it is needed.
    if (!start_.color) {
        if (const auto* graphic = GetComponent<Graphic>()) start_.color = graphic->color;
    }
    if (!start_.fill) {
        if (const auto* image = GetComponent<Image>()) start_.fill = image->FillAmount();
    }
}

void TweenAnimation::Awake() { TakeStart(); }

// Puts the object back before starting, because the service reads the start value from the object
// itself. False means the service refused the tween; the restored state stays.
bool TweenAnimation::Restart() {
    Cancel();
    TakeStart();
    GameObject& object = GetGameObject();
    Transform& transform = GetTransform();
    Vec4 target = FromVec3(to);
    switch (kind) {
        case TweenKind::Move: transform.SetPosition(start_.position); break;
        case TweenKind::MoveLocal: transform.SetLocalPosition(start_.localPosition); break;
        case TweenKind::MoveLocalX:
        case TweenKind::MoveLocalY:
        case TweenKind::MoveLocalZ: {
            const int axis = AxisOf(kind);
            Vec3 p = transform.LocalPosition();
            Vec3 start = start_.localPosition;
            // Restores only the animated axis, so movement along the others is kept.
            Coordinate(p, axis) = Coordinate(start, axis);
            transform.SetLocalPosition(p);
            target = FromFloat(toValue);
            break;
        }
        case TweenKind::Rotate: transform.SetLocalEulerAngles(start_.localEuler); break;
        case TweenKind::Scale: transform.SetLocalScale(start_.localScale); break;
        case TweenKind::Value: break;  // refused by the service below
        case TweenKind::Color:
            if (auto* graphic = GetComponent<Graphic>(); graphic && start_.color) {
                graphic->color = *start_.color;
            }
            target = FromColor(toColor);
            break;
        case TweenKind::Alpha:
            if (auto* graphic = GetComponent<Graphic>(); graphic && start_.color) {
                graphic->color.a = start_.color->a;
            }
            target = FromFloat(toValue);
            break;
        case TweenKind::Fill:
            if (auto* image = GetComponent<Image>(); image && start_.fill) {
                image->SetFillAmount(*start_.fill);
            }
            target = FromFloat(toValue);
            break;
    }
    TweenBuilder tween = Tweens().Start(kind, object, target, duration);
    // The running id is still 0 from the Cancel above, so the component reads as not playing.
    if (tween.Id() == 0) return false;
    // In time even when called from a tween callback, since a new tween is first stepped in a
    // later pass.
    tween.Delay(delay).Ease(ease).Loop(loop, loopLegs).IgnoreTimeScale(ignoreTimeScale);
    if (relative) tween.Relative();
    if (!onCompleteMessage.empty()) tween.OnCompleteMessage(onCompleteMessage);
    running_.id = tween.Id();
    return true;
}

void TweenAnimation::Cancel() {
    if (running_.id == 0) return;
    // At shutdown the service may be gone already, or never have been made.
    if (auto* tweens = Engine::Current().Find<TweenSystem>()) tweens->Cancel(running_.id);
    running_.id = 0;
}

// The stored id is not cleared when a tween finishes by itself, so the service has to confirm it
// is still live.
bool TweenAnimation::IsPlaying() const {
    auto* tweens = Engine::Current().Find<TweenSystem>();
    return running_.id != 0 && tweens && tweens->IsTweening(running_.id);
}

void TweenAnimation::OnEnable() {
    if (playOnEnable) Restart();
}

// Enabling again does not resume: with playOnEnable the animation replays from its recorded start.
void TweenAnimation::OnDisable() { Cancel(); }

void TweenAnimation::OnDestroy() { Cancel(); }

}  // namespace platform
