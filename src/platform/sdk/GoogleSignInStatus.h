#pragma once

#include <cstdint>
#include <string>

namespace sdk {

// Why an interactive Google sign-in ended without an account (TaskErrorKind::GoogleSignIn).
enum class GoogleSignInStatus : std::int32_t {
  Canceled = 0,
  Interrupted = 1,
  Error = 2,
  NetworkError = 3,
  DeveloperError = 4,
  InvalidAccount = 5,
  Unavailable = 6,
};

// The enumerator's name; a value outside the list gives its number.
std::string GoogleSignInStatusName(GoogleSignInStatus status);

}  // namespace sdk
