#pragma once

#include <deque>
#include <memory>

#include "platform/sdk/GoogleSignIn.h"
#include "platform/sdk/Scheduler.h"

namespace sdk {

// A scriptable Google sign-in for tests: each sign-in reports the next scripted result, through the
// scheduler; unscripted ones succeed with an account whose ID token is "google-id-token-N".
class FakeGoogleSignIn final : public GoogleSignIn {
 public:
  // Null: Scheduler::MainThread().
  explicit FakeGoogleSignIn(std::shared_ptr<Scheduler> scheduler = nullptr);

  void Script(TaskResult<GoogleAccount> result) { _script.push_back(std::move(result)); }
  // A sign-in that ends with a Google sign-in status.
  void ScriptStatus(GoogleSignInStatus status, std::string message = {});

  int SignInCount() const { return _signIns; }
  int SignOutCount() const { return _signOuts; }

  void SignInAsync(Continuation<GoogleAccount> then) override;
  void SignOut() override { ++_signOuts; }

 private:
  std::shared_ptr<Scheduler> _scheduler;
  std::deque<TaskResult<GoogleAccount>> _script;
  int _signIns = 0;
  int _signOuts = 0;
};

}  // namespace sdk
