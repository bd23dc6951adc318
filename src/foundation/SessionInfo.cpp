/*
 * Holds the process-wide session pointer as an atomic, so one thread can replace it while others
 * read.
 */
#include "foundation/SessionInfo.h"

#include <atomic>

#include "foundation/utils/TimeUtils.h"

namespace {

class NoSession final : public SessionInfo {
 public:
  const std::string& UserId() const override {
    static const std::string none;
    return none;
  }
  std::int64_t GetCurrentServerTick() const override { return TimeUtils::GetCurrentClientTick(); }
};

const NoSession noSession;
std::atomic<const SessionInfo*> current{nullptr};

}  // namespace

const SessionInfo& SessionInfo::Current() {
  // Acquire pairs with the release in SetCurrent: a thread that sees the pointer also sees
  // everything written to the session before it was registered.
  const SessionInfo* session = current.load(std::memory_order_acquire);
  return session ? *session : noSession;
}

void SessionInfo::SetCurrent(const SessionInfo* session) { current.store(session, std::memory_order_release); }
