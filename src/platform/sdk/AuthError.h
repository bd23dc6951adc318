#pragma once

#include <cstdint>
#include <string>

namespace sdk {

// The sign-in service's own error numbering, carried by its errors (TaskErrorKind::Auth).
enum class AuthError : std::int32_t {
  None = 0,
  Failure = 1,
  InvalidCredential = 2,
  OperationNotAllowed = 3,
  NetworkRequestFailed = 4,
  ProviderAlreadyLinked = 5,
  NoSuchProvider = 6,
  InvalidUserToken = 7,
  UserTokenExpired = 8,
  UserNotFound = 9,
  CredentialAlreadyInUse = 10,
  NoSignedInUser = 11,
  ProviderUnavailable = 12,
};

// The enumerator's name; a value outside the list gives its number.
std::string AuthErrorName(AuthError code);

}  // namespace sdk
