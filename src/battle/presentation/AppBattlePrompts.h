#pragma once

#include "battle/simulation/BattlePrompts.h"

// The battle's messages as the app's message popups, and its view changes through the view manager.
class AppBattlePrompts final : public BattlePrompts {
 public:
  static constexpr const char* FatalErrorKey = "CONTEXT_MESSAGE_POPUP_BATTLE_FATAL_ERROR";

  void Confirm(std::string_view textKey, std::function<void()> onClosed) override;
  void ChangeView(ViewType next, bool force) override;
  // The fatal-error message with the reason as {0}; closing it goes back to the main view.
  void ShowFatalError(const std::string& reason) override;

  // The confirm popup with a localized text; whatever the answer, the main view follows.
  static void ConfirmThenMain(const std::string& text);
};
