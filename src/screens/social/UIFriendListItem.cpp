/*
 * Builds the template of a friend row and answers its three buttons from the record the row is
 * bound to. Removal is confirmed in a popup and then requested by user id, and the friends page
 * takes the row away when the removal event comes. A battle is requested by the friend's name
 * instead.
 */
#include "screens/social/UIFriendListItem.h"

#include "app/ui/UIMessagePopup.h"
#include "app/ui/UIPopupLook.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "screens/modes/ModeRequests.h"
#include "screens/profile/UIUserInfoPopup.h"
#include "screens/social/FriendRowLook.h"

void UIFriendListItem::OnClickRemove() {
  // Copied, because the answer comes after this method has returned, when the row may be bound to
  // another friend or gone.
  const std::string friendId = UserId();
  UIMessagePopup::YesNo(Localization::Current().Get("CONTEXT_MESSAGE_POPUP_DELETE_FRIEND"),
                        [friendId](UIMessagePopup::Result result) {
                          // Any result other than Yes ends here, with nothing sent.
                          if (result != UIMessagePopup::Result::Yes) return;
                          ModeRequests::Sent(GameClient::Instance().RemoveFriend(friendId));
                        });
}

void UIFriendListItem::OnClickInfo() { UIUserInfoPopup::Show(UserId()); }

void UIFriendListItem::OnClickCreateCustomGame() {
  // The name goes out as it was in the last bound record, not the user id the other two buttons
  // use.
  ModeRequests::Sent(GameClient::Instance().CreateCustomBattle(BattleType::Dual, _source.name()));
}

namespace {

void Build(eng::GameObject& root) {
  FriendRowLook::Root(root);
  auto& item = root.AddComponent<UIFriendListItem>();
  const eng::Handle<UIFriendListItem> self(item);
  FriendRowLook::Build(
      root, item,
      {{"Battle", "CONTEXT_FRIEND_BATTLE", UIPopupLook::ConfirmColor,
        FriendRowLook::Call(self, &UIFriendListItem::OnClickCreateCustomGame)},
       {"Info", "CONTEXT_FRIEND_INFO", UIPopupLook::PanelColor,
        FriendRowLook::Call(self, &UIFriendListItem::OnClickInfo)},
       {"Remove", "CONTEXT_FRIEND_REMOVE", UIPopupLook::CancelColor,
        FriendRowLook::Call(self, &UIFriendListItem::OnClickRemove)}});
}

}  // namespace

std::shared_ptr<const eng::Template> UIFriendListItem::Template() {
  static const auto made = std::make_shared<const eng::Template>(std::string(TemplateName), &Build);
  return made;
}
