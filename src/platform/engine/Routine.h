#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace eng {

namespace detail {
struct RoutineTask;
class RoutineScheduler;
}  // namespace detail

// A routine spread over frames: a C++20 coroutine started on a component with
// Component::StartCoroutine. It runs at once up to its first wait, then resumes in the engine's
// routine step of later frames. It ends when the body returns, when stopped, and when its
// component is disabled or destroyed.
//
//   eng::Routine Blink(eng::GameObject& target) {
//     co_await eng::WaitForSeconds(0.5);
//     target.SetActive(false);
//   }
//
// Awaiting another Routine runs it to its end before going on; its exception reaches the awaiter.
// A routine's arguments are copied into it, but a lambda's captures are not: a lambda coroutine
// must outlive its routine, so prefer functions and members that take what they need.
class Routine {
 public:
  struct promise_type {
    detail::RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct Resumer {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
          std::coroutine_handle<> next = self.promise().continuation;
          return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
      };
      return Resumer{};
    }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool IsValid() const { return static_cast<bool>(_handle); }

  auto operator co_await() && noexcept {
    struct ChildAwaiter {
      Handle child;
      bool await_ready() const noexcept { return !child || child.done(); }
      std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        child.promise().task = parent.promise().task;
        child.promise().continuation = parent;
        return child;
      }
      void await_resume() const {
        if (child && child.promise().error) std::rethrow_exception(child.promise().error);
      }
    };
    return ChildAwaiter{_handle};
  }

 private:
  friend class detail::RoutineScheduler;
  explicit Routine(Handle handle) : _handle(handle) {}
  void Reset() noexcept;

  Handle _handle;
};

// What StartCoroutine returns: lets the owner stop the routine and others wait for its end.
class Coroutine {
 public:
  Coroutine() = default;
  // False once the routine has ended, and for an empty handle.
  bool IsRunning() const;

  // Waits (from the next frame on) until that routine has ended.
  auto operator co_await() const;

 private:
  friend class detail::RoutineScheduler;
  friend class Component;
  explicit Coroutine(std::weak_ptr<detail::RoutineTask> task) : _task(std::move(task)) {}

  std::weak_ptr<detail::RoutineTask> _task;
};

namespace detail {

// One pending wait of a routine; the scheduler checks it once per frame.
struct Wait {
  enum class Kind { NextFrame, ScaledTime, RealTime, Condition, RoutineEnd };
  Kind kind = Kind::NextFrame;
  double seconds = 0.0;
  std::function<bool()> condition;
  bool until = true;  // Condition: resume when it reads true (until) or false (while)
  std::weak_ptr<RoutineTask> other;
};

// Suspends the routine of caller on wait.
void Suspend(Routine::Handle caller, Wait wait);

struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle caller) { Suspend(caller, std::move(wait)); }
  void await_resume() const noexcept {}
};

}  // namespace detail

inline auto Coroutine::operator co_await() const {
  detail::Wait wait;
  wait.kind = detail::Wait::Kind::RoutineEnd;
  wait.other = _task;
  return detail::WaitAwaiter{std::move(wait)};
}

// Resumes in the next frame.
inline detail::WaitAwaiter NextFrame() { return {}; }

// Resumes once this many seconds of game time (scaled by Time::TimeScale) have passed; stands
// still while the time scale is 0. Resumes no earlier than the next frame.
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
  detail::Wait wait;
  wait.kind = detail::Wait::Kind::ScaledTime;
  wait.seconds = seconds;
  return {std::move(wait)};
}

// Resumes once this many seconds of real time have passed, whatever the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
  detail::Wait wait;
  wait.kind = detail::Wait::Kind::RealTime;
  wait.seconds = seconds;
  return {std::move(wait)};
}

// Resumes in the first frame (from the next one on) in which condition reads true.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  detail::Wait wait;
  wait.kind = detail::Wait::Kind::Condition;
  wait.condition = std::move(condition);
  return {std::move(wait)};
}

// Resumes in the first frame (from the next one on) in which condition reads false.
inline detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
  detail::Wait wait;
  wait.kind = detail::Wait::Kind::Condition;
  wait.condition = std::move(condition);
  wait.until = false;
  return {std::move(wait)};
}

}  // namespace eng
