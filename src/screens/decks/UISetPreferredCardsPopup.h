#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "app/ui/UIPopup.h"
#include "foundation/events/EventClasses.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "platform/ui/Text.h"
#include "screens/cards/UICardList.h"

// Edits the hero cards the player prefers, per tier 2, 3 and 4, at most maxPreferredCards a tier.
// The list goes to the server whenever the popup closes.
class UISetPreferredCardsPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UISetPreferredCardsPopup";

  // A tap on a card of a tier list; choosing and unchoosing in the owned and unlocked lists.
  std::shared_ptr<UICardListEvent> preferredCardSelected = std::make_shared<UICardListEvent>("preferredCardSelected");
  std::shared_ptr<UICardListEvent> cardSelected = std::make_shared<UICardListEvent>("preferredCardChosen");
  std::shared_ptr<UICardListEvent> cardDeselected = std::make_shared<UICardListEvent>("preferredCardUnchosen");
  eng::Handle<UICardList> preferredT4Cards;
  eng::Handle<UICardList> preferredT3Cards;
  eng::Handle<UICardList> preferredT2Cards;
  eng::Handle<UICardList> ownedCardList;
  eng::Handle<eng::Text> ownedCardText;
  eng::Handle<UICardList> unlockedCardList;

  static UISetPreferredCardsPopup& Show();
  void Initialize();
  void Refresh();
  void OnClickSort();

  const std::vector<int>& PreferredCards() const { return _preferredCards; }
  UICardList::SortOrder CurrentSortOrder() const { return _sortOrder; }

  static void RegisterTemplate();

 protected:
  void OnDestroy() override;

 private:
  bool CanSelectCard(const UICardListItem& item);
  bool IsPreferred(int type) const;
  int TierOf(int type) const;
  UICardList* TierList(int tier) const;
  void RefreshTier(int tier);
  void OnCardSelected(UICardListItem& item);
  void OnCardDeselected(UICardListItem& item);
  void OnPreferredCardSelected(UICardListItem& item);

  UICardList::SortOrder _sortOrder = UICardList::SortOrder::Descend;
  std::vector<int> _preferredCards;
  EventSubscriptions _listeners;
};
