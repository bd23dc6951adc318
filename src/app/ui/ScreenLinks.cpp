/*
 * Empties the screen entries and logs the two ways Run can fail: an entry not installed, or one
 * that threw.
 */
#include "app/ui/ScreenLinks.h"

#include "platform/core/Log.h"

// Must list each entry the class declares; one left out would survive into the next test or scene
// run.
void ScreenLinks::Reset() {
  gameModePopup = nullptr;
  missionPopup = nullptr;
  eventMissionListPopup = nullptr;
  nameChangePopup = nullptr;
  mailBoxPopup = nullptr;
  preferredCardsPopup = nullptr;
  customGameInviteAcceptPopup = nullptr;
  userInfoPopup = nullptr;
  fade = nullptr;
  enterMainView = nullptr;
  addChat = nullptr;
  clearChat = nullptr;
}

void ScreenLinks::Missing(std::string_view name) {
  eng::Log::Platform(eng::LogLevel::Warning, std::string(name) + " is not available in this build");
}

void ScreenLinks::Failed(std::string_view name, const std::exception& e) {
  eng::Log::Platform(eng::LogLevel::Error, std::string(name) + " could not open: " + e.what());
}
