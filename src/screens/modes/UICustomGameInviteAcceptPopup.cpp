/*
 * Shows who invites the player to a custom battle and sends the answer. Show creates the popup and
 * hands the battle id and the name to Initialize, which keeps the id for the buttons and writes
 * the message. Accept and Reject differ only in the request they create; both go through Answer,
 * which closes the popup on success and on error alike.
 */
#include "screens/modes/UICustomGameInviteAcceptPopup.h"

#include <exception>
#include <memory>
#include <utility>

#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "screens/modes/ModePopupFrame.h"
#include "screens/modes/ModeRequests.h"

UICustomGameInviteAcceptPopup& UICustomGameInviteAcceptPopup::Show(const std::string& battleId,
                                                                   const std::string& userName) {
  UICustomGameInviteAcceptPopup& popup = UIPopupManager::Require().Create<UICustomGameInviteAcceptPopup>();
  popup.Initialize(battleId, userName);
  return popup;
}

void UICustomGameInviteAcceptPopup::Initialize(const std::string& battleId, const std::string& userName) {
  _battleId = battleId;
  std::string message;
  try {
    message = Localization::Current().GetFormat("CONTEXT_ASK_ACCEPT_CUSTOM_BATTLE", userName);
  } catch (const std::exception&) {
    message = userName;  // a text that does not format still says who invites
  }
  // If the text is gone only the message is lost; the id is already stored, so both answers can
  // still be sent.
  if (eng::Text* text = msgText.Get()) text->SetText(std::move(message));
}

// A template because the two requests have different response types, which Request::Response
// supplies to the success callback. The definition can stay in this file since both callers are
// here.
template <class Request>
void UICustomGameInviteAcceptPopup::Answer(std::shared_ptr<Request> request) {
  request
      ->OnSuccess(Lifetime(),
                  [this](const typename Request::Response&) {
                    Close();
                    return true;
                  })
      .OnError(Lifetime(), [this](Protocol::ResponseCode, const Core::ErrorInfo&) {
        // Closed first; the common handling tells the player why.
        Close();
        return false;
      });
  // A watcher may answer within this call and so close the popup; keep any use of the popup before
  // it.
  ModeRequests::Sent(std::move(request));
}

void UICustomGameInviteAcceptPopup::OnClickAccept() { Answer(GameClient::Instance().JoinCustomBattle(_battleId)); }

void UICustomGameInviteAcceptPopup::OnClickReject() {
  Answer(GameClient::Instance().RejectCustomBattleInvite(_battleId));
}

void UICustomGameInviteAcceptPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    auto [popup, body] = ModePopupFrame<UICustomGameInviteAcceptPopup>::Build(
        root, {1000.0f, 520.0f}, "CONTEXT_NOTIFICATION_BATTLE_INVITATION_TITLE");
    // Both buttons copy this handle, so a press after the popup is gone does nothing.
    const eng::Handle<UICustomGameInviteAcceptPopup> self(popup);
    const Localization& texts = Localization::Current();
    popup.msgText = UIPopupLook::Label(body, "Message", {0.0f, 30.0f}, {900.0f, 200.0f}, 40.0f);

    // With centres at -210 and 210 and a width of 380, the two buttons leave a gap of 40 between
    // them.
    UIPopupLook::TextButton(body, "Accept", {-210.0f, -160.0f}, {380.0f, 110.0f}, texts.Get("CONTEXT_ACCEPT"),
                            UIPopupLook::ConfirmColor, [self] {
                              if (self) self->OnClickAccept();
                            });
    UIPopupLook::TextButton(body, "Reject", {210.0f, -160.0f}, {380.0f, 110.0f}, texts.Get("CONTEXT_REJECT"),
                            UIPopupLook::CancelColor, [self] {
                              if (self) self->OnClickReject();
                            });
  });
}
