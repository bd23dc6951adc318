/*
 * Turns a sign-in error code into text for messages and logs, by name where the code is listed and
 * by number otherwise.
 */
#include "platform/sdk/AuthError.h"

namespace sdk {

std::string AuthErrorName(AuthError code) {
  // No default case, so compilers that check enum switches can warn when a new enumerator lacks a
  // name here.
  switch (code) {
    case AuthError::None:
      return "None";
    case AuthError::Failure:
      return "Failure";
    case AuthError::InvalidCredential:
      return "InvalidCredential";
    case AuthError::OperationNotAllowed:
      return "OperationNotAllowed";
    case AuthError::NetworkRequestFailed:
      return "NetworkRequestFailed";
    case AuthError::ProviderAlreadyLinked:
      return "ProviderAlreadyLinked";
    case AuthError::NoSuchProvider:
      return "NoSuchProvider";
    case AuthError::InvalidUserToken:
      return "InvalidUserToken";
    case AuthError::UserTokenExpired:
      return "UserTokenExpired";
    case AuthError::UserNotFound:
      return "UserNotFound";
    case AuthError::CredentialAlreadyInUse:
      return "CredentialAlreadyInUse";
    case AuthError::NoSignedInUser:
      return "NoSignedInUser";
    case AuthError::ProviderUnavailable:
      return "ProviderUnavailable";
  }
  // Reached by a value cast from outside the list: 99 gives "99".
  return std::to_string(static_cast<std::int32_t>(code));
}

}  // namespace sdk
