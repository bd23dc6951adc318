/*
 * Joins name parts, runs queued login callbacks on Update, and supplies the fallback sign-in,
 * which queues an error through Deliver for each login that has an error callback.
 */
#include "platform/sdk/AppleSignIn.h"

namespace sdk {

std::string PersonName::Formatted() const {
  std::string text;
  for (const std::string* part : {&givenName, &middleName, &familyName}) {
    if (part->empty()) continue;
    if (!text.empty()) text += ' ';
    text += *part;
  }
  return text;
}

void AppleSignIn::Update() {
  std::vector<std::function<void()>> batch;
  // Emptied first, so a login started inside a callback waits for the next Update and never grows
  // the vector being looped over.
  batch.swap(_ready);
  for (auto& report : batch) report();
}

std::shared_ptr<AppleSignIn> AppleSignIn::MakeDefault() { return std::make_shared<UnavailableAppleSignIn>(); }

void UnavailableAppleSignIn::LoginWithAppleId(const AppleLoginArgs&, SuccessCallback, ErrorCallback onError) {
  if (!onError) return;
  Deliver([onError = std::move(onError)] { onError({1000, "Sign in with Apple is not available on this platform"}); });
}

}  // namespace sdk
