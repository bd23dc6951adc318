#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "foundation/SessionInfo.h"

// A session whose user and server time are set by hand: headless battles and tests.
class ManualSessionInfo final : public SessionInfo {
 public:
  explicit ManualSessionInfo(std::string userId = {}, std::int64_t now = 0) : _userId(std::move(userId)), _now(now) {}

  const std::string& UserId() const override { return _userId; }
  std::int64_t GetCurrentServerTick() const override { return _now; }

  void SetUserId(std::string userId) { _userId = std::move(userId); }
  void SetCurrentServerTick(std::int64_t now) { _now = now; }
  void Advance(std::int64_t milliseconds) { _now += milliseconds; }

 private:
  std::string _userId;
  std::int64_t _now;
};
