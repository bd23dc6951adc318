#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/ServiceLocator.h"

namespace sdk {

struct AppleLoginArgs {
  bool requestFullName = false;
  bool requestEmail = false;
  std::string nonce;  // the hashed nonce the identity token will carry
};

struct PersonName {
  std::string givenName;
  std::string middleName;
  std::string familyName;
  std::string nickname;

  // The name in its default localized style: the given, middle and family names, space separated.
  std::string Formatted() const;
};

// What a successful Apple login returns. Token and code are secrets: never logged.
struct AppleCredential {
  std::string user;
  std::vector<std::uint8_t> identityToken;      // UTF-8 text
  std::vector<std::uint8_t> authorizationCode;  // UTF-8 text
  std::optional<PersonName> fullName;
  std::string email;
};

struct AppleError {
  int code = 0;
  std::string localizedFailureReason;
};

// The Apple sign-in manager. Main thread only. A login reports exactly once, through one of its two
// callbacks, during a later Update: call Update once per frame.
class AppleSignIn : public ServiceLocator<AppleSignIn> {
 public:
  using SuccessCallback = std::function<void(const AppleCredential&)>;
  using ErrorCallback = std::function<void(const AppleError&)>;

  virtual ~AppleSignIn() = default;

  // Whether this platform has Apple sign-in at all.
  virtual bool IsSupported() const = 0;
  virtual void LoginWithAppleId(const AppleLoginArgs& args, SuccessCallback onSuccess, ErrorCallback onError) = 0;

  // Runs the callbacks of the logins that finished since the last Update, in order.
  void Update();

  // UnavailableAppleSignIn.
  static std::shared_ptr<AppleSignIn> MakeDefault();

 protected:
  // A callback to run at the next Update.
  void Deliver(std::function<void()> report) { _ready.push_back(std::move(report)); }

 private:
  std::vector<std::function<void()>> _ready;
};

// Apple sign-in where the platform has none: every login fails at the next Update with a reason
// the player can read.
class UnavailableAppleSignIn final : public AppleSignIn {
 public:
  bool IsSupported() const override { return false; }
  void LoginWithAppleId(const AppleLoginArgs& args, SuccessCallback onSuccess, ErrorCallback onError) override;
};

}  // namespace sdk
