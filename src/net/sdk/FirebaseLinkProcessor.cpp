/*
 * Links a further provider to the signed-in identity. Run refuses what cannot be linked, raises
 * the start of the work and takes the Google or the Apple path. Both obtain a credential, pass it
 * to the service's link call and end in SucceedAfterReload. The continuations hold a shared
 * pointer to the job, which keeps it alive until it reports.
 */
#include "net/sdk/FirebaseLinkProcessor.h"

#include "net/sdk/AppleLogin.h"
#include "net/sdk/AuthFailure.h"
#include "net/sdk/FirebaseUtils.h"
#include "platform/core/NetFormat.h"
#include "platform/sdk/AuthService.h"
#include "platform/sdk/GoogleSignIn.h"

namespace SDK {

std::shared_ptr<Auth::FirebaseLinkProcessor> Auth::FirebaseLinkProcessor::Create() {
  // make_shared cannot reach the private constructor, hence the plain new. The job must be owned
  // by a shared pointer before Run, because the paths below call shared_from_this.
  return std::shared_ptr<FirebaseLinkProcessor>(new FirebaseLinkProcessor());
}

bool Auth::FirebaseLinkProcessor::Run(FirebaseAuthProvider provider) {
  CheckFirstRun();
  // Both refusals come before the start of the work is raised, and their failure callback runs
  // inside Run, before false is returned.
  if (!sdk::AuthService::Current().CurrentUser()) {
    RaiseFail(ErrorCode::NotSigned, "not signed");
    return false;
  }
  if (Auth::IsLinkedProvider(provider)) {
    RaiseFail(ErrorCode::AlreadyLinked,
              eng::NetFormat::Format("already linked with {0}", FirebaseUtils::ProviderName(provider)));
    return false;
  }
  RaiseWorkStarted();
  switch (provider) {
    case FirebaseAuthProvider::Google:
      LinkGoogle();
      return true;
    case FirebaseAuthProvider::Apple:
      LinkApple();
      return true;
    case FirebaseAuthProvider::Anonymously:
    case FirebaseAuthProvider::Facebook:
      break;
  }
  // The start was raised above, so the end has to follow even though there is nothing to link.
  EndSilently();
  return false;
}

void Auth::FirebaseLinkProcessor::LinkGoogle() {
  sdk::GoogleSignIn& google = sdk::GoogleSignIn::Current();
  // A fresh interactive sign-in, so the player picks the account to link.
  google.SignOut();
  google.SignInAsync([self = shared_from_this()](const sdk::TaskResult<sdk::GoogleAccount>& account) {
    if (account.IsCanceled()) return self->RaiseFail(ErrorCode::Canceled, {});
    if (account.IsFaulted()) {
      // The flag is true here and false for the link below: the status Error counts as a cancel
      // only while the player is at the Google sign-in.
      AuthFailure failure = AuthFailure::FromGoogleLink(account.Error(), true);
      return self->RaiseFail(failure.code, std::move(failure.message));
    }
    sdk::AuthService::Current().LinkWithCredentialAsync(
        sdk::Credential::Google(account.Value().idToken), [self](const sdk::TaskResult<sdk::AuthUser>& link) {
          if (link.IsCanceled()) return self->RaiseFail(ErrorCode::Canceled, "link with credential canceled");
          if (link.IsFaulted()) {
            AuthFailure failure = AuthFailure::FromGoogleLink(link.Error(), false);
            return self->RaiseFail(failure.code, std::move(failure.message));
          }
          self->SucceedAfterReload();
        });
  });
}

void Auth::FirebaseLinkProcessor::LinkApple() {
  auto self = shared_from_this();
  AppleLogin::Run(
      Auth::Instance().AppleAuthManager(),
      [](const sdk::Credential& credential, sdk::Continuation<sdk::AuthUser> then) {
        // The continuation belongs to AppleLogin, which judges the link's outcome and comes back
        // through one of the two callbacks that follow.
        sdk::AuthService::Current().LinkWithCredentialAsync(credential, std::move(then));
      },
      [self](const std::string&) { self->SucceedAfterReload(); },
      [self](const AuthFailure& failure) { self->RaiseFail(failure.code, failure.message); });
}

void Auth::FirebaseLinkProcessor::SucceedAfterReload() {
  // Whatever the reload's outcome: the link itself succeeded.
  sdk::AuthService::Current().ReloadUserAsync([self = shared_from_this()](const sdk::TaskResult<>&) { self->RaiseSuccess(); });
}

}  // namespace SDK
