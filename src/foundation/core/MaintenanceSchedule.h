#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/core/HashCode.h"

namespace Core {

// An announced maintenance window, milliseconds since 1970-01-01 UTC, both ends included. Also the
// error context of the result code InMaintenance.
struct MaintenanceSchedule {
  std::string message;  // shown to the player
  std::int64_t startTime = 0;
  std::int64_t endTime = 0;

  static const MaintenanceSchedule Null;

  bool Contains(std::int64_t tick) const { return startTime <= tick && tick <= endTime; }

  bool operator==(const MaintenanceSchedule&) const = default;
  int GetHashCode() const { return HashCode::Combine(message, startTime, endTime); }
};

inline const MaintenanceSchedule MaintenanceSchedule::Null{};

void from_json(const nlohmann::json& json, MaintenanceSchedule& out);

}  // namespace Core
