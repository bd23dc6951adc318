#pragma once

#include <cstdint>
#include <string>

// What the layers below the session read of it: the logged-in player's user id and the server's
// clock. The session registers itself; until it does, a stand-in answers with no user and the
// client's own clock.
class SessionInfo {
 public:
  virtual ~SessionInfo() = default;

  virtual const std::string& UserId() const = 0;
  // Milliseconds since 1970-01-01 UTC on the server's clock.
  virtual std::int64_t GetCurrentServerTick() const = 0;

  static const SessionInfo& Current();
  // Not owned; nullptr returns to the stand-in.
  static void SetCurrent(const SessionInfo* session);
};
