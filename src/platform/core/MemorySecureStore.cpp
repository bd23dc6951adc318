/*
 * Keeps secrets in a map behind one mutex that each operation holds throughout; Get hands out a
 * copy, so a later Set or Delete cannot disturb the caller's string.
 */
#include "platform/core/MemorySecureStore.h"

namespace eng {

std::optional<std::string> MemorySecureStore::Get(std::string_view key) {
  std::lock_guard lock(_mutex);
  const auto it = _secrets.find(key);
  if (it == _secrets.end()) return std::nullopt;
  return it->second;
}

void MemorySecureStore::Set(std::string_view key, std::string_view secret) {
  std::lock_guard lock(_mutex);
  _secrets.insert_or_assign(std::string(key), std::string(secret));
}

void MemorySecureStore::Delete(std::string_view key) {
  std::lock_guard lock(_mutex);
  if (const auto it = _secrets.find(key); it != _secrets.end()) _secrets.erase(it);
}

}  // namespace eng
