/*
 * Collects a reason for reporting a player and sends it after a confirmation. Show hands the
 * user's id, name and metadata to Initialize, which stores them because they are needed only
 * later: the name for the question, the id and metadata for the request. OnClickReport asks, and a
 * yes leads to Send, which reads the reason from the list at that moment.
 */
#include "screens/profile/UIUserReportPopup.h"

#include <vector>

#include "app/ui/UIAlerter.h"
#include "app/ui/UIMessagePopup.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "screens/mail/ScrollColumn.h"
#include "screens/modes/ModePopupFrame.h"
#include "screens/modes/ModeRequests.h"

void UIUserReportPopup::Show(const std::string& userId, const std::string& userName, const std::string& metaData) {
  UIPopupManager::Require().Create<UIUserReportPopup>().Initialize(userId, userName, metaData);
}

void UIUserReportPopup::Initialize(const std::string& userId, const std::string& userName,
                                   const std::string& metaData) {
  _userId = userId;
  _userName = userName;
  _metaData = metaData;
  if (eng::Text* label = titleText.Get()) label->SetText(userName);
  UIUserReportResonList* list = reasonList.Get();
  if (list == nullptr) return;
  list->Bind(std::vector<std::string>(Reasons.begin(), Reasons.end()));
  // The predicate accepts any row, so the first match is chosen in advance and the report button
  // has a reason to send from the start. This must follow Bind, which creates the rows and clears
  // their marks.
  if (UIUserReportReaonListItem* first = list->Find([](const auto&) { return true; })) list->Select(*first);
}

void UIUserReportPopup::OnClickReport() {
  // The popup may be gone by the time the question is answered, so the answer goes through a
  // handle instead of a raw pointer.
  const eng::Handle<UIUserReportPopup> self(*this);
  UIMessagePopup::YesNo(Localization::Current().GetFormat("CONTEXT_MESSAGE_POPUP_REPORT_USER", _userName),
                        [self](UIMessagePopup::Result result) {
                          UIUserReportPopup* popup = self.Get();
                          if (popup != nullptr && result == UIMessagePopup::Result::Yes) popup->Send();
                        });
}

void UIUserReportPopup::Send() {
  const UIUserReportResonList* list = reasonList.Get();
  const UIUserReportReaonListItem* reason = list ? list->SelectedItem() : nullptr;
  // With no list or no chosen row nothing is sent and the popup stays open.
  if (reason == nullptr) return;
  auto request = GameClient::Instance().ReportUser(_userId, reason->Source(), _metaData);
  // Only success thanks the player and closes the popup here; no error handler is added.
  request->OnSuccess(Lifetime(), [this](const Protocol::ReportUserRes&) {
    UIAlerter::Show("ALERTER_REPORT_USER_SUCCESS");
    Close();
    return true;
  });
  ModeRequests::Sent(std::move(request));
}

void UIUserReportPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    auto [popup, body] = ModePopupFrame<UIUserReportPopup>::Build(root, {1000.0f, 760.0f}, "CONTEXT_REPORT");
    const eng::Handle<UIUserReportPopup> self(popup);
    popup.titleText = UIPopupLook::Label(body, "UserName", {0.0f, 230.0f}, {900.0f, 60.0f}, 40.0f);

    eng::RectTransform& content = ScrollColumn::Create(body, "ReasonList", {0.0f, 10.0f}, {900.0f, 370.0f}, 12.0f);
    // The list component goes on the parent of the scrolled content, while its rows are created
    // under the content itself.
    auto& list = content.GetTransform().Parent()->GetGameObject().AddComponent<UIUserReportResonList>();
    list.content = &content.GetTransform();
    list.itemTemplate = UIUserReportReaonListItem::Template();
    list.selectEvent = std::make_shared<UIListEvent>("reportReasonSelected");
    popup.reasonList = list;

    UIPopupLook::TextButton(body, "Report", {0.0f, -280.0f}, {420.0f, 100.0f},
                            Localization::Current().Get("CONTEXT_REPORT"), UIPopupLook::CancelColor, [self] {
                              if (self) self->OnClickReport();
                            });
  });
}
