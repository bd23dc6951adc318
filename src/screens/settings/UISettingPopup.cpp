/*
 * Builds the settings popup from three tab pages and keeps them current while it is open. Enabling
 * it subscribes to the login event and selects the first tab; disabling it drops the subscription.
 * After a login every page is asked to refresh, and the page itself decides whether to redraw.
 */
#include "screens/settings/UISettingPopup.h"

#include <memory>

#include "app/ui/UIPopupManager.h"
#include "app/widgets/UITabContext.h"
#include "foundation/events/EventBus.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/ui/UIBuilder.h"
#include "screens/settings/SettingLook.h"
#include "screens/settings/SettingPages.h"
#include "screens/settings/UISettingPopupContextAvatar.h"
#include "screens/settings/UISettingPopupContextInfo.h"
#include "screens/settings/UISettingPopupContextRecord.h"

UISettingPopup& UISettingPopup::Show() { return UIPopupManager::Require().Create<UISettingPopup>(); }

void UISettingPopup::OnEnable() {
  // Paired with the Clear in OnDisable: each time the popup is enabled it subscribes anew, and
  // without that Clear the handlers would pile up.
  _listeners.Add(EventBus::Instance().loginSucceed.Subscribe([this] { OnLoginSucceed(); }));
  if (UITab* row = tab.Get()) row->Select(InfoTab);
}

void UISettingPopup::OnDisable() { _listeners.Clear(); }

void UISettingPopup::OnLoginSucceed() {
  // Hidden pages too: each redraws only while it is the selected one.
  for (UITabContext* page : GetGameObject().GetComponentsInChildren<UITabContext>(true)) page->Refresh();
}

void UISettingPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    eng::Transform* body = nullptr;
    auto& popup = SettingLook::Frame<UISettingPopup>(root, {1300.0f, 1000.0f}, "CONTEXT_SETTING", body);

    // The pages come before the tab row, because the row needs handles to them.
    auto& info = SettingPages::BuildInfo(*body, InfoTab);
    auto& record = SettingPages::BuildRecord(*body, RecordTab);
    auto& avatar = SettingPages::BuildAvatar(*body, AvatarTab);

    eng::RectTransform& row = eng::UIBuilder::CreateRect("Tabs", *body, {0.0f, 330.0f}, {1140.0f, 90.0f});
    // With centres 380 apart, tabs 360 wide leave gaps of 20 and span 1120 of the row's 1140.
    constexpr eng::Vector2 size{360.0f, 90.0f};
    SettingLook::TabButton(row.GetTransform(), InfoTab, {-380.0f, 0.0f}, size, "CONTEXT_SETTING_TAB_INFO");
    SettingLook::TabButton(row.GetTransform(), RecordTab, {0.0f, 0.0f}, size, "CONTEXT_SETTING_TAB_RECORD");
    SettingLook::TabButton(row.GetTransform(), AvatarTab, {380.0f, 0.0f}, size, "CONTEXT_SETTING_TAB_AVATAR");
    auto& tabs = row.GetGameObject().AddComponent<UITab>();
    tabs.tab = std::make_shared<TabVariable>(InfoTab);
    // Listed in the order of the tab numbers 0, 1 and 2.
    tabs.contexts = {eng::Handle<UITabContext>(info), eng::Handle<UITabContext>(record),
                     eng::Handle<UITabContext>(avatar)};
    popup.tab = tabs;
  });
}
