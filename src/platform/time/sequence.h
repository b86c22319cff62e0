#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <memory>
#include <utility>

namespace platform {

class Scheduler;

// A timed sequence: a coroutine that waits with `co_await wait(s)`, `co_await nextFrame()` and
// `co_await until(pred, interval)`, and may await another Sequence as a sub-step. It is run by
// a Scheduler on the frame loop; parameters are taken by value because the caller's frame is
// gone by the time the sequence resumes. A sequence does nothing until it is started or
// awaited, so dropping one unstarted is a mistake the compiler points out.
class [[nodiscard]] Sequence {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    uint64_t id = 0;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct Resume {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
          auto next = h.promise().continuation;
          return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
      };
      return Resume{};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { reset(); }

  // Awaiting a sequence runs it inside the awaiting one, on the same scheduler entry.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
    auto& p = handle_.promise();
    p.scheduler = parent.promise().scheduler;
    p.id = parent.promise().id;
    p.continuation = parent;
    return handle_;
  }
  void await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
  }

  Handle release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Stops a running sequence or timer. An empty handle (never started) does nothing.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  SequenceHandle(std::weak_ptr<Scheduler> s, uint64_t id) : scheduler_(std::move(s)), id_(id) {}
  void stop();
  bool running() const;
  bool empty() const { return id_ == 0; }
  uint64_t id() const { return id_; }

 private:
  std::weak_ptr<Scheduler> scheduler_;
  uint64_t id_ = 0;
};

struct WaitAwaiter {
  double seconds;
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h);
  void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
  bool await_ready() const noexcept { return false; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h);
  void await_resume() const noexcept {}
};

struct UntilAwaiter {
  std::function<bool()> pred;
  double interval;
  bool await_ready() const { return pred(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h);
  void await_resume() const noexcept {}
};

// Resumes on the first frame at or past now + seconds (never in the frame it was asked in).
inline WaitAwaiter wait(double seconds) { return {seconds}; }
// Resumes on the next frame.
inline NextFrameAwaiter nextFrame() { return {}; }
// Checks at once, then every `interval` seconds, and resumes when `pred` holds.
// GCC 12 destroys the temporaries of a co_await expression twice when a sequence is stopped
// while it waits, so the predicate may hold nothing that a second destruction would harm:
// capture plain pointers (the sequence's own locals keep what they point at alive).
template <class Pred>
UntilAwaiter until(Pred pred, double interval) {
  static_assert(std::is_trivially_destructible_v<Pred>,
                "capture plain pointers in an until() predicate, not owning handles");
  return {std::function<bool()>(std::move(pred)), interval};
}

}  // namespace platform

#include "platform/time/scheduler.h"

namespace platform {

template <class P>
void WaitAwaiter::await_suspend(std::coroutine_handle<P> h) {
  h.promise().scheduler->suspendUntil(h.promise().id, h, h.promise().scheduler->now() + seconds);
}

template <class P>
void NextFrameAwaiter::await_suspend(std::coroutine_handle<P> h) {
  h.promise().scheduler->suspendUntil(h.promise().id, h, h.promise().scheduler->now());
}

template <class P>
void UntilAwaiter::await_suspend(std::coroutine_handle<P> h) {
  auto* s = h.promise().scheduler;
  s->suspendUntil(h.promise().id, h, s->now() + interval, std::move(pred), interval);
}

}  // namespace platform
