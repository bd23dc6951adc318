#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {

// A secret store that failed to answer. The message never holds a secret.
class SecureStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Protected storage of secrets (credentials) by key. Secrets are never logged and never written to a
// plain file. Operations throw SecureStoreError when the backend fails.
class SecureStore {
 public:
  virtual ~SecureStore() = default;

  virtual std::optional<std::string> Get(std::string_view key) = 0;
  virtual void Set(std::string_view key, std::string_view secret) = 0;
  // Deleting a key that is not there is not an error.
  virtual void Delete(std::string_view key) = 0;
  // "secret-service" or "memory".
  virtual std::string_view BackendName() const = 0;

  // The desktop's Secret Service when one answers within a few seconds; otherwise memory for this
  // run, with a platform warning.
  static std::unique_ptr<SecureStore> Create();
  // The app's store, made by Create on first use. Main thread only.
  static SecureStore& Default();
};

}  // namespace eng
