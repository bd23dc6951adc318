/*
 * Lets the player edit a list of preferred card types, held in _preferredCards and sent to the
 * server when the popup closes. Two grids, owned and obtainable cards, add and remove types; three
 * rows show the chosen ones by tier, and a tap there removes one. Each handler changes
 * _preferredCards first and then rebuilds the row of that tier from it, so the list decides what
 * the rows show. Initialize loads the list before Refresh, which uses it to mark the chosen cards
 * in the grids.
 */
#include "screens/decks/UISetPreferredCardsPopup.h"

#include <algorithm>
#include <string>

#include "app/ui/Palette.h"
#include "app/ui/UIAlerter.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/balance/BalanceDataManager.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "net/Session.h"
#include "platform/core/NetFormat.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "platform/ui/UIBuilder.h"
#include "screens/decks/DeckLook.h"
#include "screens/modes/ModeRequests.h"

UISetPreferredCardsPopup& UISetPreferredCardsPopup::Show() {
  UISetPreferredCardsPopup& popup = UIPopupManager::Require().Create<UISetPreferredCardsPopup>();
  popup.Initialize();
  return popup;
}

void UISetPreferredCardsPopup::Initialize() {
  const Session* session = Session::Instance();
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  _preferredCards.clear();
  // The popup edits its own copy; the session's list is not changed by the taps.
  if (session != nullptr) _preferredCards = session->PreferredCards().Items();
  if (eng::Text* label = ownedCardText.Get()) {
    const std::size_t owned = session != nullptr && session->Cards() ? session->Cards()->size() : 0;
    label->SetText(eng::NetFormat::Format("{0}/{1}", owned, balance != nullptr ? balance->HeroCards().size() : 0));
  }
  _sortOrder = UICardList::SortOrder::Descend;
  for (const auto& handle : {ownedCardList, unlockedCardList}) {
    if (UICardList* list = handle.Get()) {
      list->SetSortOrder(_sortOrder);
      // The validator is set before Refresh binds the cards, so the limit per tier is in place
      // when the items appear.
      list->SetSelectValidator([this](UICardListItem& item) { return CanSelectCard(item); });
    }
  }
  // A Show on the open popup starts over: its listeners are replaced, not doubled.
  _listeners.Clear();
  _listeners.Add(cardSelected->Subscribe<&UISetPreferredCardsPopup::OnCardSelected>(this));
  _listeners.Add(cardDeselected->Subscribe<&UISetPreferredCardsPopup::OnCardDeselected>(this));
  _listeners.Add(preferredCardSelected->Subscribe<&UISetPreferredCardsPopup::OnPreferredCardSelected>(this));
  const eng::Handle<UISetPreferredCardsPopup> self(this);
  // Sends the whole list once on closing rather than a request per tap.
  OnClose([self] {
    if (UISetPreferredCardsPopup* popup = self.Get()) ModeRequests::Sent(GameClient::Instance().SetPreferredCards(popup->_preferredCards));
  });
  Refresh();
}

void UISetPreferredCardsPopup::OnDestroy() { _listeners.Clear(); }

bool UISetPreferredCardsPopup::IsPreferred(int type) const {
  return std::find(_preferredCards.begin(), _preferredCards.end(), type) != _preferredCards.end();
}

// Without balance data the tier is 0, for which TierList has no row.
int UISetPreferredCardsPopup::TierOf(int type) const {
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  return balance != nullptr ? balance->GetCard(type).tier : 0;
}

// Rows exist for tiers 2 to 4; any other tier gives null, and RefreshTier then does nothing.
UICardList* UISetPreferredCardsPopup::TierList(int tier) const {
  switch (tier) {
    case 2:
      return preferredT2Cards.Get();
    case 3:
      return preferredT3Cards.Get();
    case 4:
      return preferredT4Cards.Get();
    default:
      return nullptr;
  }
}

// Rebuilds one row from _preferredCards, in the order the types were chosen, skipping types of
// other tiers.
void UISetPreferredCardsPopup::RefreshTier(int tier) {
  UICardList* list = TierList(tier);
  if (list == nullptr) return;
  const Session* session = Session::Instance();
  std::vector<Core::Card> cards;
  for (const int type : _preferredCards) {
    if (TierOf(type) != tier) continue;
    Core::Card mine = session != nullptr ? session->FindCardByType(type) : Core::Card::Null;
    cards.push_back(mine != Core::Card::Null ? mine : Core::Card{{}, {}, type, 0, 0});
  }
  list->Bind(std::move(cards), true);
}

void UISetPreferredCardsPopup::Refresh() {
  for (const int tier : {4, 3, 2}) RefreshTier(tier);
  const Session* session = Session::Instance();
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  if (session == nullptr || balance == nullptr) return;
  std::vector<Core::Card> owned;
  std::vector<Core::Card> unlocked;
  for (const CardData& card : balance->HeroCards()) {
    // Cards below tier 2 have no row to go to, so they are not offered.
    if (card.tier < 2) continue;
    Core::Card mine = session->FindCardByType(card.type);
    if (mine != Core::Card::Null) {
      owned.push_back(std::move(mine));
    } else if (card.unlockTier <= session->HighestTier()) {
      unlocked.push_back(Core::Card{{}, {}, card.type, 0, 0});
    }
  }
  const eng::Handle<UISetPreferredCardsPopup> self(this);
  // Selects the grid items whose type is already chosen, so that a fresh bind agrees with the
  // rows. It looks up both the popup and the item's list before using them.
  auto markPreferred = [self](UICardListItem& item) {
    const UISetPreferredCardsPopup* popup = self.Get();
    UICardList* list = item.Parent();
    if (popup != nullptr && list != nullptr && popup->IsPreferred(item.Source().type)) list->Select(&item, false);
  };
  if (UICardList* list = ownedCardList.Get()) list->Bind(std::move(owned), true, markPreferred);
  if (UICardList* list = unlockedCardList.Get()) list->Bind(std::move(unlocked), true, markPreferred);
}

bool UISetPreferredCardsPopup::CanSelectCard(const UICardListItem& item) {
  const int type = item.Source().type;
  // A type already in the list passes whatever the count, so marking chosen cards on a bind is not
  // refused when their tier is full.
  if (IsPreferred(type)) return true;
  const int tier = TierOf(type);
  // The limit counts per tier, not over the whole list. With a limit of 3 and three tier 4 types
  // chosen, another tier 4 card raises the alert, while a tier 3 card can still be added.
  const auto sameTier = std::count_if(_preferredCards.begin(), _preferredCards.end(),
                                      [this, tier](int preferred) { return TierOf(preferred) == tier; });
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  // Without balance data the limit is 0, so a new type is refused.
  const int allowed = balance != nullptr ? balance->Common()->maxPreferredCards : 0;
  if (sameTier < allowed) return true;
  UIAlerter::Show("ALERTER_OVER_MAX_PREFERRED_CARDS");
  return false;
}

void UISetPreferredCardsPopup::OnCardSelected(UICardListItem& item) {
  const int type = item.Source().type;
  // Keeps each type from being added twice, also if marking an item during a bind should lead
  // here.
  if (IsPreferred(type)) return;
  _preferredCards.push_back(type);
  RefreshTier(TierOf(type));
}

void UISetPreferredCardsPopup::OnCardDeselected(UICardListItem& item) {
  const int type = item.Source().type;
  if (!IsPreferred(type)) return;
  std::erase(_preferredCards, type);
  // The tier comes from the balance data, so it can still be looked up after the type has left the
  // list.
  RefreshTier(TierOf(type));
}

void UISetPreferredCardsPopup::OnPreferredCardSelected(UICardListItem& item) {
  // The item is rebound below: keep what is needed of it first.
  const int type = item.Source().type;
  if (!IsPreferred(type)) return;
  // Erased before the grids are touched: if changing the selection there raises cardDeselected,
  // OnCardDeselected no longer finds the type and returns.
  std::erase(_preferredCards, type);
  // The type may sit in either grid, so both are searched for its selected item.
  for (const auto& handle : {ownedCardList, unlockedCardList}) {
    UICardList* list = handle.Get();
    if (list == nullptr) continue;
    for (UICardListItem* chosen : list->SelectedItems()) {
      if (chosen->Source().type == type) list->Select(chosen, false);
    }
  }
  RefreshTier(TierOf(type));
}

void UISetPreferredCardsPopup::OnClickSort() {
  // Initialize starts with Descend, so the first tap gives Ascend. The new order goes to the two
  // grids; the tier rows are not touched.
  _sortOrder = _sortOrder == UICardList::SortOrder::Ascend ? UICardList::SortOrder::Descend : UICardList::SortOrder::Ascend;
  for (const auto& handle : {ownedCardList, unlockedCardList}) {
    if (UICardList* list = handle.Get()) list->SetSortOrder(_sortOrder);
  }
}

void UISetPreferredCardsPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    UIPopupLook::FullScreen(root);
    auto& popup = root.AddComponent<UISetPreferredCardsPopup>();
    popup.closeWhenClickBackground = true;
    popup.useDefaultBackground = true;
    const Localization& texts = Localization::Current();
    // The button callbacks below hold this handle and test it, so a tap after the popup is gone
    // does nothing.
    const eng::Handle<UISetPreferredCardsPopup> self(popup);

    eng::Image& panel = UIPopupLook::Panel(root.GetTransform(), "Panel", {}, {1800.0f, 980.0f});
    eng::Transform& body = panel.GetTransform();
    UIPopupLook::Label(body, "Title", {-300.0f, 440.0f}, {1000.0f, 80.0f}, 48.0f, UIPopupLook::TitleColor)
        .SetText(texts.Get("CONTEXT_PREFERRED_CARDS"));

    // The chosen cards, one row per tier; a tap takes a card out.
    constexpr float RowScale = 0.6f;
    constexpr float RowLeft = -760.0f;
    // Each entry points at the popup's own handle, so the loop can store the row it builds in the
    // matching field.
    const std::pair<int, eng::Handle<UICardList>*> rows[] = {
        {4, &popup.preferredT4Cards}, {3, &popup.preferredT3Cards}, {2, &popup.preferredT2Cards}};
    float y = 250.0f;
    for (const auto& [tier, list] : rows) {
      UIPopupLook::Label(body, "Tier" + std::to_string(tier), {-820.0f, y}, {100.0f, 60.0f}, 40.0f, UIPopupLook::TitleColor)
          .SetText(eng::NetFormat::Format("T{0}", tier));
      UICardList& row = DeckLook::Grid(body, "PreferredT" + std::to_string(tier), 3, UICardList::Selection::Click,
                                       popup.preferredCardSelected, nullptr, texts.Get("CONTEXT_PREFERRED_CARDS_EMPTY"));
      // The row starts right of its tier's label and stays centred on it, however many it holds.
      auto& rect = *row.GetGameObject().GetComponent<eng::RectTransform>();
      // Read first and passed back to Set, so that the anchors, pivot and position change but the
      // size stays.
      const eng::Vector2 size = rect.SizeDelta();
      rect.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}, {RowLeft, y}, size);
      rect.GetTransform().SetLocalScale({RowScale, RowScale, 1.0f});
      auto& empty = *row.emptyStateObj->GetComponent<eng::RectTransform>();
      // The line is placed at the row's position but is not scaled like it, so its width is
      // multiplied instead: a grid 624 wide gets a line of 374.4.
      empty.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}, {RowLeft, y}, {size.x * RowScale, DeckLook::EmptyLineHeight});
      empty.GetGameObject().GetComponent<eng::Text>()->SetAlignment(eng::TextAnchor::MiddleLeft);
      *list = row;
      // Puts tiers 4, 3 and 2 at y 250, -10 and -270. A tile 260 high is 156 high at RowScale,
      // which leaves 104 between the tiles of neighbouring rows.
      y -= 260.0f;
    }

    // The cards to choose from: owned, then reachable but not owned.
    constexpr int Columns = 4;
    // Four tiles and the three gaps between them: 4 * 200 + 3 * 12 = 836, used as the width of
    // both headers.
    const float gridWidth = Columns * DeckLook::TileWidth + (Columns - 1) * DeckLook::Spacing;
    eng::RectTransform& column = DeckLook::ScrollArea(body, "Choices", {300.0f, -30.0f}, {1000.0f, 780.0f});
    eng::Transform& content = column.GetTransform();
    DeckLook::Header(content, "OwnedTitle", texts.Get("CONTEXT_OWNED_CARDS"), gridWidth);
    // Both grids raise the same two events, so one pair of handlers serves them and reads the type
    // from the item.
    popup.ownedCardList = DeckLook::Grid(content, "OwnedCardList", Columns, UICardList::Selection::Multi, popup.cardSelected,
                                         popup.cardDeselected, texts.Get("CONTEXT_PREFERRED_OWNED_EMPTY"));
    DeckLook::Header(content, "UnlockedTitle", texts.Get("CONTEXT_OBTAINABLE_CARDS"), gridWidth);
    popup.unlockedCardList = DeckLook::Grid(content, "UnlockedCardList", Columns, UICardList::Selection::Multi,
                                            popup.cardSelected, popup.cardDeselected, texts.Get("CONTEXT_OBTAINABLE_CARDS_EMPTY"));
    popup.ownedCardText = UIPopupLook::Label(body, "OwnedCount", {500.0f, 440.0f}, {300.0f, 60.0f}, 32.0f);
    UIPopupLook::TextButton(body, "Sort", {740.0f, 440.0f}, {200.0f, 64.0f}, texts.Get("CONTEXT_SORT"),
                            Palette::Secondary, [self] {
                              if (self) self->OnClickSort();
                            });
    // Confirming just closes the popup; the callback given to OnClose in Initialize sends the
    // choices.
    UIPopupLook::TextButton(body, "Close", {-560.0f, -420.0f}, {300.0f, 80.0f}, texts.Get("CONTEXT_CONFIRM"),
                            UIPopupLook::ConfirmColor, [self] {
                              if (self) self->Close();
                            });
  });
}
