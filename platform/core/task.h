#pragma once
// Timed sequences: coroutines that wait game time. `co_await platform::WaitSeconds{2}` resumes
// the sequence in the timer phase of the first frame whose game time has reached the wait's end.
#include <exception>
#include <utility>
#include "platform/core/coroutine.h"

namespace platform {

class Task {
 public:
  struct promise_type {
    double resumeAt = 0;      // game time at which the current wait ends
    double* clock = nullptr;  // the engine's game clock, set when the sequence is started
    Task get_return_object() {
      return Task{std::coroutine_handle<promise_type>::from_promise(*this)};
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Task() {
    if (handle_) handle_.destroy();
  }
  Handle release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

struct WaitSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const noexcept {
    auto& p = h.promise();
    p.resumeAt = (p.clock ? *p.clock : 0.0) + static_cast<double>(seconds);
  }
  void await_resume() const noexcept {}
};

}  // namespace platform
