/*
 * Keeps a card list and an average-cost label in step with the slot held in selectedDeck. A slot
 * change and a deck-change event for the shown slot both go through Refresh, which rebuilds the
 * list from the session, and then pick a card: the first one after a slot change, the added one
 * after an edit.
 */
#include "screens/decks/UIDeck.h"

#include <vector>

#include "foundation/events/EventBus.h"
#include "foundation/localization/LocalizationUtils.h"
#include "net/GameClient.h"
#include "net/Session.h"
#include "screens/modes/ModeRequests.h"

void UIDeck::Awake() {
  _slotListener = selectedDeck->Subscribe([this](const int& slot) { OnSlotChanged(slot); });
  _deckChanged = EventBus::Instance().deckChanged.Subscribe<&UIDeck::OnDeckChanged>(this);
  if (eng::Text* label = averageCostText.Get()) label->SetText(LocalizationUtils::Format("CONTEXT_AVERAGE_COST", 0.0f));
}

void UIDeck::OnDestroy() {
  _slotListener.Dispose();
  _deckChanged.Reset();
}

void UIDeck::SelectCard(int index) {
  if (UICardList* list = cardList.Get()) list->Select(index);
}

void UIDeck::SelectCard(const std::string& cardId) {
  if (UICardList* list = cardList.Get()) list->Select(cardId);
}

void UIDeck::OnSlotChanged(int slot) {
  // A forced notify for the slot that is already the main deck redraws the list without sending a
  // request.
  if (Session* session = Session::Instance(); session != nullptr && session->MainDeck() != slot) {
    ModeRequests::Sent(GameClient::Instance().ChangeMainDeck(slot));
  }
  Refresh();
  SelectCard(0);
}

void UIDeck::Refresh() {
  Session* session = Session::Instance();
  if (session == nullptr) return;
  if (UICardList* list = cardList.Get()) list->Bind(DeckCards(*session, Slot()), true);
  if (eng::Text* label = averageCostText.Get()) {
    label->SetText(LocalizationUtils::Format("CONTEXT_AVERAGE_COST", session->CalcAverageCardCost(Slot())));
  }
}

std::vector<Core::Card> UIDeck::DeckCards(Session& session, int slot) {
  std::vector<Core::Card> cards;
  for (const std::string& id : session.GetDeck(slot).cards) {
    // A deck may name a card the session no longer holds: it is left out, not shown empty.
    Core::Card card = session.FindCard(id);
    if (card != Core::Card::Null) cards.push_back(std::move(card));
  }
  return cards;
}

void UIDeck::OnDeckChanged(const DeckChangeEventData& data) {
  // Other slots need no redraw: their cards are read from the session when they are shown.
  if (data.deck.slot != Slot()) return;
  Refresh();
  SelectCard(data.addId);
}
