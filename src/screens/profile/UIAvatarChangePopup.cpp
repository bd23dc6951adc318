/*
 * Lets the player choose an avatar among the hero cards they own. Initialize fills a single-choice
 * list from the session's cards, and the Change button sends the type of the selected one. The
 * request's answer does not close the popup; the avatarChanged event with the player's own id
 * does, so the subscription has to last as long as the popup.
 */
#include "screens/profile/UIAvatarChangePopup.h"

#include <vector>

#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "net/Session.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "screens/modes/ModePopupFrame.h"
#include "screens/modes/ModeRequests.h"
#include "screens/profile/PlayerLook.h"

void UIAvatarChangePopup::Show() { UIPopupManager::Require().Create<UIAvatarChangePopup>().Initialize(); }

void UIAvatarChangePopup::Initialize() {
  // Subscribed before the early return below, so the popup still closes on the event when the list
  // cannot be filled.
  _avatarChanged = EventBus::Instance().avatarChanged.Subscribe<&UIAvatarChangePopup::OnAvatarChanged>(this);
  const Session* session = Session::Instance();
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  UICardList* list = avatarList.Get();
  if (session == nullptr || balance == nullptr || list == nullptr) return;
  std::vector<Core::Card> heroes;
  // A session without cards still reaches Bind, with an empty list.
  if (const auto& cards = session->Cards()) {
    for (const Core::Card& card : *cards) {
      const auto data = balance->FindCard(card.type);
      // A card type missing from the balance data is left out, just like one that is no hero.
      if (data && data->category == CardCategory::Hero) heroes.push_back(card);
    }
  }
  list->SetSortOrder(UICardList::SortOrder::None);
  list->Bind(std::move(heroes), true);
}

void UIAvatarChangePopup::OnDestroy() { _avatarChanged.Reset(); }

void UIAvatarChangePopup::OnClickChange() {
  const UICardList* list = avatarList.Get();
  const UICardListItem* selected = list ? list->SelectedItem() : nullptr;
  // With nothing selected the press sends no request and the popup stays as it is.
  if (selected == nullptr) return;
  auto request = GameClient::Instance().ChangeAvatar(selected->Source().type);
  // Only accepts the answer; closing is left to OnAvatarChanged.
  request->OnSuccess(Lifetime(), [](const Protocol::ChangeAvatarRes&) { return true; });
  ModeRequests::Sent(std::move(request));
}

void UIAvatarChangePopup::OnAvatarChanged(const Protocol::AvatarChangeNotify& change) {
  // The lobby pushes every player's changes on the same event; only the own one ends the choice.
  const Session* session = Session::Instance();
  if (session != nullptr && change.id() == session->UserId()) Close();
}

void UIAvatarChangePopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    auto [popup, body] = ModePopupFrame<UIAvatarChangePopup>::Build(root, {1300.0f, 960.0f}, "CONTEXT_AVATAR_CHANGE");
    const eng::Handle<UIAvatarChangePopup> self(popup);

    // Five columns take 5 x 200 + 4 x 20 = 1080 of the 1200 units, and two rows take 540 of the
    // 600.
    UICardList& list = PlayerLook::CardGrid(body, "AvatarList", {}, {1200.0f, 600.0f}, 5);
    // OnClickChange reads one selected item, so the list must not allow several.
    list.selection = UICardList::Selection::Single;
    list.onSelected = std::make_shared<UICardListEvent>("avatarSelected");
    popup.avatarList = list;

    UIPopupLook::TextButton(body, "Change", {0.0f, -390.0f}, {420.0f, 100.0f},
                            Localization::Current().Get("CONTEXT_CHANGE"), UIPopupLook::ConfirmColor, [self] {
                              if (self) self->OnClickChange();
                            });
  });
}
