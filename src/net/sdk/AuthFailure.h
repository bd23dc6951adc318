#pragma once

#include <string>

#include "net/sdk/Auth.h"
#include "platform/sdk/Task.h"

namespace SDK {

// How the jobs turn a failed platform task into the code and text of their failure callback.
struct AuthFailure {
  Auth::ErrorCode code = Auth::ErrorCode::Failed;
  std::string message;

  bool operator==(const AuthFailure&) const = default;

  // An interactive Google sign-in that faulted: its status Canceled is a cancel, any other status
  // "Error:<status>"; an error of another kind is described in full.
  static AuthFailure FromGoogleSignIn(const sdk::TaskError& error);
  // A Google sign-in or link that faulted while linking: the service's own code first
  // (CredentialAlreadyInUse, else the code's name), then the Google status as above, where the
  // status Error also counts as a cancel when statusErrorCancels holds.
  static AuthFailure FromGoogleLink(const sdk::TaskError& error, bool statusErrorCancels);
  // A step after Apple returned its credential: a credential another identity holds, any other
  // service error described in full, else the error's message.
  static AuthFailure FromAppleCredential(const sdk::TaskError& error);
  // A reload that faulted: the name of the service's code, else the error described in full.
  static AuthFailure FromReload(const sdk::TaskError& error);
};

}  // namespace SDK
