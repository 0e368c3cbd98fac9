// Sequence: a timed sequence written as a C++20 coroutine.
//
//   Sequence LateLoad() {
//       co_await waitSeconds(5.f);   // scaled game time
//       Scenes::load("PlayScreen1");
//   }
//   void start() override { startSequence(LateLoad()); }
//
// A sequence belongs to the component that started it: it is stopped (its frame destroyed) when
// that component is destroyed or its object becomes inactive.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/compat/coroutine.h"

namespace engine {

class Sequence {
  public:
    struct promise_type {
        int32_t slot = -1;  // the engine's record of this running sequence
        Sequence get_return_object() {
            return Sequence(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    // Hands the coroutine over to the engine.
    Handle release() { return std::exchange(handle_, {}); }

  private:
    Handle handle_{};
};

// Awaitable: resume after `seconds` of scaled time.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
// Awaitable: resume at the end of this frame, after rendering.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};
// Awaitable: resume in the timer phase of the next frame.
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(float seconds) {
    return {seconds};
}
inline WaitEndOfFrame waitEndOfFrame() {
    return {};
}
inline WaitNextFrame waitNextFrame() {
    return {};
}

}  // namespace engine
