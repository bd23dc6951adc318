#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "foundation/ViewType.h"

// What the battle asks of the app's screens. The app implements it; a headless battle may leave it
// out, and then nothing is shown.
class BattlePrompts {
 public:
  virtual ~BattlePrompts() = default;

  // The notice popup with the localized text of `textKey` and one confirm button; `onClosed` runs
  // when it is closed.
  virtual void Confirm(std::string_view textKey, std::function<void()> onClosed) = 0;
  // Switches the main scene's view; with `force` false nothing happens when `next` is already shown.
  virtual void ChangeView(ViewType next, bool force) = 0;
  // The battle cannot go on: the fatal-error message with the failure's text.
  virtual void ShowFatalError(const std::string& reason) = 0;

 protected:
  BattlePrompts() = default;
  BattlePrompts(const BattlePrompts&) = default;
  BattlePrompts& operator=(const BattlePrompts&) = default;
};
