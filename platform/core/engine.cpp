/*
 * Drives the game frame by frame and carries components from Awake to OnDestroy. Frame moves the
 * clocks, then goes through the stages in a fixed order: hooks, per-frame lists, delayed calls,
 * step routines and, near the end, the destroy queue. Waking an object tree puts its components on
 * the lists and queues their Start; switching it off takes them out again. Scripts may add,
 * disable or destroy things while a pass is running, so the passes mark entries, walk copies or
 * fix their count first, and tidy up afterwards.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace platform {
namespace {

// Times are running sums of doubles, and ten additions of 0.1 end just under 1.0. The margin keeps
// such a shortfall from delaying a due call or a fixed step by a whole frame.
bool Reached(double now, double due) { return now + kTimeEpsilon >= due; }

}  // namespace

Engine* Engine::current_ = nullptr;

Engine::Engine(EngineConfig config)
    : random(config.seed),
      application(log),
      analytics(log),
      scenes(*this),
      config_(std::move(config)) {
    // Engines nest like a stack: each remembers the one it replaced and the destructor puts it
    // back, so they must end in the reverse order of their making. The body reads config_, because
    // the parameter has been moved from.
    previous_ = current_;
    current_ = this;
    log.SetEcho(config_.echoLog);
    time.SetLog(&log);
    if (config_.clockStart) {
        clock = std::make_unique<ManualClock>(*config_.clockStart);
    } else {
        clock = std::make_unique<SystemClock>();
    }
    prefs = config_.storeFile.empty() ? std::make_unique<PrefsStore>(log)
                                      : std::make_unique<PrefsStore>(config_.storeFile, log);
}

Engine::~Engine() {
    // Scripts see their OnDisable and OnDestroy at shutdown, as at a scene change.
    UnloadScene(scenes.ActiveScene());
    // The persistent scene goes second, so objects of the active scene can still reach the kept
    // ones in their last callbacks. Routine frames, hooks and services are released only after
    // both.
    UnloadScene(scenes.PersistentScene());
    for (auto& entry : routines_) {
        if (entry->handle) entry->handle.destroy();
    }
    routines_.clear();
    for (auto& hooks : hooks_) hooks.clear();
    holds_.clear();
    // Services go in the reverse order of their making: a later one may use an earlier one.
    while (!services_.empty()) services_.pop_back();
    current_ = previous_;
}

Engine& Engine::Current() {
    // Code that may run without an engine must ask HasCurrent first.
    assert(current_ && "no engine is running");
    return *current_;
}

bool Engine::HasCurrent() { return current_ != nullptr; }

void Engine::AddFrameHook(FrameStage stage, std::function<void()> hook) {
    // Each hook has its own heap allocation, so when a running hook adds another and the vector
    // grows, only pointers move and the function being executed stays where it is.
    hooks_[static_cast<std::size_t>(stage)].push_back(
        std::make_unique<std::function<void()>>(std::move(hook)));
}

void Engine::RunHooks(FrameStage stage) {
    stage_ = stage;
    // By index, reading the size each time: a hook may add hooks to this very list.
    auto& hooks = hooks_[static_cast<std::size_t>(stage)];
    for (std::size_t i = 0; i < hooks.size(); ++i) {
        std::function<void()>& run = *hooks[i];
        run();
    }
}

void Engine::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

void Engine::Frame(std::optional<double> realDelta) {
    // The stages in the order of FrameStage's declaration; its comments say why each is where.
    const double real = std::max(0.0, realDelta.value_or(config_.frameDelta));
    ++time.frameCount;
    time.unscaledDeltaTime = static_cast<float>(real);
    // The device's own clock goes on whatever the game does.
    if (auto* manual = dynamic_cast<ManualClock*>(clock.get())) {
        manual->AdvanceFrame(real);
    }
    // Asked after frameCount and the manual clock have moved but before game time does, so a held
    // frame is counted while time.time and realtimeSinceStartup stand still.
    if (PlayHeld()) {
        HeldFrame();
        return;
    }
    time.realtimeSinceStartup += real;
    // The cap applies before the scale. A real delta of 0.5 with a maximum of 0.1 and a scale of 2
    // advances game time by 0.2, while realtimeSinceStartup has gained the full 0.5.
    const double scaled = std::min(real, static_cast<double>(time.MaximumDeltaTime())) *
                          static_cast<double>(time.TimeScale());
    time.deltaTime = static_cast<float>(scaled);
    time.time += scaled;
    // Moves a fifth of the way towards the new delta each time: from 0.02, a frame of 0.03 gives
    // 0.022. Frame 1 has nothing to blend with and takes its delta whole.
    time.smoothDeltaTime = time.frameCount == 1
                               ? time.deltaTime
                               : time.smoothDeltaTime + (time.deltaTime - time.smoothDeltaTime) * 0.2f;
    stage_ = FrameStage::FrameStart;
    FlushStarts();
    RunHooks(FrameStage::FrameStart);

    const float frameDelta = time.deltaTime;
    const double step = time.FixedDeltaTime();
    // Scripts that read deltaTime inside a fixed step get the step length; the frame's own value
    // is put back after the loop.
    time.inFixedTimeStep = true;
    time.deltaTime = time.FixedDeltaTime();
    // Catches up in whole steps and carries the rest over. With a step of 0.02, a first frame of
    // 0.05 runs two steps and leaves 0.01; a second one reaches 0.10 and runs three. A frame that
    // adds no game time and has no remainder due runs none.
    while (Reached(time.time, time.fixedTime + step)) {
        time.fixedTime += step;
        stage_ = FrameStage::FixedUpdate;
        fixedUpdates_.Walk([](Behaviour& b) {
            if (b.live_ && b.started_) b.FixedUpdate();
        });
        RunHooks(FrameStage::FixedUpdate);
        RunHooks(FrameStage::PhysicsStep);
    }
    time.inFixedTimeStep = false;
    time.deltaTime = frameDelta;

    RunHooks(FrameStage::Input);
    RunHooks(FrameStage::TouchInput);
    RunHooks(FrameStage::AdDelivery);
    RunHooks(FrameStage::UiEvents);
    RunHooks(FrameStage::PhysicsSync);

    stage_ = FrameStage::Update;
    // A second flush, for components enabled since the first one by fixed steps or by the input
    // and interface hooks: they get Start before their first Update, in this same frame.
    FlushStarts();
    updates_.Walk([](Behaviour& b) {
        // A component enabled after the flush has not started yet, so it is passed over until a
        // later flush has run its Start.
        if (b.live_ && b.started_) b.Update();
    });
    RunHooks(FrameStage::Update);
    stage_ = FrameStage::DelayedCalls;
    RunDelayedCalls();
    RunHooks(FrameStage::DelayedCalls);
    stage_ = FrameStage::Routines;
    RunRoutines();
    RunHooks(FrameStage::Routines);

    RunHooks(FrameStage::Tweens);
    RunHooks(FrameStage::Navigation);
    RunHooks(FrameStage::Animation);
    RunHooks(FrameStage::Particles);
    RunHooks(FrameStage::Audio);

    stage_ = FrameStage::LateUpdate;
    lateUpdates_.Walk([](Behaviour& b) {
        if (b.live_ && b.started_) b.LateUpdate();
    });
    RunHooks(FrameStage::LateUpdate);
    stage_ = FrameStage::EndOfFrame;
    // Due objects are gone before the scenes take their end-of-frame turn and before the Render
    // hooks run, so neither meets an object whose destruction was due.
    RunDestroyQueue();
    scenes.EndOfFrame();
    RunHooks(FrameStage::EndOfFrame);
    RunHooks(FrameStage::Render);
    stage_.reset();
}

void Engine::HoldPlayWhile(std::function<bool()> holding) {
    // An empty function is dropped here, because PlayHeld would throw std::bad_function_call on
    // calling it.
    if (holding) holds_.push_back(std::move(holding));
}

bool Engine::PlayHeld() const {
    // Stops at the first condition that holds, so later ones may not be asked in a given frame and
    // must not rely on being called.
    return std::any_of(holds_.begin(), holds_.end(), [](const std::function<bool()>& h) { return h(); });
}

void Engine::HeldFrame() {
    // Real-time waits, tweens and sounds all read realtimeSinceStartup, so leaving it where it
    // was is what keeps them where they were, as when the game was in the background.
    time.deltaTime = 0.0f;
    // Keys and touches made under the hold are taken here, so none acts on the game afterwards.
    RunHooks(FrameStage::Input);
    RunHooks(FrameStage::TouchInput);
    RunHooks(FrameStage::AdDelivery);
    RunHooks(FrameStage::UiEvents);
    // A destruction already due still happens: an advert whose object goes is over, and must
    // not hold the game for ever. Timed ones wait on game time, which stands still.
    stage_ = FrameStage::EndOfFrame;
    RunDestroyQueue();
    RunHooks(FrameStage::Render);
    stage_.reset();
}

// ---------------------------------------------------------------- per-frame lists

void Engine::BehaviourList::Add(Behaviour& b) {
    // slots_ holds this list's view of the component: -1 when absent, -2 when waiting in pending_,
    // otherwise its index in items_. Adding a component that is already in or waiting does
    // nothing.
    if (b.slots_[slot_] != -1) return;
    if (walking_) {
        b.slots_[slot_] = -2;  // waiting in pending_
        pending_.push_back(&b);
        return;
    }
    b.slots_[slot_] = static_cast<int>(items_.size());
    items_.push_back(&b);
}

void Engine::BehaviourList::Remove(Behaviour& b) {
    const int slot = b.slots_[slot_];
    if (slot == -1) return;
    if (slot == -2) {
        pending_.erase(std::find(pending_.begin(), pending_.end(), &b));
    } else {
        // Leaves a hole instead of erasing, so a walk in progress neither skips nor repeats a
        // neighbour and the other components' stored indexes stay right.
        items_[static_cast<std::size_t>(slot)] = nullptr;
        ++holes_;
    }
    b.slots_[slot_] = -1;
    if (!walking_) Settle();
}

template <typename F>
void Engine::BehaviourList::Walk(F&& visit) {
    walking_ = true;
    // items_ cannot grow during the walk, since Add diverts to pending_. A component added by a
    // visit is therefore first visited in the next walk.
    const std::size_t count = items_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (Behaviour* b = items_[i]) visit(*b);
    }
    walking_ = false;
    Settle();
}

void Engine::BehaviourList::Settle() {
    // Closes holes in order and rewrites the stored indexes: [A, hole, C] becomes [A, C] and C's
    // slot goes from 2 to 1. Components that waited are then appended, so existing ones keep their
    // place before newcomers.
    if (holes_ > 0) {
        std::size_t out = 0;
        for (Behaviour* b : items_) {
            if (!b) continue;
            b->slots_[slot_] = static_cast<int>(out);
            items_[out++] = b;
        }
        items_.resize(out);
        holes_ = 0;
    }
    for (Behaviour* b : pending_) {
        b->slots_[slot_] = static_cast<int>(items_.size());
        items_.push_back(b);
    }
    pending_.clear();
}

// ---------------------------------------------------------------- lifecycle

void Engine::GoLive(Scene& scene) {
    // Set before anything wakes, because ComponentAdded and ComponentEnabledChanged ignore a scene
    // that is not live, and an Awake below may add or enable components.
    scene.live_ = true;
    // Walked from a copy: a root that keeps itself across loads as it wakes leaves the list,
    // and an index into it would then skip the root after it. Objects are only ever destroyed
    // at the end of a frame, so every root copied is still there when its turn comes.
    std::vector<GameObject*> roots;
    roots.reserve(scene.roots_.size());
    for (const auto& root : scene.roots_) roots.push_back(root.get());
    for (GameObject* root : roots) {
        if (root->activeSelf_) ActivateTree(*root);
    }
    // Objects the builder kept across loads woke above with the rest of the scene; now they move.
    auto keep = std::move(wakeWithScene_);
    wakeWithScene_.clear();
    for (auto& object : keep) {
        if (object) DontDestroyOnLoad(object.Get());
    }
}

void Engine::ActivateTree(GameObject& object) {
    // Walked by index with the size read each time, since an Awake may add components. One added
    // that way has already been woken by ComponentAdded, and the awoken_ and live_ tests keep it
    // from being woken twice.
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.ActiveInHierarchy()) return;  // an earlier script switched it off again
        Behaviour& b = *object.components_[i];
        if (b.destroyQueued_) continue;
        if (!b.awoken_) {
            // Marked before the call, so an Awake that causes its own object to be activated again
            // does not run a second time.
            b.awoken_ = true;
            b.Awake();
            if (!object.ActiveInHierarchy()) return;
        }
        if (b.enabled_ && !b.live_) EnableBehaviour(b);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        if (!object.ActiveInHierarchy()) return;
        GameObject& child = *object.children_[i];
        if (child.activeSelf_ && !child.destroyQueued_) ActivateTree(child);
    }
}

void Engine::DeactivateTree(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Behaviour& b = *object.components_[i];
        // Routines end on disabled components too, as a routine depends on its object being active
        // and not on enabled_. Delayed calls are left alone.
        StopRoutines(b, std::nullopt);
        if (b.live_) DisableBehaviour(b);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        GameObject& child = *object.children_[i];
        if (child.activeSelf_) DeactivateTree(child);
    }
}

void Engine::EnableBehaviour(Behaviour& b) {
    // The state and the lists are complete before OnEnable runs, so a script that disables itself
    // there is seen as live and DisableBehaviour can undo everything.
    b.live_ = true;
    const unsigned mask = b.UpdateMask();
    if (mask & Behaviour::kUpdate) updates_.Add(b);
    if (mask & Behaviour::kLateUpdate) lateUpdates_.Add(b);
    if (mask & Behaviour::kFixedUpdate) fixedUpdates_.Add(b);
    // A component enabled, disabled and enabled again before a flush is queued twice; FlushStarts
    // skips the second entry because started_ is set by then.
    if (!b.started_) pendingStarts_.emplace_back(&b);
    b.OnEnable();
}

void Engine::DisableBehaviour(Behaviour& b) {
    b.live_ = false;
    updates_.Remove(b);
    lateUpdates_.Remove(b);
    fixedUpdates_.Remove(b);
    b.OnDisable();
}

void Engine::ComponentAdded(Behaviour& b) {
    GameObject& object = *b.gameObject_;
    // Nothing is lost by returning: a component added to an inactive object or to a scene still
    // being built is woken by ActivateTree when its turn comes.
    if (!object.scene_ || !object.scene_->IsLive() || !object.ActiveInHierarchy()) return;
    b.awoken_ = true;
    b.Awake();
    // Awake may have changed the answer: the script may have disabled itself, switched its object
    // off, or already gone live through ComponentEnabledChanged.
    if (b.enabled_ && !b.live_ && object.ActiveInHierarchy() && !b.destroyQueued_) {
        EnableBehaviour(b);
    }
}

void Engine::ComponentEnabledChanged(Behaviour& b) {
    GameObject& object = *b.gameObject_;
    if (!object.scene_ || !object.scene_->IsLive() || !object.ActiveInHierarchy()) return;
    if (b.destroyQueued_) return;
    if (b.enabled_ && !b.live_) {
        // Happens when an earlier script's Awake enables a component whose turn in ActivateTree
        // has not come; it wakes here and is skipped there.
        if (!b.awoken_) {
            b.awoken_ = true;
            b.Awake();
        }
        EnableBehaviour(b);
    } else if (!b.enabled_ && b.live_) {
        DisableBehaviour(b);
    }
}

void Engine::FlushStarts() {
    if (pendingStarts_.empty()) return;
    // Taken out whole, so components enabled by a Start join a fresh queue and wait for the next
    // flush instead of growing the one being walked.
    auto batch = std::move(pendingStarts_);
    pendingStarts_.clear();
    for (auto& handle : batch) {
        Behaviour* b = handle.Get();
        // Disabled again before its first frame: it starts when it is next enabled.
        if (!b || b->started_ || !b->live_) continue;
        b->started_ = true;
        b->Start();
    }
}

// ---------------------------------------------------------------- destruction

void Engine::QueueDestroy(Object* target, bool isObject, float delay) {
    // A negative, zero or non-finite delay counts as none. The wait is in game time, so a time
    // scale of 0 stops it.
    const double wait = std::isfinite(delay) && delay > 0.0f ? delay : 0.0;
    destroyQueue_.push_back({target->Token(), isObject, time.time + wait});
}

void Engine::RunDestroyQueue() {
    // OnDestroy may ask for more destruction; it happens in the same pass, within reason.
    for (int pass = 0; pass < 16 && !destroyQueue_.empty(); ++pass) {
        std::vector<DestroyRequest> due;
        std::vector<DestroyRequest> later;
        for (auto& request : destroyQueue_) {
            (Reached(time.time, request.due) ? due : later).push_back(std::move(request));
        }
        // Put back before anything is destroyed, so requests made by an OnDestroy land in this
        // queue and the next pass sorts them. After 16 passes what remains stays queued for the
        // next frame.
        destroyQueue_ = std::move(later);
        if (due.empty()) return;
        for (auto& request : due) {
            Object* target = request.target->object;
            // An earlier request of the batch may have destroyed this target already, for instance
            // as the child of another object.
            if (!target) continue;
            if (request.isObject) {
                DestroyNow(*static_cast<GameObject*>(target));
            } else {
                DestroyNow(*static_cast<Behaviour*>(target));
            }
        }
    }
}

void Engine::DestroyNow(GameObject& object) {
    if (object.destroyQueued_) return;
    object.destroyQueued_ = true;
    // The whole tree gets OnDisable before the first OnDestroy, so no script is torn down while
    // its children are still running.
    if (object.scene_ && object.scene_->IsLive() && object.ActiveInHierarchy()) {
        DeactivateTree(object);
    }
    const auto sayGoodbye = [this](GameObject& o, auto& self) -> void {
        o.destroyQueued_ = true;
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Behaviour& b = *o.components_[i];
            b.destroyQueued_ = true;
            StopRoutines(b, std::nullopt);
            if (b.awoken_ && !b.destroyed_) {
                b.destroyed_ = true;
                b.OnDestroy();
            }
        }
        for (std::size_t i = 0; i < o.children_.size(); ++i) self(*o.children_[i], self);
    };
    sayGoodbye(object, sayGoodbye);
    // Ownership is taken only after the callbacks, which may still look up parents and siblings;
    // the object and its subtree are freed here.
    std::unique_ptr<GameObject> owned = object.DetachFromSiblings();
    owned.reset();
}

void Engine::DestroyNow(Behaviour& b) {
    if (b.destroyQueued_) return;
    if (b.live_) DisableBehaviour(b);
    b.destroyQueued_ = true;
    StopRoutines(b, std::nullopt);
    if (b.awoken_ && !b.destroyed_) {
        b.destroyed_ = true;
        b.OnDestroy();
    }
    auto& list = b.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &b; });
    // Must come last, since b may not be used after its entry is erased.
    if (it != list.end()) list.erase(it);
}

void Engine::UnloadScene(Scene& scene) {
    // Objects made by OnDestroy of a dying scene die with it.
    for (int pass = 0; pass < 16 && !scene.roots_.empty(); ++pass) {
        std::vector<GameObject*> roots;
        for (auto& root : scene.roots_) roots.push_back(root.get());
        for (GameObject* root : roots) DestroyNow(*root);
    }
    // Cleared last, because DestroyNow deactivates a tree only while its scene is live; clearing
    // it earlier would cost the scripts their OnDisable.
    scene.live_ = false;
}

// ---------------------------------------------------------------- delayed calls

void Engine::AddDelayedCall(Behaviour& owner, std::string_view operation, float delay,
                            float repeat) {
    // Checked when asked, so a wrong name is logged at once and not when the delay has passed.
    const Operation* op = owner.Operations().Find(operation);
    if (!op || op->IsRoutine() || op->argKind != ArgKind::None) {
        log.Error("Trying to Invoke method: " + std::string(owner.TypeName()) + "." +
                  std::string(operation) + " couldn't be called" +
                  (op ? " (it must take no argument and not be a step routine)" : ""));
        return;
    }
    const double wait = std::isfinite(delay) && delay > 0.0f ? delay : 0.0;
    delayedCalls_.push_back({Handle<Behaviour>(&owner), std::string(operation), time.time + wait,
                             std::isfinite(repeat) && repeat > 0.0f ? repeat : 0.0f,
                             nextSequence_++});
}

void Engine::CancelDelayedCalls(const Behaviour& owner, std::optional<std::string_view> operation) {
    for (auto& call : delayedCalls_) {
        if (call.owner.Get() == &owner && (!operation || call.operation == *operation)) {
            // Only marked: RunDelayedCalls may be holding indexes into this vector, and it erases
            // marked entries at its end.
            call.cancelled = true;
        }
    }
}

bool Engine::HasDelayedCall(const Behaviour& owner, std::optional<std::string_view> operation) const {
    for (const auto& call : delayedCalls_) {
        if (!call.cancelled && call.owner.Get() == &owner &&
            (!operation || call.operation == *operation)) {
            return true;
        }
    }
    return false;
}

void Engine::RunDelayedCalls() {
    // Calls asked for while this pass runs wait for the next frame.
    const std::size_t count = delayedCalls_.size();
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < count; ++i) {
        const DelayedCall& call = delayedCalls_[i];
        if (!call.cancelled && Reached(time.time, call.due)) due.push_back(i);
    }
    // Calls run by due time, and those due together in the order they were asked for.
    std::stable_sort(due.begin(), due.end(), [this](std::size_t a, std::size_t b) {
        const DelayedCall& x = delayedCalls_[a];
        const DelayedCall& y = delayedCalls_[b];
        return x.due != y.due ? x.due < y.due : x.sequence < y.sequence;
    });
    for (std::size_t index : due) {
        DelayedCall& call = delayedCalls_[index];
        if (call.cancelled) continue;  // cancelled by an earlier call of this pass
        Behaviour* owner = call.owner.Get();
        if (!owner || owner->destroyQueued_) {
            call.cancelled = true;  // a delayed call of a destroyed object never runs
            continue;
        }
        // The entry is updated before its operation runs, so an operation can cancel its own
        // repetition. Counting from the due time avoids drift: due at 2.0 with a repeat of 0.5 and
        // run at 2.03, it is next due at 2.5. A long frame still runs it once; missed turns follow
        // one per frame.
        if (call.repeat > 0.0f) {
            call.due += call.repeat;
        } else {
            call.cancelled = true;
        }
        const std::string name = call.operation;  // the vector may grow during the call
        if (const Operation* op = owner->Operations().Find(name)) op->call(*owner, Arg{});
    }
    std::erase_if(delayedCalls_, [](const DelayedCall& c) { return c.cancelled || !c.owner; });
}

// ---------------------------------------------------------------- step routines

RoutineRef Engine::StartRoutine(Behaviour& owner, Routine routine, std::string name) {
    if (!routine.Valid()) return {};
    GameObject& object = owner.GetGameObject();
    if (owner.destroyQueued_ || !object.scene_ || !object.scene_->IsLive() ||
        !object.ActiveInHierarchy()) {
        log.Error("Coroutine \"" + name + "\" couldn't be started because the game object \"" +
                  object.Name() + "\" is inactive");
        return {};
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->id = nextRoutineId_++;
    entry->owner = &owner;
    entry->name = std::move(name);
    entry->handle = routine.Release();
    // The entry lives on the heap, so this reference survives the vector growing when the first
    // step starts further routines.
    RoutineEntry& e = *entry;
    routines_.push_back(std::move(entry));
    const RoutineRef ref{e.id};
    // The first step runs inside this call, so the code before the first wait is done when the
    // caller gets the reference, and a routine that never waits has already ended.
    Step(e);
    return ref;
}

void Engine::Step(RoutineEntry& e) {
    // While this is set, the stop methods only mark the entry, because destroying a coroutine that
    // is executing is undefined. The check after resume then does the teardown.
    e.running = true;
    e.handle.resume();
    e.running = false;
    if (e.stopped || e.handle.done()) {
        e.handle.destroy();
        e.handle = {};
        e.stopped = true;
        return;
    }
    Routine::promise_type& promise = e.handle.promise();
    e.wait = promise.wait;
    e.suspendFrame = time.frameCount;
    e.load = promise.load;
    // Waits become absolute times on the clock they belong to: 2 scaled seconds asked at time 10
    // end at 12.
    switch (e.wait) {
        case Routine::WaitKind::ScaledSeconds: e.until = time.time + promise.seconds; break;
        case Routine::WaitKind::RealSeconds:
            e.until = time.realtimeSinceStartup + promise.seconds;
            break;
        default: e.until = 0.0; break;
    }
}

void Engine::StopRoutines(const Behaviour& owner, std::optional<std::string_view> name) {
    for (auto& entry : routines_) {
        RoutineEntry& e = *entry;
        if (e.stopped || e.owner.Get() != &owner) continue;
        if (name && e.name != *name) continue;
        e.stopped = true;
        // A routine that stops itself is torn down once it has suspended.
        if (!e.running && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    // RunRoutines walks by index, so pruning during its pass would shift entries under it; it
    // prunes by itself at the end.
    if (!runningRoutines_) PruneRoutines();
}

void Engine::StopRoutine(const Behaviour& owner, RoutineRef ref) {
    for (auto& entry : routines_) {
        RoutineEntry& e = *entry;
        // The owner must match as well as the id, so a component cannot stop another component's
        // routine.
        if (e.id != ref.id || e.owner.Get() != &owner || e.stopped) continue;
        e.stopped = true;
        if (!e.running && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    if (!runningRoutines_) PruneRoutines();
}

void Engine::RunRoutines() {
    runningRoutines_ = true;
    // Routines started during this pass have already taken their first step in StartRoutine, so
    // they are left for the next frame.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.stopped || e.running) continue;
        if (!e.owner || e.owner->destroyQueued_) {
            e.stopped = true;
            if (e.handle) e.handle.destroy();
            e.handle = {};
            continue;
        }
        // A routine started in this frame's Update is reached here moments later; without this
        // test, its wait for the next frame would end at once.
        if (time.frameCount <= e.suspendFrame) continue;  // never twice in one frame
        bool ready = false;
        switch (e.wait) {
            case Routine::WaitKind::ScaledSeconds: ready = Reached(time.time, e.until); break;
            case Routine::WaitKind::RealSeconds:
                ready = Reached(time.realtimeSinceStartup, e.until);
                break;
            case Routine::WaitKind::Load: ready = !e.load || e.load->IsDone(); break;
            case Routine::WaitKind::NextFrame:
            case Routine::WaitKind::None: ready = true; break;
        }
        if (ready) Step(e);
    }
    runningRoutines_ = false;
    PruneRoutines();
}

void Engine::PruneRoutines() {
    std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) {
        // An entry still running is kept even when stopped, since Step further up the call stack
        // holds a reference to it.
        return e->stopped && !e->running && !e->handle;
    });
}

}  // namespace platform
