/*
 * Asks the player a question or gives a notice, and reports the answer through a callback. Confirm
 * and YesNo both go through Show, which fills the popup, picks its buttons and stores the
 * callback. Every button ends in Answer, which runs the callback first and closes the popup
 * afterwards, unless the callback destroyed it or used it for another question. A count of the
 * questions shown tells that last case apart.
 */
#include "app/ui/UIMessagePopup.h"

#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/localization/Localization.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIBuilder.h"

UIMessagePopup& UIMessagePopup::Confirm(std::string msg, Callback callback) {
  return Show(std::move(msg), std::move(callback), false);
}

UIMessagePopup& UIMessagePopup::YesNo(std::string msg, Callback callback) {
  return Show(std::move(msg), std::move(callback), true);
}

UIMessagePopup& UIMessagePopup::Show(std::string msg, Callback callback, bool yesNo) {
  UIMessagePopup& popup = UIPopupManager::Require().Create<UIMessagePopup>();
  if (eng::Text* title = popup.titleText.Get()) title->SetText(Localization::Current().Get("CONTEXT_NOTICE"));
  if (eng::Text* text = popup.msgText.Get()) text->SetText(std::move(msg));
  // The pair and the single button share one place in the panel, so exactly one of them is
  // switched on. Both are set each time, as the popup may have shown the other kind before.
  if (eng::GameObject* pair = popup.yesNoButtons.Get()) pair->SetActive(yesNo);
  if (eng::GameObject* single = popup.confirmButton.Get()) single->SetActive(!yesNo);
  popup._answer = std::move(callback);
  // Lets Answer notice that its callback has shown this popup again.
  ++popup._shown;
  return popup;
}

void UIMessagePopup::OnClickYes() { Answer(Result::Yes); }

void UIMessagePopup::OnClickNo() { Answer(Result::No); }

void UIMessagePopup::Answer(Result result) {
  // A second tap in the frame before the popup goes must not answer twice.
  if (IsClosed()) return;
  // The callback is moved out before it runs: a new question asked from inside it stores its own
  // callback in _answer, which must be neither overwritten while running nor cleared afterwards.
  Callback answer = std::move(_answer);
  // A moved-from callback is not sure to be empty, so it is emptied here.
  _answer = nullptr;
  // If the count is 1 here and the callback asks again through this popup, Show makes it 2 and the
  // popup stays open.
  const int shown = _shown;
  // Taken before the call, because afterwards no member may be read until this token shows that
  // the popup still exists.
  const eng::LifetimeToken alive = Lifetime();
  if (answer) answer(result);
  // The answer may have left the scene, and the popup with it.
  if (!alive) return;
  // The answer asked this same popup a new question (a retry prompt): leave it open for that.
  if (_shown != shown) return;
  Close();
}

void UIMessagePopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    UIPopupLook::FullScreen(root);
    root.AddComponent<eng::CanvasGroup>();
    auto& popup = root.AddComponent<UIMessagePopup>();
    // Callers go on only from an answer: a tap beside the question must not drop it unanswered.
    popup.closeWhenClickBackground = false;
    // The buttons check this handle, so a tap after the popup has gone is ignored.
    const eng::Handle<UIMessagePopup> self(popup);
    const Localization& texts = Localization::Current();

    eng::Image& panel = UIPopupLook::Panel(root.GetTransform(), "Panel", {}, {1000.0f, 560.0f});
    eng::Transform& body = panel.GetTransform();
    eng::Text& title = UIPopupLook::Label(body, "Title", {0.0f, 210.0f}, {900.0f, 80.0f}, 52.0f, UIPopupLook::TitleColor);
    eng::Text& message = UIPopupLook::Label(body, "Message", {0.0f, 30.0f}, {900.0f, 260.0f}, 40.0f);
    popup.titleText = title;
    popup.msgText = message;

    // Yes and No share a parent, so Show can switch both with one call.
    eng::RectTransform& pair = eng::UIBuilder::CreateRect("YesNo", body, {0.0f, -190.0f}, {900.0f, 120.0f});
    UIPopupLook::TextButton(pair.GetTransform(), "Yes", {-210.0f, 0.0f}, {380.0f, 110.0f}, texts.Get("CONTEXT_YES"),
                            UIPopupLook::ConfirmColor, [self] {
                              if (self) self->OnClickYes();
                            });
    UIPopupLook::TextButton(pair.GetTransform(), "No", {210.0f, 0.0f}, {380.0f, 110.0f}, texts.Get("CONTEXT_NO"),
                            UIPopupLook::CancelColor, [self] {
                              if (self) self->OnClickNo();
                            });
    popup.yesNoButtons = pair.GetGameObject();
    eng::Button& confirm = UIPopupLook::TextButton(body, "Confirm", {0.0f, -190.0f}, {420.0f, 110.0f},
                                                   texts.Get("CONTEXT_CONFIRM"), UIPopupLook::ConfirmColor, [self] {
                                                     // The single button answers Yes too, so a callback
                                                     // given to Confirm receives Result::Yes.
                                                     if (self) self->OnClickYes();
                                                   });
    popup.confirmButton = confirm.GetGameObject();
  });
}
