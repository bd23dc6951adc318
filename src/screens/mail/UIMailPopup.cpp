/*
 * Shows a single mail and sends the claim for it. Show creates the popup, and Initialize copies
 * the mail and fills the widgets whose handles the template's build function has set. The receive
 * button closes the popup and requests the read by the stored id. The popup itself subscribes to
 * no events; the mailbox drops the matching row when mailReaded comes.
 */
#include "screens/mail/UIMailPopup.h"

#include "app/ui/Palette.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/localization/Localization.h"
#include "foundation/localization/LocalizationUtils.h"
#include "net/GameClient.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIBuilder.h"
#include "screens/modes/ModeRequests.h"

UIMailPopup& UIMailPopup::Show(const Core::Mail& mail) {
  UIMailPopup& popup = UIPopupManager::Require().Create<UIMailPopup>();
  popup.Initialize(mail);
  return popup;
}

void UIMailPopup::Initialize(const Core::Mail& mail) {
  // A copy is needed because the reference may belong to a mailbox row, which can be removed or
  // rebuilt while this popup is open, and the id is read again on receive.
  _source = mail;
  if (eng::Text* label = senderText.Get()) label->SetText(mail.senderName);
  if (eng::Text* label = titleText.Get()) label->SetText(LocalizationUtils::MakeMailTitle(mail));
  if (eng::Text* label = msgText.Get()) label->SetText(LocalizationUtils::MakeMailMessage(mail));
  if (UIRewardList* list = attachmentList.Get()) list->Bind(mail.attachments.Items());
  // This and the expiry text are worked out once here and do not move on while the popup stays
  // open.
  if (eng::Text* label = receiveTimeText.Get()) label->SetText(LocalizationUtils::MakeAgoTime(mail.created));
  if (eng::Text* label = expireTimeText.Get()) label->SetText(LocalizationUtils::MakeExpireTime(mail.expireTime));
}

void UIMailPopup::OnClickReceive() {
  Close();
  // No success handler is attached, unlike the mailbox's read-all, so nothing in the closed popup
  // waits for the answer.
  ModeRequests::Sent(GameClient::Instance().ReadMail(_source._id));
}

namespace {

}  // namespace

void UIMailPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    UIPopupLook::FullScreen(root);
    root.AddComponent<eng::CanvasGroup>();
    auto& popup = root.AddComponent<UIMailPopup>();
    popup.closeWhenClickBackground = true;
    popup.useDefaultBackground = true;
    // Lets the button find out at click time whether the popup still exists.
    const eng::Handle<UIMailPopup> self(popup);
    const Localization& texts = Localization::Current();

    eng::Image& panel = UIPopupLook::Panel(root.GetTransform(), "Panel", {}, {1100.0f, 900.0f});
    eng::Transform& body = panel.GetTransform();
    popup.titleText = UIPopupLook::Label(body, "Title", {0.0f, 380.0f}, {1000.0f, 80.0f}, 52.0f, UIPopupLook::TitleColor);
    eng::Text& sender = UIPopupLook::Label(body, "Sender", {-200.0f, 300.0f}, {560.0f, 50.0f}, 32.0f, Palette::Caption);
    sender.SetAlignment(eng::TextAnchor::MiddleLeft);
    popup.senderText = sender;
    eng::Text& received =
        UIPopupLook::Label(body, "ReceiveTime", {300.0f, 300.0f}, {380.0f, 50.0f}, 30.0f, Palette::Caption);
    received.SetAlignment(eng::TextAnchor::MiddleRight);
    popup.receiveTimeText = received;

    eng::Image& messageBack = eng::UIBuilder::CreateImage("MessageBack", body, {0.0f, 95.0f}, {1000.0f, 330.0f},
                                                          Palette::Inset);
    // The backing is decoration and leaves taps to what lies behind it.
    messageBack.SetRaycastTarget(false);
    // Smaller than its 1000 by 330 backing, which leaves a margin of 20 at each side and 15 above
    // and below.
    eng::Text& message = UIPopupLook::Label(messageBack.GetTransform(), "Message", {}, {960.0f, 300.0f}, 36.0f);
    // A short message starts at the top of the box like a letter instead of floating in its
    // middle.
    message.SetAlignment(eng::TextAnchor::UpperLeft);
    popup.msgText = message;

    popup.attachmentList = UIRewardList::Create(body, {0.0f, -165.0f}, {1000.0f, 210.0f});
    popup.expireTimeText =
        UIPopupLook::Label(body, "ExpireTime", {0.0f, -290.0f}, {1000.0f, 44.0f}, 30.0f, Palette::Points);

    UIPopupLook::TextButton(body, "Receive", {0.0f, -370.0f}, {420.0f, 100.0f}, texts.Get("CONTEXT_MAIL_RECEIVE"),
                            UIPopupLook::ConfirmColor, [self] {
                              if (UIMailPopup* target = self.Get()) target->OnClickReceive();
                            });
  });
}
