#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

// What a suspended routine is waiting for. Seconds are turned into a deadline by the
// scheduler right after the routine suspends, so awaitables need no clock of their own.
struct RoutineWait {
    enum class Kind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Until };
    Kind kind = Kind::None;
    double seconds = 0;
    double deadline = 0;
    bool deadlineSet = false;
    int64_t frame = 0;
    std::function<bool()> predicate;
};

class Routine;

// Shared by a routine and the sub-routines it awaits: which frame runs next, and its wait.
struct RoutineState {
    std::coroutine_handle<> leaf;
    RoutineWait wait;
    bool done = false;
};

// A C++20 coroutine run by the world's routine scheduler, like a scene coroutine:
//   Routine Blink() { while (true) { co_await WaitSeconds{0.5}; Toggle(); } }
// Start it with Component::StartRoutine; `co_await OtherRoutine()` runs a sub-routine.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<promise_type> parent;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.parent) {
                    p.state->leaf = p.parent;
                    return p.parent;
                }
                p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    Handle Release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it to completion as part of the awaiting one.
    struct SubAwaiter {
        Handle child;
        bool await_ready() { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) {
            auto& cp = child.promise();
            cp.state = parent.promise().state;
            cp.parent = parent;
            cp.state->leaf = child;
            return child;
        }
        void await_resume() {}
    };
    SubAwaiter operator co_await() & { return SubAwaiter{h_}; }
    SubAwaiter operator co_await() && { return SubAwaiter{h_}; }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

namespace detail {
inline RoutineWait MakeWait(RoutineWait::Kind kind) {
    RoutineWait w;
    w.kind = kind;
    return w;
}
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const { return false; }
    void await_suspend(Routine::Handle h) { h.promise().state->wait = std::move(wait); }
    void await_resume() const {}
};
}  // namespace detail

// Resumes in the next frame, after Update.
struct NextFrame {
    auto operator co_await() const { return detail::WaitAwaiter{detail::MakeWait(RoutineWait::Kind::NextFrame)}; }
};
// Resumes at the end of the current frame, after LateUpdate.
struct EndOfFrame {
    auto operator co_await() const { return detail::WaitAwaiter{detail::MakeWait(RoutineWait::Kind::EndOfFrame)}; }
};
// Seconds of game time: stands still while the time scale is 0.
struct WaitSeconds {
    double seconds = 0;
    auto operator co_await() const {
        RoutineWait w = detail::MakeWait(RoutineWait::Kind::GameSeconds);
        w.seconds = seconds;
        return detail::WaitAwaiter{std::move(w)};
    }
};
// Seconds of real time, unaffected by the time scale.
struct WaitRealSeconds {
    double seconds = 0;
    auto operator co_await() const {
        RoutineWait w = detail::MakeWait(RoutineWait::Kind::RealSeconds);
        w.seconds = seconds;
        return detail::WaitAwaiter{std::move(w)};
    }
};
// Checked once a frame, after Update.
struct WaitUntil {
    std::function<bool()> predicate;
    auto operator co_await() const {
        RoutineWait w = detail::MakeWait(RoutineWait::Kind::Until);
        w.predicate = predicate;
        return detail::WaitAwaiter{std::move(w)};
    }
};
struct WaitWhile {
    std::function<bool()> predicate;
    auto operator co_await() const {
        RoutineWait w = detail::MakeWait(RoutineWait::Kind::Until);
        w.predicate = [p = predicate] { return !p(); };
        return detail::WaitAwaiter{std::move(w)};
    }
};

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
