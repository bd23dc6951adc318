/*
 * Fixture for the mission tests that turns short calls into balance missions, session records and
 * lists of ids to compare. Progress and claims are written straight into the session without a
 * request, so a test can set up its starting state before it opens the popup.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/Session.h"
#include "screens/missions/MissionScreens.h"
#include "screens/missions/UIMissionList.h"
#include "screens/modes/ModesWorld.h"

// The mode popups' headless main scene with the mission popups in it, and helpers that put
// missions into the balance data and progress into the player's records.
class MissionWorld : public ModesWorld {
 protected:
  MissionWorld() {
    MissionScreens::RegisterTemplates();
    // Read after the base constructor has logged the player in; expiry times are set relative to
    // it.
    now = session().GetCurrentServerTick();
  }

  static MissionData Mission(MissionCategory category, int id, MissionType type, int count, int eventId = 0) {
    MissionData mission;
    mission.category = category;
    mission.id = id;
    mission.type = type;
    mission.count = count;
    mission.eventId = eventId;
    Core::GameResource gold;
    gold.category = GameResourceCategory::Gold;
    // Grows with the id, so a reward shows which mission it came from: 100 for 1, 300 for 3.
    gold.point = 100 * id;
    mission.rewards = {gold};
    return mission;
  }

  // Lifetime and daily counters, and the event records.
  void SetProgress(const Core::TotalRecord& total, const Core::DailyRecord& daily,
                   std::vector<Core::EventMissionRecord> events = {}) {
    session().UpdateRecords(total, daily, std::make_shared<std::vector<Core::EventMissionRecord>>(std::move(events)));
  }
  // A category other than Daily is recorded as normal, and "u1" is the id the fixture logs in
  // with.
  void Claim(MissionCategory category, int id) {
    if (category == MissionCategory::Daily) {
      session().AddDailyMissionRecord({"u1", id});
    } else {
      session().AddNormalMissionRecord({"u1", id});
    }
  }

  static std::vector<int> IdsOf(const std::vector<MissionData>& missions) {
    std::vector<int> ids;
    for (const MissionData& mission : missions) ids.push_back(mission.id);
    return ids;
  }
  static std::vector<int> IdsOf(const UIMissionList& list) {
    std::vector<int> ids;
    for (const UIMissionListItem* item : list.Items()) ids.push_back(item->Source().id);
    return ids;
  }
  std::vector<std::string> SentNames() const {
    std::vector<std::string> names;
    for (const auto& request : sent) names.push_back(NameOf(*request));
    return names;
  }

  std::int64_t now = 0;
};
