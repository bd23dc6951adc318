#pragma once

#include <functional>
#include <string>

#include "net/sdk/AuthFailure.h"
#include "platform/sdk/AppleSignIn.h"
#include "platform/sdk/AuthUser.h"
#include "platform/sdk/Task.h"

namespace SDK {

// One Apple login for the sign-in jobs: a fresh nonce, the manager's login asking for the full
// name and the e-mail address with the nonce's hash, then the service's credential built from what
// Apple returned, used by the job (to sign in or to link), and the identity named after the Apple
// account when Apple told its name.
class AppleLogin {
 public:
  static constexpr std::size_t NonceLength = 32;
  // 64 characters, so a random byte below 64 picks one without bias; no 'l', which reads as '1'.
  static constexpr std::string_view NonceAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz-._";

  // Signs in or links with the credential.
  using CredentialStep = std::function<void(const sdk::Credential& credential, sdk::Continuation<sdk::AuthUser> then)>;
  using Done = std::function<void(const std::string& userId)>;
  using Failed = std::function<void(const AuthFailure& failure)>;

  // Exactly one of done and fail runs, on the main thread.
  static void Run(sdk::AppleSignIn& manager, CredentialStep step, Done done, Failed fail);

  // NonceLength characters of NonceAlphabet from the platform's cryptographic random source.
  // Throws sdk::CryptoError.
  static std::string MakeRawNonce();
};

}  // namespace SDK
