#pragma once

#include <string>
#include <string_view>

#include "net/AuthType.h"
#include "net/sdk/Auth.h"
#include "platform/sdk/Task.h"

namespace SDK {

// Provider ids and the texts of the sign-in service's errors.
class FirebaseUtils {
 public:
  // Google, Apple or Facebook by the service's provider id; any other text (empty text too) is
  // Anonymously.
  static FirebaseAuthProvider ConvertToProviderType(std::string_view providerId);
  // The service's provider id of Google, Apple or Facebook; empty text for Anonymously.
  static std::string_view ProviderId(FirebaseAuthProvider provider);
  // The provider's enumerator name ("Google").
  static std::string_view ProviderName(FirebaseAuthProvider provider);
  // The code's enumerator name ("Canceled").
  static std::string_view ErrorCodeName(Auth::ErrorCode code);

  // One line per error held, each ending in a line break: "Type:\n   message" for a single error,
  // "1. Type:\n   message" and so on for several.
  static std::string BuildErrorMessage(const sdk::TaskError& error);
  // The service error code of the first error held that is the service's own; 0 when none is.
  static int GetFireBaseAuthErrorCode(const sdk::TaskError& error);
  // The messages of the errors held, one per line.
  static std::string ErrorMessage(const sdk::TaskError& error);
};

}  // namespace SDK
