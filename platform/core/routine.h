// Timed routines: C++20 coroutines owned by a component.
//
//   Routine LockOffice::Counter() {
//       Destroy(Button);
//       co_await WaitForSeconds(1);      // game time: stands still while the time scale is 0
//       Texts->SetTrigger("Text");
//       Destroy(gameObject());
//   }
//   ...
//   StartCoroutine(Counter());           // the first step runs at once, inside the caller
//
// A routine ends when its last step has run, when its owner's object is deactivated or destroyed,
// when the owner component is destroyed, or when the scene unloads.
#pragma once

#include "platform/core/coroutine.h"
#include <cstdint>
#include <exception>
#include <utility>

namespace hh {

class Routine {
public:
    struct promise_type {
        // Resume no earlier than this frame and this scaled time.
        std::uint64_t resumeFrame = 0;
        double resumeTime = 0;

        Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return bool(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

private:
    Handle handle_;
};

// Suspends the routine for `seconds` of scaled game time; it resumes in the first frame at which
// that much scaled time has passed, and never in the frame that started the wait. A wait of 0
// resumes in the next frame.
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends the routine until the next frame's routine phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace hh
