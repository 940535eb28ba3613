#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace fw {

class Behaviour;
class SequenceScheduler;

// What a suspended sequence waits for.
struct WaitCondition {
  enum class Kind { None, Scaled, Realtime, NextFrame };
  Kind kind = Kind::None;
  double until = 0.0;             // scaled or real time, seconds since start
  std::uint64_t afterFrame = 0;   // never resumes in the frame that started the wait
};

// A timed sequence: a coroutine whose steps are separated by waits. See
// behaviour.hpp for who owns it and when it stops.
class [[nodiscard]] Sequence {
 public:
  struct promise_type {
    WaitCondition wait;
    SequenceScheduler* scheduler = nullptr;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  // Hands the coroutine over to the scheduler.
  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_;
};

// Awaitable used by Wait, WaitRealtime and NextFrame.
struct WaitAwaiter {
  WaitCondition::Kind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) noexcept;
  void await_resume() const noexcept {}
};

// Seconds of scaled time; a wait of 0 resumes on the next frame, whatever the time scale.
inline WaitAwaiter Wait(double seconds) {
  return {seconds <= 0.0 ? WaitCondition::Kind::NextFrame : WaitCondition::Kind::Scaled, seconds};
}
// Seconds of unscaled time.
inline WaitAwaiter WaitRealtime(double seconds) {
  return {seconds <= 0.0 ? WaitCondition::Kind::NextFrame : WaitCondition::Kind::Realtime, seconds};
}
inline WaitAwaiter NextFrame() { return {WaitCondition::Kind::NextFrame, 0.0}; }

}  // namespace fw
