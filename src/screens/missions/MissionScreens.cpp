/*
 * Install sets one opener callback for the mission popup and one for the event-mission list, then
 * passes RegisterTemplates to the main scene by pointer; it creates no popup itself.
 */
#include "screens/missions/MissionScreens.h"

#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/ui/ScreenLinks.h"
#include "screens/missions/UIEventMissionListPopup.h"
#include "screens/missions/UIMissionPopup.h"

void MissionScreens::RegisterTemplates() {
  UIMissionPopup::RegisterTemplate();
  UIEventMissionListPopup::RegisterTemplate();
}

void MissionScreens::Install() {
  ScreenLinks::missionPopup = [] { UIMissionPopup::Show(); };
  ScreenLinks::eventMissionListPopup = [] { UIEventMissionListPopup::Show(); };
  AppScenes::AddPart(AppBootstrap::MainScene, "missions", &MissionScreens::RegisterTemplates);
}
