/*
 * Creates the shop tab once, on first request; a reset empties only the popup entries.
 */
#include "app/hud/HudLinks.h"

std::shared_ptr<TabVariable> HudLinks::ShopTab() {
  static const std::shared_ptr<TabVariable> tab = std::make_shared<TabVariable>(0);
  return tab;
}

void HudLinks::Reset() {
  chatPopup = nullptr;
  friendPopup = nullptr;
  avatarChangePopup = nullptr;
  settingPopup = nullptr;
}
