#pragma once

#include <string_view>

#include "app/ui/UIPopup.h"
#include "platform/engine/Handle.h"
#include "platform/ui/InputField.h"

// Invites another player, by name, to a custom battle.
class UICustomBattleInvitePopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UICustomBattleInvitePopup";

  eng::Handle<eng::InputField> inputTarget;

  static UICustomBattleInvitePopup& Show();

  // Sends the invitation to the typed name. An empty name or one's own never reaches the server;
  // a name no player has leaves the popup open for another try.
  void OnClickSend();

  static void RegisterTemplate();
};
