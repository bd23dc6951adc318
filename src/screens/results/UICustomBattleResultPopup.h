#pragma once

#include <string_view>

#include "app/ui/UIPopup.h"
#include "platform/engine/Handle.h"

// The result of a custom battle: won or lost.
class UICustomBattleResultPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UICustomBattleResultPopup";

  eng::Handle<eng::GameObject> winStateObj;
  eng::Handle<eng::GameObject> loseStateObj;

  static UICustomBattleResultPopup& Show(bool win);
  void Initialize(bool win);
  // Closes, then back to the main view.
  void OnClickConfirm();

  static void RegisterTemplate();
};
