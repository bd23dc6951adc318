/*
 * Keeps the open mailbox in step with the event bus. Initialize subscribes and then requests the
 * mails; mailListReceived fills the list, and each mailReaded removes the row of that mail. A row
 * opens its own mail, while the read-all button sends one request for the whole box.
 * RegisterTemplate builds the widgets and sets the list handle, which the other methods check
 * before use.
 */
#include "screens/mail/UIMailBoxPopup.h"

#include "app/ui/UIAlerter.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "net/Session.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/ui/CanvasGroup.h"
#include "screens/mail/ScrollColumn.h"
#include "screens/modes/ModeRequests.h"

UIMailBoxPopup& UIMailBoxPopup::Show() {
  UIMailBoxPopup& popup = UIPopupManager::Require().Create<UIMailBoxPopup>();
  popup.Initialize();
  return popup;
}

void UIMailBoxPopup::Initialize() {
  EventBus& bus = EventBus::Instance();
  // Shown again while open: one listener each, not two.
  _listeners.Clear();
  // Subscribing comes before the request, so the answer cannot arrive while nobody listens.
  _listeners.Add(bus.mailListReceived.Subscribe<&UIMailBoxPopup::OnMailListReceived>(this));
  _listeners.Add(bus.mailReaded.Subscribe<&UIMailBoxPopup::OnMailReaded>(this));
  ModeRequests::Sent(GameClient::Instance().GetMailList());
}

// The subscriptions point at this popup, so they must end with it.
void UIMailBoxPopup::OnDestroy() { _listeners.Clear(); }

void UIMailBoxPopup::OnMailListReceived(const std::vector<Core::Mail>& mails) {
  if (UIMailList* list = mailList.Get()) list->Bind(mails);
}

void UIMailBoxPopup::OnMailReaded(const Core::Mail& mail) {
  if (UIMailList* list = mailList.Get()) {
    // Rows are matched by id because each holds its own copy of the mail.
    list->Remove([&mail](const UIMailListItem& item) { return item.Source()._id == mail._id; });
  }
}

void UIMailBoxPopup::OnClickReadAll() {
  // The count is also zero before the first answer has filled the list, so a tap that early shows
  // the alert and sends nothing.
  const UIMailList* list = mailList.Get();
  if (list == nullptr || list->Count() == 0) {
    UIAlerter::Show("ALERTER_EMPTY_MAILBOX");
    return;
  }
  auto request = GameClient::Instance().ReadAllMail();
  // Held by the client, not the popup: everything was claimed even when the popup closed before
  // the answer, and the badge must say so.
  request->OnSuccess(GameClient::Instance().Lifetime(), [](const Protocol::ReadAllMailRes&) {
    // The session is looked up when the answer arrives, as it may be gone by then.
    if (Session* session = Session::Instance()) session->SetUnreadMails(0);
    return true;
  });
  // The success handler has to be attached before this, because the move gives the request away.
  ModeRequests::Sent(std::move(request));
}

void UIMailBoxPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    UIPopupLook::FullScreen(root);
    root.AddComponent<eng::CanvasGroup>();
    auto& popup = root.AddComponent<UIMailBoxPopup>();
    popup.closeWhenClickBackground = true;
    popup.useDefaultBackground = true;
    const eng::Handle<UIMailBoxPopup> self(popup);
    const Localization& texts = Localization::Current();

    eng::Image& panel = UIPopupLook::Panel(root.GetTransform(), "Panel", {}, {1240.0f, 940.0f});
    eng::Transform& body = panel.GetTransform();
    UIPopupLook::Label(body, "Title", {0.0f, 400.0f}, {1100.0f, 80.0f}, 56.0f, UIPopupLook::TitleColor)
        .SetText(texts.Get("CONTEXT_MAIL"));

    eng::RectTransform& content = ScrollColumn::Create(body, "MailList", {0.0f, 10.0f}, {1160.0f, 640.0f}, 12.0f);
    // The list sits on the view, the content's parent, so the "Empty" label added to it lies
    // beside the content and is not stacked as a row.
    eng::GameObject& listObject = content.GetTransform().Parent()->GetGameObject();
    auto& list = listObject.AddComponent<UIMailList>();
    list.content = &content.GetTransform();
    list.itemTemplate = UIMailListItem::Template();
    list.selectEvent = std::make_shared<UIListEvent>("mailSelected");
    eng::Text& empty = UIPopupLook::Label(listObject.GetTransform(), "Empty", {}, {1000.0f, 80.0f}, 40.0f,
                                          UIPopupLook::TextColor);
    empty.SetText(texts.Get("CONTEXT_MAIL_BOX_EMPTY"));
    list.emptyStateObj = &empty.GetGameObject();
    // Starts hidden, so the box does not look empty while the first answer is on its way.
    empty.GetGameObject().SetActive(false);
    popup.mailList = list;

    UIPopupLook::TextButton(body, "ReadAll", {0.0f, -390.0f}, {460.0f, 110.0f}, texts.Get("CONTEXT_MAIL_READ_ALL"),
                            UIPopupLook::ConfirmColor, [self] {
                              if (UIMailBoxPopup* target = self.Get()) target->OnClickReadAll();
                            });
  });
}
