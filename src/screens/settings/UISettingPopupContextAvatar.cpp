/*
 * Shows the picture and name of the session's current avatar on its settings page, refreshes them
 * when the avatar changes, and opens the avatar change popup through a link.
 */
#include "screens/settings/UISettingPopupContextAvatar.h"

#include "app/hud/HudLinks.h"
#include "app/ui/ScreenLinks.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/LocalizationUtils.h"
#include "net/Session.h"

void UISettingPopupContextAvatar::Awake() {
  // Subscribed from Awake until OnDestroy, not only while the page is shown.
  _listeners.Add(EventBus::Instance().avatarChanged.Subscribe([this] { Refresh(); }));
}

void UISettingPopupContextAvatar::OnDestroy() {
  _listeners.Clear();
  UITabContext::OnDestroy();
}

void UISettingPopupContextAvatar::OnRefresh() {
  const int avatar = Session::Require().Avatar();
  if (UISkeletonCardImage* image = avatarImage.Get()) image->Load(avatar);
  if (eng::Text* label = avatarNameText.Get()) label->SetText(LocalizationUtils::MakeCardName(avatar));
}

void UISettingPopupContextAvatar::OnClickChange() {
  ScreenLinks::Run(HudLinks::avatarChangePopup, "the avatar change popup");
}
