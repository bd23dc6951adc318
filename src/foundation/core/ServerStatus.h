#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "foundation/balance/SharedList.h"
#include "foundation/core/MaintenanceSchedule.h"
#include "foundation/core/HashCode.h"

namespace Core {

// The remote configuration's server entry. Equal to Null: no server entry is configured.
struct ServerStatus {
  std::string host;
  int port = 0;
  SharedList<MaintenanceSchedule> maintenanceSchedules;

  static const ServerStatus Null;

  // The first window that contains `tick`; Null when none does.
  MaintenanceSchedule GetMaintenanceSchedule(std::int64_t tick) const;

  bool operator==(const ServerStatus&) const = default;
  int GetHashCode() const { return HashCode::Combine(host, port, maintenanceSchedules); }
};

inline const ServerStatus ServerStatus::Null{};

void from_json(const nlohmann::json& json, ServerStatus& out);

}  // namespace Core
