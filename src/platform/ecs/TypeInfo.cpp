/*
 * Counts up from 0 atomically, so concurrent first uses get distinct ids.
 */
#include "platform/ecs/TypeInfo.h"

#include <atomic>

namespace ecs::detail {

std::uint32_t NextTypeId() {
  static std::atomic<std::uint32_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace ecs::detail
