/*
 * Plays the Apple login for tests: each call is recorded, given the next scripted outcome or a
 * made-up credential, and queued through Deliver until Update runs it.
 */
#include "platform/sdk/FakeAppleSignIn.h"

namespace sdk {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

void FakeAppleSignIn::LoginWithAppleId(const AppleLoginArgs& args, SuccessCallback onSuccess, ErrorCallback onError) {
  _logins.push_back(args);
  // Scripted logins count too: after one of them, an unscripted login is "apple-user-2".
  const std::string serial = std::to_string(_logins.size());
  std::variant<AppleCredential, AppleError> outcome = AppleCredential{
      "apple-user-" + serial, Bytes("apple-identity-token-" + serial), Bytes("apple-code-" + serial), std::nullopt, ""};
  if (!_script.empty()) {
    outcome = std::move(_script.front());
    _script.pop_front();
  }
  // The callbacks and outcome are moved into the closure, which uses nothing of the service; a
  // missing callback is skipped.
  Deliver([outcome = std::move(outcome), onSuccess = std::move(onSuccess), onError = std::move(onError)] {
    if (const auto* credential = std::get_if<AppleCredential>(&outcome)) {
      if (onSuccess) onSuccess(*credential);
    } else if (onError) {
      onError(std::get<AppleError>(outcome));
    }
  });
}

}  // namespace sdk
