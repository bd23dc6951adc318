/*
 * Builds credentials for sign-in and linking, moving the secrets in rather than copying them.
 * Fields that a factory does not take stay empty.
 */
#include "platform/sdk/AuthUser.h"

namespace sdk {

Credential Credential::Google(std::string idToken, std::string accessToken) {
  Credential credential;
  credential.providerId = std::string(ProviderIds::Google);
  credential.idToken = std::move(idToken);
  credential.accessToken = std::move(accessToken);
  return credential;
}

// The caller names the provider, and rawNonce is the nonce before hashing; accessToken stays
// empty.
Credential Credential::OAuth(std::string providerId, std::string idToken, std::string rawNonce,
                             std::string authorizationCode) {
  Credential credential;
  credential.providerId = std::move(providerId);
  credential.idToken = std::move(idToken);
  credential.rawNonce = std::move(rawNonce);
  credential.authorizationCode = std::move(authorizationCode);
  return credential;
}

}  // namespace sdk
