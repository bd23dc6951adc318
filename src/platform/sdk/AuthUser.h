#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sdk {

// The provider ids of the sign-in service.
struct ProviderIds {
  static constexpr std::string_view Google = "google.com";
  static constexpr std::string_view Apple = "apple.com";
  static constexpr std::string_view Facebook = "facebook.com";
};

// One provider linked to an identity.
struct UserInfo {
  std::string providerId;
  std::string uid;  // the identity's id at that provider
  std::string displayName;
  std::string email;

  bool operator==(const UserInfo&) const = default;
};

// A snapshot of a signed-in identity. An anonymous identity has no provider entries.
struct AuthUser {
  std::string uid;
  std::string displayName;
  bool isAnonymous = true;
  std::vector<UserInfo> providerData;

  bool operator==(const AuthUser&) const = default;
};

// A provider's proof of an identity, to sign in with or to link. Holds secrets: never logged.
struct Credential {
  std::string providerId;
  std::string idToken;
  std::string accessToken;
  std::string rawNonce;
  std::string authorizationCode;

  static Credential Google(std::string idToken, std::string accessToken = {});
  static Credential OAuth(std::string providerId, std::string idToken, std::string rawNonce,
                          std::string authorizationCode);
};

}  // namespace sdk
