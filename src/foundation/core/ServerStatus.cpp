/*
 * Finds the maintenance window for a given time and reads the server entry and its windows from
 * JSON.
 */
#include "foundation/core/ServerStatus.h"

#include <nlohmann/json.hpp>

#include "foundation/balance/JsonMembers.h"

namespace Core {

MaintenanceSchedule ServerStatus::GetMaintenanceSchedule(std::int64_t tick) const {
  for (const MaintenanceSchedule& schedule : maintenanceSchedules) {
    // List order decides between overlapping windows: with 100 to 200 and 150 to 300, tick 180 or
    // 200 gives the first, 250 the second and 301 gives Null.
    if (schedule.Contains(tick)) return schedule;
  }
  return MaintenanceSchedule::Null;
}

void from_json(const nlohmann::json& json, MaintenanceSchedule& out) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "message", out.message);
  JsonMembers::Read(json, "startTime", out.startTime);
  JsonMembers::Read(json, "endTime", out.endTime);
}

void from_json(const nlohmann::json& json, ServerStatus& out) {
  JsonMembers::RequireObject(json);
  JsonMembers::Read(json, "host", out.host);
  JsonMembers::Read(json, "port", out.port);
  JsonMembers::Read(json, "maintenanceSchedules", out.maintenanceSchedules);
}

}  // namespace Core
