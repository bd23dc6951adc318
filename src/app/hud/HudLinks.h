#pragma once

#include <functional>
#include <memory>

#include "app/widgets/TabVariable.h"

// The screens the HUD's buttons open that are built with the menu screens (chat, friends, avatar
// choice, settings); the mailbox goes through ScreenLinks. Each screen installs its entry at
// start-up; a tap on an entry not installed yet only warns (ScreenLinks::Run).
struct HudLinks {
  static inline std::function<void()> chatPopup;
  static inline std::function<void()> friendPopup;
  static inline std::function<void()> avatarChangePopup;
  static inline std::function<void()> settingPopup;

  // The shop's tab row, shared with the shop screen so the top bar can choose a tab before the
  // shop opens.
  static std::shared_ptr<TabVariable> ShopTab();

  static void Reset();
};
