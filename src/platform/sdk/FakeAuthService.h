#pragma once

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/AuthService.h"
#include "platform/sdk/Scheduler.h"

namespace sdk {

// How the fake answers one call. A success may name the identity that becomes (or stays) current.
struct FakeAuthOutcome {
  TaskStatus status = TaskStatus::Completed;
  TaskError error;
  std::optional<AuthUser> user;

  static FakeAuthOutcome Success(std::optional<AuthUser> user = std::nullopt);
  static FakeAuthOutcome Canceled();
  static FakeAuthOutcome Failed(AuthError code, std::string message = {});
  static FakeAuthOutcome Failed(TaskError error);
  // The credential is already linked to another identity.
  static FakeAuthOutcome CredentialAlreadyInUse();
};

// A scriptable sign-in service for tests. Each call takes the next scripted outcome of its
// operation; unscripted calls succeed:
//   SignInAnonymously     a new anonymous identity "anon-N" (the current one when it is anonymous)
//   SignInWithCredential  a new identity "user-N" linked with the credential's provider
//   LinkWithCredential    the provider added to the current identity
//   Unlink                the provider removed
//   GetIdToken            Token(), else "token-<uid>-N"
// A call that needs an identity when none is signed in faults with NoSignedInUser, linking a linked
// provider with ProviderAlreadyLinked and unlinking an unlinked one with NoSuchProvider, without
// taking a scripted outcome. Failures change nothing. Every call reports exactly once, through the
// scheduler.
class FakeAuthService final : public AuthService {
 public:
  enum class Operation {
    SignInAnonymously,
    SignInWithCredential,
    LinkWithCredential,
    Unlink,
    ReloadUser,
    UpdateDisplayName,
    GetIdToken,
  };
  static constexpr std::size_t OperationCount = 7;

  // Null: Scheduler::MainThread().
  explicit FakeAuthService(std::shared_ptr<Scheduler> scheduler = nullptr);

  void Script(Operation operation, FakeAuthOutcome outcome);
  void SetCurrentUser(std::optional<AuthUser> user) { _user = std::move(user); }
  // The token of every later successful GetIdToken; empty text is a valid answer to test with.
  void SetToken(std::optional<std::string> token) { _token = std::move(token); }

  int Calls(Operation operation) const { return _calls[static_cast<std::size_t>(operation)]; }
  int SignOutCount() const { return _signOuts; }
  // The credentials of the sign-in and link calls, in order.
  const std::vector<Credential>& Credentials() const { return _credentials; }
  const std::vector<bool>& TokenRefreshFlags() const { return _refreshFlags; }

  std::optional<AuthUser> CurrentUser() const override { return _user; }
  void SignInAnonymouslyAsync(Continuation<AuthUser> then) override;
  void SignInWithCredentialAsync(const Credential& credential, Continuation<AuthUser> then) override;
  void LinkWithCredentialAsync(const Credential& credential, Continuation<AuthUser> then) override;
  void UnlinkAsync(std::string_view providerId, Continuation<AuthUser> then) override;
  void ReloadUserAsync(Continuation<> then) override;
  void UpdateDisplayNameAsync(std::string_view displayName, Continuation<> then) override;
  void GetIdTokenAsync(bool forceRefresh, Continuation<std::string> then) override;
  void SignOut() override;

 private:
  // The call's scripted outcome, or a plain success.
  FakeAuthOutcome Next(Operation operation);
  template <class T>
  void Report(Continuation<T> then, TaskResult<T> result);
  // Reports a scripted failure or cancellation and returns true; false for a success.
  template <class T>
  bool ReportUnless(const FakeAuthOutcome& outcome, Continuation<T>& then);

  std::shared_ptr<Scheduler> _scheduler;
  std::array<std::deque<FakeAuthOutcome>, OperationCount> _scripts;
  std::array<int, OperationCount> _calls{};
  std::optional<AuthUser> _user;
  std::optional<std::string> _token;
  std::vector<Credential> _credentials;
  std::vector<bool> _refreshFlags;
  int _signOuts = 0;
  int _serial = 0;
};

}  // namespace sdk
