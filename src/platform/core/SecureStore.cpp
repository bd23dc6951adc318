/*
 * Settles once per process where secrets live: the Secret Service if it connects, else memory,
 * with the reason logged.
 */
#include "platform/core/SecureStore.h"

#include "platform/core/Log.h"
#include "platform/core/MemorySecureStore.h"
#include "platform/core/SecretServiceStore.h"

namespace eng {

std::unique_ptr<SecureStore> SecureStore::Create() {
  std::string whyNot;
  if (auto store = SecretServiceStore::Connect(std::chrono::seconds(3), &whyNot)) return store;
  Log::Platform(LogLevel::Warning, "credentials stay in memory for this run only (" + whyNot + ")");
  return std::make_unique<MemorySecureStore>();
}

SecureStore& SecureStore::Default() {
  // A failed connection is not retried; the fallback then serves until exit.
  static const std::unique_ptr<SecureStore> store = Create();
  return *store;
}

}  // namespace eng
