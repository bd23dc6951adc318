/*
 * Orders missions and adds their rows one at a time, each fading in. Bind drops the old rows and
 * any fill under way, sorts, then starts the fill, or parks the sorted missions in _pending for
 * OnEnable when the list is inactive.
 */
#include "screens/missions/UIMissionList.h"

#include <algorithm>
#include <map>
#include <utility>

#include "net/Session.h"
#include "platform/anim/Tweens.h"
#include "platform/ui/CanvasGroup.h"

std::vector<MissionData> UIMissionList::Order(const std::vector<MissionData>& missions, bool showAll) {
  const Session* session = Session::Instance();
  const auto claimed = [session](const MissionData& m) {
    return session != nullptr && session->IsCompletedMission(m.category, m.id, m.eventId);
  };

  std::vector<MissionData> done;
  std::vector<MissionData> open;
  // Claimed missions are gathered back to front: 1, 2, 3 in the given order end up as 3, 2, 1.
  for (auto it = missions.rbegin(); it != missions.rend(); ++it) {
    if (claimed(*it)) done.push_back(*it);
  }
  for (const MissionData& mission : missions) {
    if (!claimed(mission)) open.push_back(mission);
  }

  if (!showAll) {
    std::map<MissionType, MissionData> smallest;
    for (const MissionData& mission : open) {
      auto [found, added] = smallest.try_emplace(mission.type, mission);
      // Strictly smaller, so with targets 10, 5, 5 of one type the first 5 replaces the 10 and the
      // second 5 is dropped.
      if (!added && mission.count < found->second.count) found->second = mission;
    }
    std::erase_if(open, [&smallest](const MissionData& m) {
      const MissionData& kept = smallest.at(m.type);
      return kept.id != m.id || kept.count != m.count;
    });
  }

  const auto completable = [session](const MissionData& m) {
    return session != nullptr && session->IsCompletableMission(m);
  };
  // With ids 3, 4 and 5 of which only 5 is claimable, the order is 5, 3, 4.
  std::stable_sort(open.begin(), open.end(), [&completable](const MissionData& a, const MissionData& b) {
    const bool ca = completable(a);
    const bool cb = completable(b);
    if (ca != cb) return ca;
    return a.id < b.id;
  });
  open.insert(open.end(), done.begin(), done.end());
  return open;
}

void UIMissionList::Bind(const std::vector<MissionData>& missions, bool showAll) {
  Clear();
  // The old fill must stop first, or it would go on adding its missions to the cleared list.
  if (_coLazy.IsRunning()) StopCoroutine(_coLazy);
  _coLazy = {};
  _pending.clear();
  std::vector<MissionData> ordered = Order(missions, showAll);
  if (IsActiveAndEnabled()) {
    _coLazy = StartCoroutine(CoLazy(std::move(ordered)));
  } else {
    _pending = std::move(ordered);
  }
}

void UIMissionList::OnEnable() {
  if (_pending.empty()) return;
  // The exchange empties _pending, so enabling the list again does not add the same missions
  // twice.
  _coLazy = StartCoroutine(CoLazy(std::exchange(_pending, {})));
}

// Takes the missions by value because the routine outlives the call that starts it. The first row
// appears at once, the tenth after about 0.9 seconds.
eng::Routine UIMissionList::CoLazy(std::vector<MissionData> missions) {
  for (const MissionData& mission : missions) {
    AddItem(mission);
    co_await eng::WaitForSecondsRealtime(LazyStep);
  }
}

void UIMissionList::AddItem(const MissionData& mission) {
  UIMissionListItem& item = CreateItem();
  item.Bind(mission);
  if (eng::CanvasGroup* group = item.FadeGroup()) {
    // A recycled item may still be fading in from an earlier bind.
    eng::Tweens::Kill(*group);
    group->SetAlpha(0.0f);
    eng::Tweens::Fade(*group, 1.0f, FadeSeconds).SetUnscaledTime();
  }
}
