#pragma once

#include <cstdint>

#include "foundation/balance/BalanceEnums.h"
#include "foundation/balance/SharedList.h"
#include "foundation/core/GameResource.h"

struct MissionData {
  MissionCategory category = MissionCategory::Daily;
  int id = 0;
  int eventId = 0;
  MissionType type = MissionType::None;
  int count = 0;  // count to reach
  SharedList<Core::GameResource> rewards{};
};

// An event runs from startTime to endTime inclusive (ms since 1970-01-01 UTC).
struct EventMissionData {
  int id = 0;
  std::int64_t startTime = 0;
  std::int64_t endTime = 0;
  int avatar = 0;
  int bg = 0;  // background number; also selects the event's palette entry
  SharedList<MissionData> missions{};
};

struct MissionBalanceData {
  SharedList<MissionData> dailyMissions{};
  SharedList<MissionData> normalMissions{};
  SharedList<EventMissionData> eventMissions{};
};
