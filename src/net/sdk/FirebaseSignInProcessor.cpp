/*
 * Obtains the player's user id and a new ID token. Run either reloads the identity that is signed
 * in already and renews its token, or starts the sign-in of the chosen provider. Google goes on
 * through SignInWithCredential and Apple through AppleLogin; these two and the anonymous sign-in
 * meet in FinishWithNewToken. The continuations hold a shared pointer to the job, so it lives
 * until it reports, and success needs a token that is not empty on either way.
 */
#include "net/sdk/FirebaseSignInProcessor.h"

#include "net/sdk/AppleLogin.h"
#include "net/sdk/AuthFailure.h"
#include "net/sdk/FirebaseUtils.h"
#include "platform/sdk/AuthService.h"
#include "platform/sdk/GoogleSignIn.h"

namespace SDK {
namespace {

constexpr const char* TokenIsNull = "token is null";
// Type name and text of the error made up for a cancelled reload, so that its message is built
// like that of a real error.
constexpr const char* CanceledTypeName = "TaskCanceledException";
constexpr const char* CanceledMessage = "the reload was canceled";

}  // namespace

std::shared_ptr<Auth::FirebaseSignInProcessor> Auth::FirebaseSignInProcessor::Create() {
  // The private constructor rules out make_shared; shared ownership is what lets the sign-in paths
  // call shared_from_this.
  return std::shared_ptr<FirebaseSignInProcessor>(new FirebaseSignInProcessor());
}

bool Auth::FirebaseSignInProcessor::Run(FirebaseAuthProvider provider) {
  CheckFirstRun();
  // Raised before any check, unlike in the link job, so each way out below has to end in a report
  // or in EndSilently, or the blocker would stay up.
  RaiseWorkStarted();
  // A signed-in identity takes precedence over the provider asked for: with an anonymous identity
  // signed in, Run(Google) reloads that one and never opens the Google sign-in.
  if (sdk::AuthService::Current().CurrentUser()) {
    ReloadSignedInUser();
    return true;
  }
  switch (provider) {
    case FirebaseAuthProvider::Anonymously:
      SignInAnonymously();
      return true;
    case FirebaseAuthProvider::Google:
      SignInWithGoogle();
      return true;
    case FirebaseAuthProvider::Apple:
      SignInWithApple();
      return true;
    case FirebaseAuthProvider::Facebook:
      break;
  }
  EndSilently();
  return false;
}

void Auth::FirebaseSignInProcessor::ReloadSignedInUser() {
  sdk::AuthService::Current().ReloadUserAsync([self = shared_from_this()](const sdk::TaskResult<>& reload) {
    // A reload that did not finish is a failure like any other: only the interactive sign-ins know
    // a player who cancelled.
    if (reload.IsCanceled()) {
      return self->RaiseFail(ErrorCode::Failed,
                             FirebaseUtils::BuildErrorMessage(sdk::TaskError::Other(CanceledTypeName, CanceledMessage)));
    }
    if (reload.IsFaulted()) {
      AuthFailure failure = AuthFailure::FromReload(reload.Error());
      return self->RaiseFail(failure.code, std::move(failure.message));
    }
    // The true forces a new token in place of a cached one.
    sdk::AuthService::Current().GetIdTokenAsync(true, [self](const sdk::TaskResult<std::string>& token) {
      // Read again, because the identity may have changed or gone while the reload and the token
      // were under way; the id reported is the current one.
      const auto user = sdk::AuthService::Current().CurrentUser();
      // The value is read only after the check for successful completion, so the order of these
      // conditions matters.
      if (!token.IsCompletedSuccessfully() || token.Value().empty() || !user) {
        return self->RaiseFail(ErrorCode::Failed, "failed to get token");
      }
      self->RaiseSuccess(user->uid, token.Value());
    });
  });
}

void Auth::FirebaseSignInProcessor::SignInAnonymously() {
  sdk::AuthService::Current().SignInAnonymouslyAsync([self = shared_from_this()](const sdk::TaskResult<sdk::AuthUser>& signIn) {
    if (signIn.IsCanceled()) return self->RaiseFail(ErrorCode::Canceled, {});
    if (signIn.IsFaulted()) return self->RaiseFail(ErrorCode::Failed, FirebaseUtils::ErrorMessage(signIn.Error()));
    self->FinishWithNewToken(signIn.Value().uid);
  });
}

void Auth::FirebaseSignInProcessor::SignInWithGoogle() {
  // No sign-out comes first, unlike in the link job, so Google may go on with an account it
  // already knows.
  sdk::GoogleSignIn::Current().SignInAsync([self = shared_from_this()](const sdk::TaskResult<sdk::GoogleAccount>& google) {
    if (google.IsCanceled()) return self->RaiseFail(ErrorCode::Canceled, {});
    if (google.IsFaulted()) {
      // Here the status Error is a failure, while the link job's sign-in takes it for a cancel.
      AuthFailure failure = AuthFailure::FromGoogleSignIn(google.Error());
      return self->RaiseFail(failure.code, std::move(failure.message));
    }
    self->SignInWithCredential(sdk::Credential::Google(google.Value().idToken));
  });
}

void Auth::FirebaseSignInProcessor::SignInWithCredential(const sdk::Credential& credential) {
  sdk::AuthService::Current().SignInWithCredentialAsync(
      credential, [self = shared_from_this()](const sdk::TaskResult<sdk::AuthUser>& signIn) {
        if (signIn.IsCanceled()) return self->RaiseFail(ErrorCode::Canceled, {});
        if (signIn.IsFaulted()) return self->RaiseFail(ErrorCode::Failed, FirebaseUtils::ErrorMessage(signIn.Error()));
        self->FinishWithNewToken(signIn.Value().uid);
      });
}

void Auth::FirebaseSignInProcessor::SignInWithApple() {
  auto self = shared_from_this();
  // AppleLogin calls back only after it has handled the credential's result and any name update,
  // so the token is fetched last.
  AppleLogin::Run(
      Auth::Instance().AppleAuthManager(),
      [](const sdk::Credential& credential, sdk::Continuation<sdk::AuthUser> then) {
        sdk::AuthService::Current().SignInWithCredentialAsync(credential, std::move(then));
      },
      [self](const std::string& userId) { self->FinishWithNewToken(userId); },
      [self](const AuthFailure& failure) { self->RaiseFail(failure.code, failure.message); });
}

void Auth::FirebaseSignInProcessor::FinishWithNewToken(const std::string& userId) {
  // The user id is captured by value, since the caller's string may be gone when the token
  // arrives.
  sdk::AuthService::Current().GetIdTokenAsync(
      true, [self = shared_from_this(), userId](const sdk::TaskResult<std::string>& token) {
        // A cancel, a fault and an empty token share one message; the task's own error text is not
        // passed on.
        if (!token.IsCompletedSuccessfully() || token.Value().empty()) {
          return self->RaiseFail(ErrorCode::Failed, TokenIsNull);
        }
        self->RaiseSuccess(userId, token.Value());
      });
}

}  // namespace SDK
