#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "net/AuthType.h"

namespace eng {
class SecureStore;
}

// The game-server credentials the device keeps between runs: the kind of identity, its id, its
// proof and the provider to sign in with at the next connect. They live in the protected credential
// storage only (the token can be a password): never in the preferences, a plain file or a log.
struct LocalAuthInfo {
  static constexpr std::string_view AuthInfoKey = "auth";

  AuthType type = AuthType::None;
  std::string id;
  std::string token;
  FirebaseAuthProvider authProvider = FirebaseAuthProvider::Anonymously;

  bool operator==(const LocalAuthInfo&) const = default;

  // Every field at its default: nothing stored.
  static LocalAuthInfo Null() { return {}; }

  // What "auth" holds; Null when it is missing, empty, unreadable or the store fails. Never throws.
  static LocalAuthInfo Load();
  // Replaces what "auth" holds. A store that fails is reported on the platform log (without the
  // secret) and the record stays unsaved: the next connect then signs in as if nothing was stored.
  void Save() const;

  // The JSON object kept under "auth": {"type", "id", "token", "authProvider"}.
  std::string ToJson() const;
  // Null for anything but such an object with values of the right kinds (missing keys keep their
  // defaults); never throws.
  static LocalAuthInfo FromJson(std::string_view text);

  // Where the credentials go: SecureStore::Default() unless one is installed (tests install a
  // memory store). Null returns to the default. Main thread only.
  static void SetStore(std::shared_ptr<eng::SecureStore> store);
  static eng::SecureStore& Store();
};
