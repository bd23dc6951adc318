/*
 * Runs one Apple login from the nonce to the named identity. The raw nonce stays in the login
 * callback while only its SHA-256 hash goes to Apple; the raw one then goes into the service's
 * credential, so that the service can match it with the identity token. The caller's step uses
 * that credential, and Finish turns the result into done or fail.
 */
#include "net/sdk/AppleLogin.h"

#include <exception>

#include "platform/sdk/AuthService.h"
#include "platform/sdk/Crypto.h"

namespace SDK {
namespace {

std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Ends the login once the credential was used: a cancel, a failure, or the identity named.
void Finish(const sdk::TaskResult<sdk::AuthUser>& used, const std::string& fullName, const AppleLogin::Done& done,
            const AppleLogin::Failed& fail) {
  if (used.IsCanceled()) return fail({Auth::ErrorCode::Canceled, {}});
  if (used.IsFaulted()) return fail(AuthFailure::FromAppleCredential(used.Error()));
  const std::string userId = used.Value().uid;
  // Without a name from Apple the display name is left as it is and the login ends here.
  if (fullName.empty()) return done(userId);
  // The user id is reported only after the name update succeeded; a cancel or failure of the
  // update goes to fail instead.
  sdk::AuthService::Current().UpdateDisplayNameAsync(fullName, [userId, done, fail](const sdk::TaskResult<>& update) {
    if (update.IsCanceled()) return fail({Auth::ErrorCode::Canceled, {}});
    if (update.IsFaulted()) return fail(AuthFailure::FromAppleCredential(update.Error()));
    done(userId);
  });
}

}  // namespace

std::string AppleLogin::MakeRawNonce() {
  static_assert(NonceAlphabet.size() == 64);
  std::string nonce;
  while (nonce.size() < NonceLength) {
    // Bytes of 64 and above are dropped, not wrapped, which would be three in four on average: a
    // draw of 16 yields about 4 characters, so 32 take about 8 draws.
    for (const std::uint8_t byte : sdk::Crypto::RandomBytes(16)) {
      if (nonce.size() == NonceLength) break;
      if (byte < NonceAlphabet.size()) nonce += NonceAlphabet[byte];
    }
  }
  return nonce;
}

void AppleLogin::Run(sdk::AppleSignIn& manager, CredentialStep step, Done done, Failed fail) {
  std::string rawNonce;
  // A failing random source is reported through fail before the manager is asked for anything.
  try {
    rawNonce = MakeRawNonce();
  } catch (const std::exception& error) {
    fail({Auth::ErrorCode::Failed, error.what()});
    return;
  }
  sdk::AppleLoginArgs args;
  args.requestFullName = true;
  args.requestEmail = true;
  args.nonce = sdk::Crypto::Sha256Hex(rawNonce);
  manager.LoginWithAppleId(
      args,
      [step = std::move(step), done, fail, rawNonce](const sdk::AppleCredential& apple) {
        const sdk::Credential credential = sdk::Credential::OAuth(
            std::string(sdk::ProviderIds::Apple), Text(apple.identityToken), rawNonce, Text(apple.authorizationCode));
        const std::string fullName = apple.fullName ? apple.fullName->Formatted() : std::string();
        step(credential, [fullName, done, fail](const sdk::TaskResult<sdk::AuthUser>& used) {
          Finish(used, fullName, done, fail);
        });
      },
      [fail](const sdk::AppleError& error) { fail({Auth::ErrorCode::Failed, error.localizedFailureReason}); });
}

}  // namespace SDK
