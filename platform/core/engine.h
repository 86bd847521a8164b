#pragma once

// The core module: the engine itself. It owns the objects, their components (Script<...>) and
// transforms, scenes and the build list, the frame loop stage by stage, routines and delayed
// calls, operations and fields callable by name, time, and the services other modules hang on it.
// It includes only base and store, never a game header: the game comes to it as components. A
// name finds an object by its path; it never decides what an object does.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/application.h"
#include "platform/base/date_time.h"
#include "platform/base/log.h"
#include "platform/core/object.h"
#include "platform/store/prefs_store.h"
#include "platform/base/random.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"

namespace platform {

class Behaviour;
class GameObject;

struct EngineConfig {
    /// The saved store's file; empty keeps the store in memory.
    std::filesystem::path storeFile;
    std::uint64_t seed = 1;
    /// The device clock at start; unset uses the machine's clock.
    std::optional<DateTime> clockStart;
    /// Real seconds per frame of a headless run.
    double frameDelta = 1.0 / 60.0;
    /// Echo log lines to stderr.
    bool echoLog = false;
};

/// One frame, stage by stage: the declaration order below is the order a frame runs them in,
/// and this list is the one place that order is written down. At each stage the engine first
/// does its own work for it, if any (the stages marked "Engine:"), then runs the hooks added for
/// that stage with `Engine::AddFrameHook`, in the order they were added. No two services share a
/// stage, so which service a scene happened to make first never changes the order.
/// A hook added while a frame runs first runs at its stage's next turn: in this frame when that
/// stage is still ahead or is the one running (it joins the end of the walk), from the next
/// frame when the stage has passed. The two fixed-step stages take a turn per fixed step, so
/// their hooks may run several times in a frame, or not at all.
/// A frame that begins while play is held (`Engine::HoldPlayWhile`) runs only Input, TouchInput,
/// AdDelivery, UiEvents, the destructions already due and Render: the game stands still under
/// whatever holds it, as it does in the background, while controls keep up with the hands,
/// adverts keep their own clock and the window goes on drawing.
enum class FrameStage : std::uint8_t {
    /// Engine: the frame's time advances; scripts enabled since the last frame get Start, so
    /// their Start comes before their first FixedUpdate.
    FrameStart,
    /// Engine, once per fixed step due this frame: scripts' FixedUpdate.
    FixedUpdate,
    /// Once per fixed step, after FixedUpdate: the physics step, then its trigger and contact
    /// events, so a script's forces of a step act in that same step.
    PhysicsStep,
    /// Keys, buttons and axes queued since the last frame go into effect.
    Input,
    /// The touch layer's virtual buttons and axes go into effect. A stage apart from Input
    /// because it is a service apart: neither reads the other while applying, and both are in
    /// effect before anything below reads them.
    TouchInput,
    /// Advert results that are due (loaded, shown, closed, rewarded) reach their handlers,
    /// after input so a handler reads this frame's controls like any script.
    AdDelivery,
    /// Interface events reach their handlers: the taps, drags and held controls that the window,
    /// a scenario or the bot queued on `UiEvents` (platform/ui/ui_events.h) since the last
    /// frame, in the order queued. After both input stages, so a handler reads this frame's
    /// controls; one queued by a handler waits for the next frame.
    UiEvents,
    /// In a frame with no fixed step, transforms moved since physics last looked are synced
    /// into its world (a fixed step syncs them itself), so scripts cast rays in their update
    /// against where things stand. After input, advert and UI handlers, which may move things.
    PhysicsSync,
    /// Engine: Start for scripts enabled since the frame began, then scripts' Update.
    Update,
    /// Engine: delayed calls that are due, in the order they fall due.
    DelayedCalls,
    /// Engine: step routines waiting on this frame resume.
    Routines,
    /// Tweens step, first of the systems: their completion callbacks are the only game code
    /// run among them, so whatever a callback starts (a walk, a clip, an emitter, a sound)
    /// gets this frame's time from the stages below, as if started in Update.
    Tweens,
    /// Navigation agents walk towards the destinations scripts set.
    Navigation,
    /// Animators and clip players advance. Navigation, animation and particles read nothing of
    /// each other, so their order among themselves is fixed here but carries no meaning.
    Animation,
    /// Particle emitters advance.
    Particles,
    /// Audio sources advance: a sound started anywhere above in this frame has this frame's
    /// time behind it.
    Audio,
    /// Engine: scripts' LateUpdate, after every system has moved things.
    LateUpdate,
    /// Engine: objects and components whose destruction is due go, then a pending scene switch
    /// takes place.
    EndOfFrame,
    /// Drawing: a window draws the frame and shows it here, after everything above has had its
    /// say, so a picture is always of a finished frame (window builds only; nothing is drawn
    /// headless).
    Render,
};

inline constexpr std::size_t kFrameStageCount = static_cast<std::size_t>(FrameStage::Render) + 1;

/// A per-engine system beyond the core (input, tweens, audio, adverts, ...). Each is made on
/// first use with `Engine::Get<T>()`; its constructor takes the engine and may add frame hooks.
class EngineService {
public:
    virtual ~EngineService() = default;
};

/// The running game: services, the object lifecycle and the frame loop. One engine is current
/// at a time; game code reaches it through the accessors at the end of this header.
///
/// Frame order: see `FrameStage` above.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    /// Runs one frame of `frameDelta` real seconds (or `realDelta` when given).
    void Frame(std::optional<double> realDelta = std::nullopt);
    void Frames(int count);

    /// Runs `hook` at `stage` of every frame from now on (see `FrameStage` for when a hook
    /// added during a frame first runs).
    void AddFrameHook(FrameStage stage, std::function<void()> hook);
    /// The stage the running frame is at (the engine's work for it or its hooks); none between
    /// frames.
    std::optional<FrameStage> RunningStage() const { return stage_; }

    /// Holds play in every frame that begins while `holding` answers true (a full-screen advert
    /// covers the game): such a frame counts and its real seconds are its `unscaledDeltaTime`,
    /// but neither game time nor `realtimeSinceStartup` moves, no script, routine, delayed call
    /// or system runs, and no scene loads. Play goes on where it stood with the first frame that
    /// begins with nothing holding it.
    void HoldPlayWhile(std::function<bool()> holding);
    /// Whether anything holds play now: a frame begun now would stand still.
    bool PlayHeld() const;

    /// The engine's instance of service T, made on first use.
    template <typename T>
    T& Get();
    /// The instance of service T when it has been made, else null.
    template <typename T>
    T* Find() const;

    Log log;
    Time time;
    Random random;
    Application application;
    Analytics analytics;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<PrefsStore> prefs;
    SceneManager scenes;

    const EngineConfig& Config() const { return config_; }

private:
    friend class Behaviour;
    friend class GameObject;
    friend class SceneManager;
    friend class Transform;
    friend void Destroy(GameObject*, float);
    friend void Destroy(Behaviour*, float);
    friend GameObject* Instantiate(const GameObject&, GameObject*);
    friend void DontDestroyOnLoad(GameObject*);

    // --- lifecycle (engine.cpp)
    void GoLive(Scene& scene);
    void ActivateTree(GameObject& object);
    void DeactivateTree(GameObject& object);
    void EnableBehaviour(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void ComponentAdded(Behaviour& b);
    void ComponentEnabledChanged(Behaviour& b);
    void FlushStarts();
    void DestroyNow(GameObject& object);
    void DestroyNow(Behaviour& b);
    void RunDestroyQueue();
    void UnloadScene(Scene& scene);
    void QueueDestroy(Object* target, bool isObject, float delay);

    // --- delayed calls
    struct DelayedCall {
        Handle<Behaviour> owner;
        std::string operation;
        double due;
        float repeat;
        unsigned long long sequence;
        bool cancelled = false;
    };
    void AddDelayedCall(Behaviour& owner, std::string_view operation, float delay, float repeat);
    void CancelDelayedCalls(const Behaviour& owner, std::optional<std::string_view> operation);
    bool HasDelayedCall(const Behaviour& owner, std::optional<std::string_view> operation) const;
    void RunDelayedCalls();

    // --- step routines
    struct RoutineEntry {
        unsigned long long id;
        Handle<Behaviour> owner;
        std::string name;
        Routine::HandleType handle;
        Routine::WaitKind wait = Routine::WaitKind::None;
        double until = 0.0;
        std::shared_ptr<AsyncOperation> load;
        long long suspendFrame = 0;
        bool running = false;
        bool stopped = false;
    };
    RoutineRef StartRoutine(Behaviour& owner, Routine routine, std::string name);
    void StopRoutines(const Behaviour& owner, std::optional<std::string_view> name);
    void StopRoutine(const Behaviour& owner, RoutineRef ref);
    void Step(RoutineEntry& entry);
    void RunRoutines();
    void PruneRoutines();

    // --- per-frame lists
    class BehaviourList {
    public:
        explicit BehaviourList(int slot) : slot_(slot) {}
        void Add(Behaviour& b);
        void Remove(Behaviour& b);
        template <typename F>
        void Walk(F&& visit);

    private:
        void Settle();
        int slot_;
        bool walking_ = false;
        std::size_t holes_ = 0;
        std::vector<Behaviour*> items_;
        std::vector<Behaviour*> pending_;
    };

    EngineConfig config_;
    BehaviourList updates_{0};
    BehaviourList lateUpdates_{1};
    BehaviourList fixedUpdates_{2};
    std::vector<Handle<Behaviour>> pendingStarts_;

    std::vector<DelayedCall> delayedCalls_;
    unsigned long long nextSequence_ = 1;
    bool runningDelayedCalls_ = false;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    unsigned long long nextRoutineId_ = 1;
    bool runningRoutines_ = false;

    struct DestroyRequest {
        std::shared_ptr<ObjectToken> target;
        bool isObject;
        double due;
    };
    std::vector<DestroyRequest> destroyQueue_;

    std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> services_;
    std::vector<Handle<GameObject>> wakeWithScene_;  // kept across loads from inside a builder
    void RunHooks(FrameStage stage);
    void HeldFrame();
    std::vector<std::function<bool()>> holds_;
    std::optional<FrameStage> stage_;
    // Held by pointer: a service made inside a hook adds its own hooks while a list is walked.
    std::array<std::vector<std::unique_ptr<std::function<void()>>>, kFrameStageCount> hooks_;
    Engine* previous_ = nullptr;
    static Engine* current_;
};

template <typename T>
T& Engine::Get() {
    static_assert(std::is_base_of_v<EngineService, T>);
    if (T* found = Find<T>()) return *found;
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    services_.emplace_back(std::type_index(typeid(T)), std::move(made));
    return ref;
}

template <typename T>
T* Engine::Find() const {
    for (const auto& [type, service] : services_) {
        if (type == std::type_index(typeid(T))) return static_cast<T*>(service.get());
    }
    return nullptr;
}

// Accessors for game code.
inline Time& GameTime() { return Engine::Current().time; }
inline PrefsStore& Prefs() { return *Engine::Current().prefs; }
inline SceneManager& Scenes() { return Engine::Current().scenes; }
inline Log& Logger() { return Engine::Current().log; }
inline Random& Rng() { return Engine::Current().random; }
inline Application& App() { return Engine::Current().application; }
inline Clock& DeviceClock() { return *Engine::Current().clock; }

}  // namespace platform
