#pragma once

#include "app/widgets/UIListT.h"
#include "foundation/balance/MissionBalanceData.h"
#include "screens/missions/UIEventMissionListItem.h"

// The events that have not ended, in balance-data order; those still to start are listed too.
class UIEventMissionList : public UIListT<UIEventMissionListItem> {
 public:
  void Bind(const SharedList<EventMissionData>& events);
};
