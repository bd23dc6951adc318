/*
 * Passes the session's credential writes on to the device's stored record, and its provider
 * question to the sign-in SDK.
 */
#include "net/LocalAuthInfoStore.h"

#include "net/LocalAuthInfo.h"
#include "net/sdk/Auth.h"

bool LocalAuthInfoStore::IsLinkedProvider(FirebaseAuthProvider provider) const {
  return SDK::Auth::IsLinkedProvider(provider);
}

void LocalAuthInfoStore::Save(AuthType type, const std::string& id, const std::string& token,
                              FirebaseAuthProvider provider) {
  // Filled by position: id and token are both strings, so a swap would still compile.
  LocalAuthInfo{type, id, token, provider}.Save();
}
