/*
 * Maps a failed platform task to an error code and a message. The link, Apple and reload variants
 * ask for the service's error code first, where 0 means that the error carries none. The Google
 * variants search the flattened errors for a Google sign-in error and judge its status. An error
 * that fits neither is described from its own text.
 */
#include "net/sdk/AuthFailure.h"

#include "net/sdk/FirebaseUtils.h"

namespace SDK {
namespace {

// The pointer leads into the given list, so the list must outlive it; null means that no held
// error is of the Google kind.
const sdk::TaskError* FindGoogleError(const std::vector<sdk::TaskError>& errors) {
  for (const sdk::TaskError& held : errors) {
    if (held.kind == sdk::TaskErrorKind::GoogleSignIn) return &held;
  }
  return nullptr;
}

AuthFailure FromGoogleStatus(const sdk::TaskError& error, bool statusErrorCancels) {
  const std::vector<sdk::TaskError> errors = error.Flatten();
  if (const sdk::TaskError* google = FindGoogleError(errors)) {
    const sdk::GoogleSignInStatus status = google->googleStatus;
    // The status Error with statusErrorCancels set gives Canceled and an empty message; without
    // the flag it gives Failed and "Error:" followed by the status name.
    if (status == sdk::GoogleSignInStatus::Canceled ||
        (statusErrorCancels && status == sdk::GoogleSignInStatus::Error)) {
      return {Auth::ErrorCode::Canceled, {}};
    }
    return {Auth::ErrorCode::Failed, "Error:" + sdk::GoogleSignInStatusName(status)};
  }
  return {Auth::ErrorCode::Failed, FirebaseUtils::BuildErrorMessage(error)};
}

}  // namespace

AuthFailure AuthFailure::FromGoogleSignIn(const sdk::TaskError& error) { return FromGoogleStatus(error, false); }

AuthFailure AuthFailure::FromGoogleLink(const sdk::TaskError& error, bool statusErrorCancels) {
  // The service's code goes first: when it is present, the Google status is not looked at, and
  // statusErrorCancels has no effect.
  if (const int code = FirebaseUtils::GetFireBaseAuthErrorCode(error); code != 0) {
    const auto authError = static_cast<sdk::AuthError>(code);
    if (authError == sdk::AuthError::CredentialAlreadyInUse) return {Auth::ErrorCode::CredentialAlreadyInUse, {}};
    return {Auth::ErrorCode::Failed, sdk::AuthErrorName(authError)};
  }
  return FromGoogleStatus(error, statusErrorCancels);
}

AuthFailure AuthFailure::FromAppleCredential(const sdk::TaskError& error) {
  if (const int code = FirebaseUtils::GetFireBaseAuthErrorCode(error); code != 0) {
    if (static_cast<sdk::AuthError>(code) == sdk::AuthError::CredentialAlreadyInUse) {
      return {Auth::ErrorCode::CredentialAlreadyInUse, {}};
    }
    return {Auth::ErrorCode::Failed, FirebaseUtils::BuildErrorMessage(error)};
  }
  return {Auth::ErrorCode::Failed, FirebaseUtils::ErrorMessage(error)};
}

AuthFailure AuthFailure::FromReload(const sdk::TaskError& error) {
  if (const int code = FirebaseUtils::GetFireBaseAuthErrorCode(error); code != 0) {
    return {Auth::ErrorCode::Failed, sdk::AuthErrorName(static_cast<sdk::AuthError>(code))};
  }
  return {Auth::ErrorCode::Failed, FirebaseUtils::BuildErrorMessage(error)};
}

}  // namespace SDK
