#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/AuthUser.h"
#include "platform/sdk/ServiceLocator.h"
#include "platform/sdk/Task.h"

namespace sdk {

// The user-authentication service: anonymous identities, credential sign-in, provider links and
// ID tokens. Main thread only. Every asynchronous call reports exactly once through its
// continuation, later, on the main thread (never inside the call); a call on an identity when none
// is signed in faults with AuthError::NoSignedInUser. A faulted task's errors are TaskErrorKind::Auth.
// The default instance is LocalAuthService.
class AuthService : public ServiceLocator<AuthService> {
 public:
  virtual ~AuthService() = default;

  virtual std::optional<AuthUser> CurrentUser() const = 0;

  // The signed-in identity when it is anonymous, else a new anonymous one.
  virtual void SignInAnonymouslyAsync(Continuation<AuthUser> then) = 0;
  virtual void SignInWithCredentialAsync(const Credential& credential, Continuation<AuthUser> then) = 0;
  // Links the credential's provider to the signed-in identity. A credential that another identity
  // holds faults with AuthError::CredentialAlreadyInUse.
  virtual void LinkWithCredentialAsync(const Credential& credential, Continuation<AuthUser> then) = 0;
  virtual void UnlinkAsync(std::string_view providerId, Continuation<AuthUser> then) = 0;
  // Refreshes the signed-in identity from the service.
  virtual void ReloadUserAsync(Continuation<> then) = 0;
  virtual void UpdateDisplayNameAsync(std::string_view displayName, Continuation<> then) = 0;
  // The signed-in identity's ID token; forceRefresh mints a new one even when the last is fresh.
  virtual void GetIdTokenAsync(bool forceRefresh, Continuation<std::string> then) = 0;
  virtual void SignOut() = 0;

  static std::shared_ptr<AuthService> MakeDefault();
};

}  // namespace sdk
