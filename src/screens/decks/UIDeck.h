#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/widgets/TabVariable.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Subscription.h"
#include "platform/ui/Text.h"
#include "screens/cards/UICardList.h"

struct DeckChangeEventData;
class Session;

// The cards of one deck slot and their average cost. Choosing a slot also makes it the main deck on
// the server.
class UIDeck : public eng::Component {
 public:
  // The shown slot; shared with the slot tabs and the card screen. Set before the widget wakes.
  std::shared_ptr<TabVariable> selectedDeck = std::make_shared<TabVariable>(0);
  eng::Handle<UICardList> cardList;
  eng::Handle<eng::Text> averageCostText;

  int Slot() const { return selectedDeck->Value(); }
  // Always notifies, also for the slot already shown.
  void ChangeSlot(int slot) { selectedDeck->SetValueAndForceNotify(slot); }
  void SelectCard(int index);
  void SelectCard(const std::string& cardId);
  void Refresh();

  // The session's cards of that slot's deck, in deck order.
  static std::vector<Core::Card> DeckCards(Session& session, int slot);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnSlotChanged(int slot);
  void OnDeckChanged(const DeckChangeEventData& data);

  eng::Subscription _slotListener;
  EventSubscription _deckChanged;
};
