#pragma once

#include <deque>
#include <variant>
#include <vector>

#include "platform/sdk/AppleSignIn.h"

namespace sdk {

// A scriptable Apple sign-in for tests: each login reports the next scripted credential or error at
// the next Update; unscripted logins succeed with a credential for "apple-user-N".
class FakeAppleSignIn final : public AppleSignIn {
 public:
  void Script(AppleCredential credential) { _script.emplace_back(std::move(credential)); }
  void Script(AppleError error) { _script.emplace_back(std::move(error)); }

  // The arguments of every login, in order.
  const std::vector<AppleLoginArgs>& Logins() const { return _logins; }

  bool IsSupported() const override { return true; }
  void LoginWithAppleId(const AppleLoginArgs& args, SuccessCallback onSuccess, ErrorCallback onError) override;

 private:
  std::deque<std::variant<AppleCredential, AppleError>> _script;
  std::vector<AppleLoginArgs> _logins;
};

}  // namespace sdk
