/*
 * Answers a sign-in request with a faulted result posted through the scheduler, not called from
 * inside SignInAsync, and makes this class the default GoogleSignIn.
 */
#include "platform/sdk/UnavailableGoogleSignIn.h"

namespace sdk {

UnavailableGoogleSignIn::UnavailableGoogleSignIn(std::shared_ptr<Scheduler> scheduler)
    : _scheduler(scheduler ? std::move(scheduler) : Scheduler::MainThread()) {}

void UnavailableGoogleSignIn::SignInAsync(Continuation<GoogleAccount> then) {
  // An empty std::function would throw std::bad_function_call once the posted task called it.
  if (!then) return;
  _scheduler->Post([then = std::move(then)] {
    then(TaskResult<GoogleAccount>::Faulted(TaskError::GoogleSignIn(
        GoogleSignInStatus::Unavailable,
        "Google sign-in is not available: this build cannot reach Google's identity provider")));
  });
}

std::shared_ptr<GoogleSignIn> GoogleSignIn::MakeDefault() { return std::make_shared<UnavailableGoogleSignIn>(); }

}  // namespace sdk
