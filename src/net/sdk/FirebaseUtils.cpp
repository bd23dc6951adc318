/*
 * Maps FirebaseAuthProvider and Auth::ErrorCode values to text, provider ids back to enum values,
 * and a task's error to messages or a number. Nothing here keeps state, so the functions can be
 * called in any order. The three that take an sdk::TaskError first call Flatten and then work
 * through the resulting list in its order.
 */
#include "net/sdk/FirebaseUtils.h"

#include "platform/core/NetFormat.h"
#include "platform/sdk/AuthUser.h"

namespace SDK {

FirebaseAuthProvider FirebaseUtils::ConvertToProviderType(std::string_view providerId) {
  if (providerId == sdk::ProviderIds::Google) return FirebaseAuthProvider::Google;
  if (providerId == sdk::ProviderIds::Apple) return FirebaseAuthProvider::Apple;
  if (providerId == sdk::ProviderIds::Facebook) return FirebaseAuthProvider::Facebook;
  // Unknown ids end here without an error. The mapping also holds both ways for Anonymously:
  // ProviderId gives empty text for it, and empty text comes back as Anonymously.
  return FirebaseAuthProvider::Anonymously;
}

std::string_view FirebaseUtils::ProviderId(FirebaseAuthProvider provider) {
  switch (provider) {
    case FirebaseAuthProvider::Google:
      return sdk::ProviderIds::Google;
    case FirebaseAuthProvider::Apple:
      return sdk::ProviderIds::Apple;
    case FirebaseAuthProvider::Facebook:
      return sdk::ProviderIds::Facebook;
    case FirebaseAuthProvider::Anonymously:
      break;
  }
  return {};
}

std::string_view FirebaseUtils::ProviderName(FirebaseAuthProvider provider) {
  switch (provider) {
    case FirebaseAuthProvider::Anonymously:
      return "Anonymously";
    case FirebaseAuthProvider::Google:
      return "Google";
    case FirebaseAuthProvider::Apple:
      return "Apple";
    case FirebaseAuthProvider::Facebook:
      return "Facebook";
  }
  // Reached only by a value that is none of the enumerators, such as one cast from a number.
  return "Unknown";
}

std::string_view FirebaseUtils::ErrorCodeName(Auth::ErrorCode code) {
  switch (code) {
    case Auth::ErrorCode::Failed:
      return "Failed";
    case Auth::ErrorCode::Canceled:
      return "Canceled";
    case Auth::ErrorCode::NotSigned:
      return "NotSigned";
    case Auth::ErrorCode::NotLinked:
      return "NotLinked";
    case Auth::ErrorCode::AlreadyLinked:
      return "AlreadyLinked";
    case Auth::ErrorCode::CredentialAlreadyInUse:
      return "CredentialAlreadyInUse";
  }
  return "Unknown";
}

std::string FirebaseUtils::BuildErrorMessage(const sdk::TaskError& error) {
  const std::vector<sdk::TaskError> errors = error.Flatten();
  // A single error gets no number. An empty list skips this and the loop below, which leaves the
  // text empty.
  if (errors.size() == 1) return errors[0].typeName + ":\n   " + errors[0].message + "\n";
  std::string text;
  for (std::size_t i = 0; i < errors.size(); ++i) {
    text += eng::NetFormat::Format("{0}. {1}:\n   {2}", static_cast<int>(i + 1), errors[i].typeName,
                                   errors[i].message) +
            "\n";
  }
  return text;
}

int FirebaseUtils::GetFireBaseAuthErrorCode(const sdk::TaskError& error) {
  for (const sdk::TaskError& held : error.Flatten()) {
    // The first match in Flatten's order wins; later ones are not looked at.
    if (held.kind == sdk::TaskErrorKind::Auth) return static_cast<int>(held.authError);
  }
  return 0;
}

std::string FirebaseUtils::ErrorMessage(const sdk::TaskError& error) {
  std::string text;
  for (const sdk::TaskError& held : error.Flatten()) {
    // The break goes before a message, so the text doesn't end in one.
    if (!text.empty()) text += '\n';
    text += held.message;
  }
  return text;
}

}  // namespace SDK
