#include "screens/missions/MissionScreens.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/ui/ScreenLinks.h"
#include "platform/core/Log.h"
#include "screens/missions/UIEventMissionListPopup.h"
#include "screens/missions/UIMissionPopup.h"

namespace {

// The links run in button handlers, which must not throw.
void Guarded(std::string_view what, const std::function<void()>& open) {
  try {
    open();
  } catch (const std::exception& e) {
    eng::Log::Platform(eng::LogLevel::Error, std::string(what) + " could not open: " + e.what());
  }
}

}  // namespace

void MissionScreens::RegisterTemplates() {
  UIMissionPopup::RegisterTemplate();
  UIEventMissionListPopup::RegisterTemplate();
}

void MissionScreens::Install() {
  ScreenLinks::missionPopup = [] { Guarded("the mission popup", [] { UIMissionPopup::Show(); }); };
  ScreenLinks::eventMissionListPopup = [] {
    Guarded("the event mission popup", [] { UIEventMissionListPopup::Show(); });
  };
  AppScenes::AddPart(AppBootstrap::MainScene, "missions", &MissionScreens::RegisterTemplates);
}
