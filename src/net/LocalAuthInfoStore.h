#pragma once

#include "net/Session.h"

// The session's credential writes, into the stored credentials, with the providers linked to the
// signed-in identity of the sign-in service.
class LocalAuthInfoStore final : public Session::CredentialStore {
 public:
  bool IsLinkedProvider(FirebaseAuthProvider provider) const override;
  void Save(AuthType type, const std::string& id, const std::string& token, FirebaseAuthProvider provider) override;
};
