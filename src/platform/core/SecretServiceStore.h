#pragma once

#include <chrono>

#include "platform/core/SecureStore.h"

namespace eng {

// Secrets in the desktop's Secret Service through libsecret: schema "cardlane", one attribute "key".
class SecretServiceStore final : public SecureStore {
 public:
  // A store when a Secret Service answers on the session bus, else nullptr with the reason in whyNot.
  // Never starts a bus, and gives the service at most `timeout` to answer.
  static std::unique_ptr<SecretServiceStore> Connect(std::chrono::milliseconds timeout = std::chrono::seconds(3),
                                                     std::string* whyNot = nullptr);

  std::optional<std::string> Get(std::string_view key) override;
  void Set(std::string_view key, std::string_view secret) override;
  void Delete(std::string_view key) override;
  std::string_view BackendName() const override { return "secret-service"; }

 private:
  SecretServiceStore() = default;
};

}  // namespace eng
