/*
 * Tab page that binds the normal missions to its list and owns the event subscription that keeps
 * the list current.
 */
#pragma once

#include "app/widgets/UITabContext.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "screens/missions/UIMissionList.h"

// The lifetime missions.
class UINormalMissionTab : public UITabContext {
 public:
  eng::Handle<UIMissionList> missionList;

 protected:
  void OnInitialize() override;
  void OnRefresh() override;
  void OnDestroy() override;

 private:
  void Rebind();

  EventSubscriptions _listeners;
};
