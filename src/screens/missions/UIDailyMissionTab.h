#pragma once

#include "app/widgets/UITabContext.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Text.h"
#include "screens/missions/UIMissionList.h"

// The daily missions, with the time left until the daily record resets, redrawn once a second
// while the page is shown.
class UIDailyMissionTab : public UITabContext {
 public:
  static constexpr double CountdownSeconds = 1.0;

  eng::Handle<UIMissionList> missionList;
  eng::Handle<eng::Text> remainedDailyRecordRefreshTime;

 protected:
  void OnInitialize() override;
  void OnRefresh() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void Rebind();
  eng::Routine CountDown();

  EventSubscriptions _listeners;
};
