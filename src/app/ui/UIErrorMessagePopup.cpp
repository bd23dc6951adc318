/*
 * Builds and fills the error dialog. Both Show overloads compose a text and pass it to ShowText,
 * which has the popup manager create the popup and writes into the labels that the template stored
 * in it. The confirm button calls back into the popup, which closes and, in a battle, changes the
 * view.
 */
#include "app/ui/UIErrorMessagePopup.h"

#include "app/ui/Palette.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "app/views/ViewManager.h"
#include "foundation/localization/Localization.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/ui/CanvasGroup.h"
#include "protocol/ResponseCodeNames.h"

UIErrorMessagePopup& UIErrorMessagePopup::Show(std::string error) {
  const Localization& texts = Localization::Current();
  // Text that is not a known key, such as an exception's message, is shown word for word.
  return ShowText(texts.Contains(error) ? texts.Get(error) : std::move(error));
}

UIErrorMessagePopup& UIErrorMessagePopup::Show(Protocol::ResponseCode code, std::string context, std::string stack) {
  std::string text = Localization::Current().Get("ERROR_" + ResponseCodeNames::Name(code));
  // The line break is added even when the context is empty.
  text += "\n" + context;
  if (code == Protocol::InternalError) text += "\n" + stack;
  return ShowText(std::move(text));
}

UIErrorMessagePopup& UIErrorMessagePopup::ShowText(std::string text) {
  UIErrorMessagePopup& popup = UIPopupManager::Require().Create<UIErrorMessagePopup>();
  // The title is a fixed word, not a localized text.
  if (eng::Text* title = popup.titleText.Get()) title->SetText(std::string(Title));
  if (eng::Text* message = popup.msgText.Get()) message->SetText(std::move(text));
  return popup;
}

void UIErrorMessagePopup::Confirm() {
  // Nothing after this touches the popup's own members, so the view change may take the popup with
  // it.
  Close();
  ViewManager* views = ViewManager::Instance();
  // In other views, or without a view manager, confirming only closes the dialog.
  if (views && views->CurrentView() == ViewType::Battle) views->ChangeView(ViewType::Main, false);
}

void UIErrorMessagePopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    UIPopupLook::FullScreen(root);
    root.AddComponent<eng::CanvasGroup>();
    auto& popup = root.AddComponent<UIErrorMessagePopup>();
    // Its confirm is what leaves a failed battle; a tap beside it must not skip that.
    popup.closeWhenClickBackground = false;
    // The button keeps a handle, so a tap that arrives after the popup has gone does nothing.
    const eng::Handle<UIErrorMessagePopup> self(popup);

    eng::Image& panel = UIPopupLook::Panel(root.GetTransform(), "Panel", {}, {1100.0f, 640.0f});
    eng::Transform& body = panel.GetTransform();
    popup.titleText = UIPopupLook::Label(body, "Title", {0.0f, 250.0f}, {1000.0f, 80.0f}, 52.0f,
                                         Palette::Unable);
    eng::Text& message = UIPopupLook::Label(body, "Message", {0.0f, 30.0f}, {1000.0f, 340.0f}, 34.0f);
    // Server context and stacks run long; keep them inside the panel.
    message.SetVerticalOverflow(eng::Text::VerticalWrap::Truncate);
    popup.msgText = message;
    UIPopupLook::TextButton(body, "Confirm", {0.0f, -230.0f}, {420.0f, 110.0f},
                            Localization::Current().Get("CONTEXT_CONFIRM"), UIPopupLook::ConfirmColor, [self] {
                              if (self) self->Confirm();
                            });
  });
}
