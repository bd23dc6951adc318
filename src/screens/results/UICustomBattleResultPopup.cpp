/*
 * Shows whether a custom battle was won or lost and leads back to the main view. RegisterTemplate
 * builds both outcome banners into one panel, and Show creates the popup and hands the outcome to
 * Initialize, which leaves just one banner active. The confirm button then calls OnClickConfirm.
 */
#include "screens/results/UICustomBattleResultPopup.h"

#include "app/ui/Palette.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "app/views/ViewManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "platform/engine/Template.h"
#include "screens/results/ResultLook.h"

UICustomBattleResultPopup& UICustomBattleResultPopup::Show(bool win) {
  UICustomBattleResultPopup& popup = UIPopupManager::Require().Create<UICustomBattleResultPopup>();
  popup.Initialize(win);
  return popup;
}

void UICustomBattleResultPopup::Initialize(bool win) {
  if (eng::GameObject* shown = winStateObj.Get()) shown->SetActive(win);
  if (eng::GameObject* shown = loseStateObj.Get()) shown->SetActive(!win);
  // Raised after the banners are switched: true sends popup-win, false sends popup-lose.
  EventBus::Instance().popupOpened.Raise(win ? "popup-win" : "popup-lose");
}

void UICustomBattleResultPopup::OnClickConfirm() {
  Close();
  // Without a view manager the popup still closes, and the view stays as it is.
  if (ViewManager* views = ViewManager::Instance()) views->ChangeView(ViewType::Main, false);
}

void UICustomBattleResultPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    eng::Transform& body = ResultLook::Panel(root, {1000.0f, 520.0f});
    auto& popup = root.AddComponent<UICustomBattleResultPopup>();
    const eng::Handle<UICustomBattleResultPopup> self(popup);
    // Both banners sit at (0, 80), so they would overlap if Initialize did not hide one.
    popup.winStateObj = ResultLook::Banner(body, "Win", {0.0f, 80.0f}, "CONTEXT_VICTORY", Palette::Victory);
    popup.loseStateObj = ResultLook::Banner(body, "Lose", {0.0f, 80.0f}, "CONTEXT_DEFEAT", Palette::Defeat);
    UIPopupLook::TextButton(body, "Confirm", {0.0f, -160.0f}, {420.0f, 100.0f},
                            Localization::Current().Get("CONTEXT_CONFIRM"), UIPopupLook::ConfirmColor, [self] {
                              if (self) self->OnClickConfirm();
                            });
  });
}
