#pragma once

#include <map>
#include <mutex>

#include "platform/core/SecureStore.h"

namespace eng {

// Secrets kept for this run only: tests, and machines without a Secret Service.
class MemorySecureStore final : public SecureStore {
 public:
  std::optional<std::string> Get(std::string_view key) override;
  void Set(std::string_view key, std::string_view secret) override;
  void Delete(std::string_view key) override;
  std::string_view BackendName() const override { return "memory"; }

 private:
  std::mutex _mutex;
  std::map<std::string, std::string, std::less<>> _secrets;
};

}  // namespace eng
