#pragma once
// Timed routines as C++20 coroutines:
//
//     engine::Routine Character::Retreat() {
//         co_await engine::Seconds(2);       // game time: stalls while the time scale is 0
//         co_await engine::NextFrame();
//         co_await engine::WaitUntil([this] { return _reloaded; });
//     }
//     StartRoutine(Retreat());
//
// A routine belongs to the component that started it and ends with it; it never outlives it.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

using RoutineHandle = uint64_t;  // 0 is "no routine"

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, Until };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> until;
};

class Routine {
public:
    struct promise_type {
        WaitRequest wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine frame over to the scheduler.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    void Reset() {
        if (_handle) {
            _handle.destroy();
            _handle = {};
        }
    }
    Handle _handle;
};

namespace detail {
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits this long in game time.
inline detail::WaitAwaiter Seconds(double seconds) {
    return {WaitRequest{WaitKind::GameSeconds, seconds, {}}};
}
// Waits this long in real time, also while the time scale is 0 (pause panels).
inline detail::WaitAwaiter RealSeconds(double seconds) {
    return {WaitRequest{WaitKind::RealSeconds, seconds, {}}};
}
// Resumes in the routines phase of the next frame.
inline detail::WaitAwaiter NextFrame() {
    return {WaitRequest{WaitKind::NextFrame, 0, {}}};
}
// Resumes in the first routines phase in which the condition holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {WaitRequest{WaitKind::Until, 0, std::move(condition)}};
}

}  // namespace engine
