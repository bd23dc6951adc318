#pragma once

#include <memory>
#include <string_view>

#include "app/ui/UIPopup.h"
#include "foundation/events/EventClasses.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "screens/missions/UIEventMissionInfo.h"
#include "screens/missions/UIEventMissionList.h"
#include "screens/missions/UIMissionList.h"

// The events that have not ended on one side; the chosen one's details and missions on the other.
class UIEventMissionListPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UIEventMissionListPopup";

  eng::Handle<UIEventMissionInfo> eventMissionInfo;
  eng::Handle<UIEventMissionList> eventMissionList;
  eng::Handle<UIMissionList> missionList;
  // The event list's select event.
  std::shared_ptr<UIListEvent> eventMissionSelectEvent;

  // Opens nothing (null) when the balance data has no event at all.
  static UIEventMissionListPopup* Show();

  void Initialize();

  static void RegisterTemplate();

 protected:
  void OnDestroy() override { _listeners.Clear(); }

 private:
  void OnEventSelected(UIListItem& item);
  void OnRecordUpdated(int eventId);
  // The event's missions while it runs; none otherwise.
  void BindMissions(const EventMissionData& event);

  EventSubscriptions _listeners;
};
