#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace platform {

class AsyncOperation;

/// Wait this many seconds of scaled game time (frozen while the time scale is 0).
struct WaitForSeconds {
    float seconds;
};
/// Wait this many seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds;
};
/// Resume in the next frame's routine pass.
struct NextFrame {};

/// A step routine: a coroutine owned by a script, resumed by the engine once per frame after the
/// scripts' updates. Write it as a member returning Routine and `co_await` one of the waits above
/// or a `std::shared_ptr<AsyncOperation>` (a scene load). It does not run until started with
/// StartCoroutine; then it runs at once up to its first wait.
class Routine {
public:
    enum class WaitKind { None, ScaledSeconds, RealSeconds, NextFrame, Load };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        float seconds = 0.0f;
        std::shared_ptr<AsyncOperation> load;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // The game's flow has no exceptions; one escaping a routine is a bug worth stopping on.
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitForSeconds w) {
            Set(WaitKind::ScaledSeconds, w.seconds);
            return {};
        }
        std::suspend_always await_transform(WaitForSecondsRealtime w) {
            Set(WaitKind::RealSeconds, w.seconds);
            return {};
        }
        std::suspend_always await_transform(NextFrame) {
            Set(WaitKind::NextFrame, 0.0f);
            return {};
        }
        std::suspend_always await_transform(std::shared_ptr<AsyncOperation> op) {
            Set(WaitKind::Load, 0.0f);
            load = std::move(op);
            return {};
        }

    private:
        void Set(WaitKind kind, float s) {
            wait = kind;
            seconds = s;
            load.reset();
        }
    };

    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    /// Hands the coroutine frame over to the scheduler.
    HandleType Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    HandleType handle_;
};

/// Identifies one started routine, for StopCoroutine.
struct RoutineRef {
    unsigned long long id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace platform
