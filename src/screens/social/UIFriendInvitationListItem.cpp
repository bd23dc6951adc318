/*
 * Builds the template of an invitation row and answers its three buttons. Accept and Reject send a
 * request carrying the row's user id and change nothing on screen themselves. The row leaves
 * later, when the invitations page hears the answer event and looks it up by that same id.
 */
#include "screens/social/UIFriendInvitationListItem.h"

#include "app/ui/UIPopupLook.h"
#include "net/GameClient.h"
#include "screens/modes/ModeRequests.h"
#include "screens/profile/UIUserInfoPopup.h"
#include "screens/social/FriendRowLook.h"

void UIFriendInvitationListItem::OnClickAccept() {
  ModeRequests::Sent(GameClient::Instance().AcceptFriendInvitation(UserId()));
}

void UIFriendInvitationListItem::OnClickReject() {
  ModeRequests::Sent(GameClient::Instance().RejectFriendInvitation(UserId()));
}

void UIFriendInvitationListItem::OnClickInfo() { UIUserInfoPopup::Show(UserId()); }

namespace {

void Build(eng::GameObject& root) {
  FriendRowLook::Root(root);
  auto& item = root.AddComponent<UIFriendInvitationListItem>();
  // The button callbacks are given a handle to the row, not a bare reference.
  const eng::Handle<UIFriendInvitationListItem> self(item);
  FriendRowLook::Build(root, item,
                       {{"Accept", "CONTEXT_FRIEND_ACCEPT", UIPopupLook::ConfirmColor,
                         FriendRowLook::Call(self, &UIFriendInvitationListItem::OnClickAccept)},
                        {"Info", "CONTEXT_FRIEND_INFO", UIPopupLook::PanelColor,
                         FriendRowLook::Call(self, &UIFriendInvitationListItem::OnClickInfo)},
                        {"Reject", "CONTEXT_FRIEND_REJECT", UIPopupLook::CancelColor,
                         FriendRowLook::Call(self, &UIFriendInvitationListItem::OnClickReject)}});
}

}  // namespace

std::shared_ptr<const eng::Template> UIFriendInvitationListItem::Template() {
  // Made on the first call and shared by later ones, so the rows of a list come from one template
  // object.
  static const auto made = std::make_shared<const eng::Template>(std::string(TemplateName), &Build);
  return made;
}
