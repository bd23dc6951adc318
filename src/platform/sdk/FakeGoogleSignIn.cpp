/*
 * Answers a sign-in with the oldest scripted result, or with a numbered success when the script is
 * empty, and hands the report to the scheduler.
 */
#include "platform/sdk/FakeGoogleSignIn.h"

namespace sdk {

FakeGoogleSignIn::FakeGoogleSignIn(std::shared_ptr<Scheduler> scheduler)
    : _scheduler(scheduler ? std::move(scheduler) : Scheduler::MainThread()) {}

void FakeGoogleSignIn::ScriptStatus(GoogleSignInStatus status, std::string message) {
  Script(TaskResult<GoogleAccount>::Faulted(TaskError::GoogleSignIn(status, std::move(message))));
}

void FakeGoogleSignIn::SignInAsync(Continuation<GoogleAccount> then) {
  ++_signIns;
  TaskResult<GoogleAccount> result = TaskResult<GoogleAccount>::Succeeded(
      {"google-id-token-" + std::to_string(_signIns), "player" + std::to_string(_signIns) + "@example.com", "Player"});
  if (!_script.empty()) {
    result = std::move(_script.front());
    _script.pop_front();
  }
  // The call is counted and a scripted result used up even when nobody waits for the answer.
  if (!then) return;
  _scheduler->Post([then = std::move(then), result = std::move(result)] { then(result); });
}

}  // namespace sdk
