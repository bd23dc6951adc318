#pragma once

#include <vector>

#include "app/widgets/UIListT.h"
#include "foundation/balance/MissionBalanceData.h"
#include "platform/engine/Routine.h"
#include "screens/missions/UIMissionListItem.h"

// The daily, normal and event mission lists. Claimable missions come first, then the rest, each
// by ascending id, and the claimed ones last; items appear one after another.
class UIMissionList : public UIListT<UIMissionListItem> {
 public:
  static constexpr float FadeSeconds = 0.5f;
  // Real time, so the list fills while the game's time scale is 0.
  static constexpr double LazyStep = 0.1;

  // Replaces the list. Without showAll only the unclaimed mission with the smallest target of each
  // type is kept (the first in the given order among equal targets).
  void Bind(const std::vector<MissionData>& missions, bool showAll);
  bool IsFilling() const { return _coLazy.IsRunning() || !_pending.empty(); }

  // The order Bind shows the missions in.
  static std::vector<MissionData> Order(const std::vector<MissionData>& missions, bool showAll);

 protected:
  void OnEnable() override;

 private:
  eng::Routine CoLazy(std::vector<MissionData> missions);
  void AddItem(const MissionData& mission);

  eng::Coroutine _coLazy;
  // A bind made while the list cannot run its fill (a hidden page, a popup choosing its page as it
  // opens): it fills as soon as the list is enabled.
  std::vector<MissionData> _pending;
};
