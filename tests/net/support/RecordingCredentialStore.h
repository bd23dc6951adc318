/*
 * A test fills `linked` to decide what IsLinkedProvider answers, and reads every Save call back
 * from `saved` in call order.
 */
#pragma once

#include <set>
#include <string>
#include <vector>

#include "net/Session.h"

// Stands in for the stored credentials and the authentication service's linked providers.
class RecordingCredentialStore final : public Session::CredentialStore {
 public:
  struct Saved {
    AuthType type;
    std::string id;
    std::string token;
    FirebaseAuthProvider provider;
    // Memberwise equality lets a test compare a whole saved entry at once.
    bool operator==(const Saved&) const = default;
  };

  bool IsLinkedProvider(FirebaseAuthProvider provider) const override { return linked.contains(provider); }
  void Save(AuthType type, const std::string& id, const std::string& token, FirebaseAuthProvider provider) override {
    saved.push_back({type, id, token, provider});
  }

  std::set<FirebaseAuthProvider> linked;
  std::vector<Saved> saved;
};
