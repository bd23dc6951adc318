/*
 * Plays the authentication service in memory for tests. Each asynchronous call counts itself,
 * checks that an identity is present where it needs one, takes the next scripted outcome for its
 * operation, changes _user and posts the result to the scheduler. The change to _user happens
 * inside the call, so CurrentUser can be ahead of the continuation. One serial number feeds all
 * made-up ids and tokens, so they do not repeat within an instance.
 */
#include "platform/sdk/FakeAuthService.h"

#include <algorithm>

namespace sdk {
namespace {

TaskError NotSigned() { return TaskError::Auth(AuthError::NoSignedInUser, "no identity is signed in"); }

// Gives end() when the provider is not linked. The user is taken as non-const so that UnlinkAsync
// can erase through the iterator.
auto FindProvider(AuthUser& user, std::string_view providerId) {
  return std::find_if(user.providerData.begin(), user.providerData.end(),
                      [&](const UserInfo& info) { return info.providerId == providerId; });
}

}  // namespace

// Without a user, the operation applies its own built-in effect; with one, the operations that
// return or reload an identity adopt that user instead.
FakeAuthOutcome FakeAuthOutcome::Success(std::optional<AuthUser> user) {
  FakeAuthOutcome outcome;
  outcome.user = std::move(user);
  return outcome;
}

FakeAuthOutcome FakeAuthOutcome::Canceled() {
  FakeAuthOutcome outcome;
  outcome.status = TaskStatus::Canceled;
  return outcome;
}

FakeAuthOutcome FakeAuthOutcome::Failed(AuthError code, std::string message) {
  return Failed(TaskError::Auth(code, std::move(message)));
}

// Takes any TaskError, so a test can also script a fault whose kind is not Auth.
FakeAuthOutcome FakeAuthOutcome::Failed(TaskError error) {
  FakeAuthOutcome outcome;
  outcome.status = TaskStatus::Faulted;
  outcome.error = std::move(error);
  return outcome;
}

FakeAuthOutcome FakeAuthOutcome::CredentialAlreadyInUse() {
  return Failed(AuthError::CredentialAlreadyInUse,
                "this credential is already associated with a different user account");
}

// A test can pass its own scheduler to control when continuations run; null selects the main
// thread's.
FakeAuthService::FakeAuthService(std::shared_ptr<Scheduler> scheduler)
    : _scheduler(scheduler ? std::move(scheduler) : Scheduler::MainThread()) {}

void FakeAuthService::Script(Operation operation, FakeAuthOutcome outcome) {
  // The operation's number is the index, here and in _calls, so each operation has its own
  // first-in, first-out queue.
  _scripts[static_cast<std::size_t>(operation)].push_back(std::move(outcome));
}

FakeAuthOutcome FakeAuthService::Next(Operation operation) {
  auto& script = _scripts[static_cast<std::size_t>(operation)];
  // An empty queue means success with no scripted user, so tests script only the calls they care
  // about.
  if (script.empty()) return FakeAuthOutcome::Success();
  FakeAuthOutcome outcome = std::move(script.front());
  script.pop_front();
  return outcome;
}

template <class T>
void FakeAuthService::Report(Continuation<T> then, TaskResult<T> result) {
  // Without a continuation nothing is posted, but the caller's change to _user stands.
  if (!then) return;
  // The closure owns the continuation and result and does not hold the service, so it can run
  // after the service is gone.
  _scheduler->Post([then = std::move(then), result = std::move(result)] { then(result); });
}

// True means that the failure or cancellation has been reported and then has been moved from, so
// the caller must return at once, before touching _user. False means that the caller goes on with
// the success path and still owns then.
template <class T>
bool FakeAuthService::ReportUnless(const FakeAuthOutcome& outcome, Continuation<T>& then) {
  switch (outcome.status) {
    case TaskStatus::Completed:
      return false;
    case TaskStatus::Canceled:
      Report(std::move(then), TaskResult<T>::Canceled());
      return true;
    case TaskStatus::Faulted:
      Report(std::move(then), TaskResult<T>::Faulted(outcome.error));
      return true;
  }
  return false;
}

void FakeAuthService::SignInAnonymouslyAsync(Continuation<AuthUser> then) {
  ++_calls[static_cast<std::size_t>(Operation::SignInAnonymously)];
  FakeAuthOutcome outcome = Next(Operation::SignInAnonymously);
  if (ReportUnless(outcome, then)) return;
  // A scripted user wins; else a signed-in anonymous identity is kept with its uid; else a new one
  // replaces whoever was signed in. With _serial at 4, that new one is "anon-5".
  if (outcome.user) {
    _user = std::move(outcome.user);
  } else if (!_user || !_user->isAnonymous) {
    _user = AuthUser{"anon-" + std::to_string(++_serial), "", true, {}};
  }
  Report(std::move(then), TaskResult<AuthUser>::Succeeded(*_user));
}

void FakeAuthService::SignInWithCredentialAsync(const Credential& credential, Continuation<AuthUser> then) {
  ++_calls[static_cast<std::size_t>(Operation::SignInWithCredential)];
  // Recorded before the outcome is known, so failed attempts show up too.
  _credentials.push_back(credential);
  FakeAuthOutcome outcome = Next(Operation::SignInWithCredential);
  if (ReportUnless(outcome, then)) return;
  if (outcome.user) {
    _user = std::move(outcome.user);
  } else {
    // Each unscripted sign-in makes a new identity, even for a credential used before. With
    // _serial at 4, "google.com" gives the uid "user-5" and the provider uid "google.com-5".
    const std::string serial = std::to_string(++_serial);
    _user =
        AuthUser{"user-" + serial, "", false, {{credential.providerId, credential.providerId + "-" + serial, "", ""}}};
  }
  Report(std::move(then), TaskResult<AuthUser>::Succeeded(*_user));
}

void FakeAuthService::LinkWithCredentialAsync(const Credential& credential, Continuation<AuthUser> then) {
  ++_calls[static_cast<std::size_t>(Operation::LinkWithCredential)];
  _credentials.push_back(credential);
  // This check and the next come before Next, so a call they refuse leaves its scripted outcome in
  // the queue for a later call.
  if (!_user) return Report(std::move(then), TaskResult<AuthUser>::Faulted(NotSigned()));
  if (FindProvider(*_user, credential.providerId) != _user->providerData.end()) {
    return Report(std::move(then), TaskResult<AuthUser>::Faulted(TaskError::Auth(
                                       AuthError::ProviderAlreadyLinked,
                                       "the identity is already linked with " + credential.providerId)));
  }
  FakeAuthOutcome outcome = Next(Operation::LinkWithCredential);
  if (ReportUnless(outcome, then)) return;
  if (outcome.user) {
    _user = std::move(outcome.user);
  } else {
    // The uid is untouched: linking turns an anonymous identity into a permanent one and keeps who
    // it is.
    _user->providerData.push_back(
        {credential.providerId, credential.providerId + "-" + std::to_string(++_serial), "", ""});
    _user->isAnonymous = false;
  }
  Report(std::move(then), TaskResult<AuthUser>::Succeeded(*_user));
}

void FakeAuthService::UnlinkAsync(std::string_view providerId, Continuation<AuthUser> then) {
  ++_calls[static_cast<std::size_t>(Operation::Unlink)];
  if (!_user) return Report(std::move(then), TaskResult<AuthUser>::Faulted(NotSigned()));
  // The iterator stays valid until the erase below, because neither Next nor ReportUnless changes
  // providerData.
  const auto entry = FindProvider(*_user, providerId);
  if (entry == _user->providerData.end()) {
    return Report(std::move(then),
                  TaskResult<AuthUser>::Faulted(TaskError::Auth(
                      AuthError::NoSuchProvider, "the identity is not linked with " + std::string(providerId))));
  }
  FakeAuthOutcome outcome = Next(Operation::Unlink);
  if (ReportUnless(outcome, then)) return;
  if (outcome.user) {
    _user = std::move(outcome.user);
  } else {
    _user->providerData.erase(entry);
    // Removing the last provider makes the identity anonymous again, under the same uid.
    _user->isAnonymous = _user->providerData.empty();
  }
  Report(std::move(then), TaskResult<AuthUser>::Succeeded(*_user));
}

void FakeAuthService::ReloadUserAsync(Continuation<> then) {
  ++_calls[static_cast<std::size_t>(Operation::ReloadUser)];
  if (!_user) return Report(std::move(then), TaskResult<>::Faulted(NotSigned()));
  FakeAuthOutcome outcome = Next(Operation::ReloadUser);
  if (ReportUnless(outcome, then)) return;
  // A scripted user stands for changes made on the service's side; without one, the reload
  // succeeds and changes nothing.
  if (outcome.user) _user = std::move(outcome.user);
  Report(std::move(then), TaskResult<>::Succeeded());
}

void FakeAuthService::UpdateDisplayNameAsync(std::string_view displayName, Continuation<> then) {
  ++_calls[static_cast<std::size_t>(Operation::UpdateDisplayName)];
  if (!_user) return Report(std::move(then), TaskResult<>::Faulted(NotSigned()));
  FakeAuthOutcome outcome = Next(Operation::UpdateDisplayName);
  if (ReportUnless(outcome, then)) return;
  // Applied only on success, so a scripted failure keeps the old name. A user in the scripted
  // outcome is not used here.
  _user->displayName = std::string(displayName);
  Report(std::move(then), TaskResult<>::Succeeded());
}

void FakeAuthService::GetIdTokenAsync(bool forceRefresh, Continuation<std::string> then) {
  ++_calls[static_cast<std::size_t>(Operation::GetIdToken)];
  // The flag is only recorded and does not affect the token; it is noted even when no identity is
  // signed in.
  _refreshFlags.push_back(forceRefresh);
  if (!_user) return Report(std::move(then), TaskResult<std::string>::Faulted(NotSigned()));
  FakeAuthOutcome outcome = Next(Operation::GetIdToken);
  if (ReportUnless(outcome, then)) return;
  // A set _token is returned every time. Otherwise each call makes a new token, even without
  // forceRefresh: the uid "anon-5" with _serial at 5 gives "token-anon-5-6".
  std::string token = _token ? *_token : "token-" + _user->uid + "-" + std::to_string(++_serial);
  Report(std::move(then), TaskResult<std::string>::Succeeded(std::move(token)));
}

// Takes effect at once and has no script. It is counted even when nobody is signed in, and it does
// not withdraw results already posted.
void FakeAuthService::SignOut() {
  ++_signOuts;
  _user.reset();
}

}  // namespace sdk
