#include "app/ui/ScreenLinks.h"

#include "platform/core/Log.h"

void ScreenLinks::Reset() {
  gameModePopup = nullptr;
  missionPopup = nullptr;
  eventMissionListPopup = nullptr;
  nameChangePopup = nullptr;
  mailBoxPopup = nullptr;
  customGameInviteAcceptPopup = nullptr;
  fade = nullptr;
  enterMainView = nullptr;
  addChat = nullptr;
  clearChat = nullptr;
}

void ScreenLinks::Missing(std::string_view name) {
  eng::Log::Platform(eng::LogLevel::Warning, std::string(name) + " is not available in this build");
}
