#pragma once

#include <memory>
#include <vector>

#include "app/ui/UIScopeLoading.h"
#include "app/views/View.h"
#include "app/widgets/TabVariable.h"
#include "foundation/core/Card.h"
#include "foundation/events/EventClasses.h"
#include "foundation/events/GameEvent.h"
#include "foundation/presentation/CardColorPalette.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Subscription.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/cards/UICardList.h"
#include "screens/decks/UIDeck.h"

struct DeckChangeEventData;
namespace Protocol {
class OpenLootBoxRes;
}

// The card collection: the current deck, the owned cards outside it, the card types not owned yet
// (reachable and locked), and the selected card's experience and level-up price. From here a card
// is levelled up or put into the deck.
class CardView : public View {
 public:
  eng::Handle<UIDeck> deck;
  eng::Handle<UICardList> ownedCardList;
  eng::Handle<UICardList> unlockedCardList;
  eng::Handle<UICardList> lockedCardList;
  // The deck widget's own slot variable.
  std::shared_ptr<TabVariable> deckSlot;
  // Raised by the deck list and the three card lists; the detail panels hear it too.
  std::shared_ptr<UICardListEvent> cardSelected = std::make_shared<UICardListEvent>("cardSelected");
  eng::Handle<eng::Image> expGaugeImage;
  eng::Handle<eng::Text> expText;
  eng::Handle<eng::Text> upgradeGoldText;
  eng::Handle<eng::Text> unlockedCardText;
  std::vector<eng::Handle<eng::GameObject>> lockedStateObj;
  std::vector<eng::Handle<eng::GameObject>> unlockedStateObj;
  std::shared_ptr<const CardColorPalette> colorPalette;
  eng::Handle<UIScopeLoading> loading;

  ViewType Type() const override { return ViewType::Card; }
  void Refresh() override;
  void OnInitialize() override;
  void OnCleanUp() override;
  void OnShow() override;
  void OnReady() override;

  void OnClickLevelUp();
  void OnClickUse();
  void OnClickSort();

  UICardListItem* SelectedCard() const { return _selectedCard.Get(); }
  UICardList::SortOrder CurrentSortOrder() const { return _sortOrder; }
  bool IsReady() const { return _ready; }

  // Builds the view under parent (the views' canvas), inactive until initialized.
  static CardView& Create(eng::Transform& parent);

 protected:
  void OnEnable() override;

 private:
  void RefreshNotOwnedLists();
  void RefreshOwnedList(int slot);
  void RefreshSelectedCard();
  // The selected item's card as the session holds it now; the item's own copy may be a step behind.
  Core::Card SelectedSource() const;
  void ApplySortOrder();
  void SetSpinner(bool shown);

  void OnDeckChanged(const DeckChangeEventData& data);
  void OnCardUpdated(const Core::Card& card);
  void OnCardUpgraded(const Core::Card& card);
  void OnLootBoxOpened(const Protocol::OpenLootBoxRes& response);
  void OnCardSelected(UICardListItem& item);

  bool _ready = false;
  UICardList::SortOrder _sortOrder = UICardList::SortOrder::Descend;
  eng::Handle<UICardListItem> _selectedCard;
  EventSubscriptions _listeners;
  eng::Subscription _slotListener;
};
