#pragma once

#include <memory>
#include <string_view>

#include "app/ui/UIPopup.h"
#include "app/widgets/TabVariable.h"
#include "foundation/core/Card.h"
#include "foundation/events/EventClasses.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Subscription.h"
#include "platform/math/Vector3.h"
#include "platform/ui/Text.h"
#include "screens/cards/IDragArea.h"
#include "screens/cards/UICardInfo.h"
#include "screens/cards/UICardList.h"

struct DeckChangeEventData;

// Puts one card into a deck in place of a deck card, chosen by tapping the deck card or by dropping
// the new card's tile onto it. One choice, one swap, then the popup closes on the deck change.
class UIDeckChangePopup : public UIPopup, public IDragArea {
 public:
  // Where the new card waits under the deck row, from the popup's centre.
  static constexpr float CardInfoY = -260.0f;
  static constexpr std::string_view ClassName = "UIDeckChangePopup";
  static constexpr float HoverScale = 1.2f;
  static constexpr float HoverSeconds = 0.5f;
  static constexpr float ReturnSeconds = 0.1f;
  static constexpr float SwapSeconds = 0.5f;

  eng::Handle<UICardInfo> cardInfo;
  // Its onSelected is cardSelected.
  eng::Handle<UICardList> cardList;
  std::shared_ptr<TabVariable> selectedSlot = std::make_shared<TabVariable>(0);
  std::shared_ptr<UICardListEvent> cardSelected = std::make_shared<UICardListEvent>("deckChangeCardSelected");
  eng::Handle<eng::Text> averageCostText;

  void Show(int slot, const Core::Card& card);

  void OnPointerClick(eng::RectTransform& rect, eng::PointerEventData& data) override;
  void OnBeginDrag(eng::RectTransform& rect, eng::PointerEventData& data) override;
  void OnDrag(eng::RectTransform& rect, eng::PointerEventData& data) override;
  void OnEndDrag(eng::RectTransform& rect, eng::PointerEventData& data) override;

  const Core::Card& CardSchema() const { return _cardSchema; }
  UICardInfo* OverlappedCard() const { return _overlappedCard.Get(); }
  UICardInfo* RemovedCard() const { return _removedCard.Get(); }
  bool Changed() const { return _changed; }
  bool Dragging() const { return _dragging; }

  static void RegisterTemplate();

 protected:
  void OnDestroy() override;

 private:
  void OnSlotChanged(int slot);
  void OnCardSelected(UICardListItem& item);
  void OnDeckChanged(const DeckChangeEventData& data);
  bool IsOwnTile(const eng::RectTransform& rect);
  void SendSwap(const Core::Card& removed);

  bool _initialized = false;
  bool _changed = false;
  bool _dragging = false;
  eng::Vector3 _originalSrcPos{};
  Core::Card _cardSchema;
  eng::Handle<UICardInfo> _removedCard;
  eng::Handle<UICardInfo> _overlappedCard;
  eng::Subscription _slotListener;
  EventSubscriptions _listeners;
};
