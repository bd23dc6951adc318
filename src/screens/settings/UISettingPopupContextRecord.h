#pragma once

#include "app/widgets/UITabContext.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Text.h"

// The lifetime records page of the settings.
class UISettingPopupContextRecord : public UITabContext {
 public:
  eng::Handle<eng::Text> maxTrophyText;
  eng::Handle<eng::Text> totalDualWinCountText;
  eng::Handle<eng::Text> maxDualWinStreakText;
  // Owned cards against every hero card of the game.
  eng::Handle<eng::Text> cardCountText;

 protected:
  void OnRefresh() override;
};
