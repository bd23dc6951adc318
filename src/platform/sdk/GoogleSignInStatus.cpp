/*
 * Gives a sign-in status a text by a plain switch.
 */
#include "platform/sdk/GoogleSignInStatus.h"

namespace sdk {

std::string GoogleSignInStatusName(GoogleSignInStatus status) {
  switch (status) {
    case GoogleSignInStatus::Canceled:
      return "Canceled";
    case GoogleSignInStatus::Interrupted:
      return "Interrupted";
    case GoogleSignInStatus::Error:
      return "Error";
    case GoogleSignInStatus::NetworkError:
      return "NetworkError";
    case GoogleSignInStatus::DeveloperError:
      return "DeveloperError";
    case GoogleSignInStatus::InvalidAccount:
      return "InvalidAccount";
    case GoogleSignInStatus::Unavailable:
      return "Unavailable";
  }
  // Reached by a number cast to the enum without an enumerator, so 42 gives "42"; a scoped enum
  // does not convert to a number without the cast.
  return std::to_string(static_cast<std::int32_t>(status));
}

}  // namespace sdk
