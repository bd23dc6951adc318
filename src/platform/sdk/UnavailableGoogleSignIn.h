#pragma once

#include <memory>

#include "platform/sdk/GoogleSignIn.h"
#include "platform/sdk/Scheduler.h"

namespace sdk {

// Google sign-in where no Google identity provider can be reached: every sign-in faults at once
// with GoogleSignInStatus::Unavailable and a reason the player can read.
class UnavailableGoogleSignIn final : public GoogleSignIn {
 public:
  // Null: Scheduler::MainThread().
  explicit UnavailableGoogleSignIn(std::shared_ptr<Scheduler> scheduler = nullptr);

  void SignInAsync(Continuation<GoogleAccount> then) override;
  void SignOut() override {}

 private:
  std::shared_ptr<Scheduler> _scheduler;
};

}  // namespace sdk
