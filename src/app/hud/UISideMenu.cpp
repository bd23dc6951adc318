/*
 * Opens the friend, mail and setting popups through their links, and hides itself on a view change
 * or a tap on its area; the popup handlers themselves leave the menu open.
 */
#include "app/hud/UISideMenu.h"

#include "app/hud/HudLinks.h"
#include "app/ui/ScreenLinks.h"
#include "foundation/events/EventBus.h"

void UISideMenu::OnInitialize() {
  _listeners.Clear();
  _listeners.Add(EventBus::Instance().viewChanged.Subscribe([this] { Hide(); }));
}

void UISideMenu::OnClickFriend() { ScreenLinks::Run(HudLinks::friendPopup, "the friend popup"); }

void UISideMenu::OnClickMail() { ScreenLinks::Run(ScreenLinks::mailBoxPopup, "the mailbox popup"); }

void UISideMenu::OnClickSetting() { ScreenLinks::Run(HudLinks::settingPopup, "the setting popup"); }

void UISideMenu::OnPointerClick(eng::PointerEventData& /*data*/) { Hide(); }
