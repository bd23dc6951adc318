#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/sdk/ServiceLocator.h"
#include "platform/sdk/Task.h"

namespace sdk {

struct GoogleSignInConfiguration {
  std::string webClientId;  // the server project whose ID tokens are asked for (Settings)
  bool requestIdToken = false;
  bool requestEmail = false;
};

// The account an interactive Google sign-in chose. Its ID token is a secret: never logged.
struct GoogleAccount {
  std::string idToken;
  std::string email;
  std::string displayName;
};

// Interactive Google sign-in. Main thread only. SignInAsync reports exactly once, later, on the
// main thread; its faults are TaskErrorKind::GoogleSignIn with the status. The default instance is
// UnavailableGoogleSignIn.
class GoogleSignIn : public ServiceLocator<GoogleSignIn> {
 public:
  virtual ~GoogleSignIn() = default;

  // None until Configure.
  const std::optional<GoogleSignInConfiguration>& Configuration() const { return _configuration; }
  void Configure(GoogleSignInConfiguration configuration) { _configuration = std::move(configuration); }

  virtual void SignInAsync(Continuation<GoogleAccount> then) = 0;
  virtual void SignOut() = 0;

  static std::shared_ptr<GoogleSignIn> MakeDefault();

 private:
  std::optional<GoogleSignInConfiguration> _configuration;
};

}  // namespace sdk
