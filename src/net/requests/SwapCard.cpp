/*
 * Stores the deck the server returns after a card swap, then announces it.
 */
#include "net/requests/SwapCard.h"

#include "foundation/events/EventBus.h"
#include "net/ProtoBufConverter.h"
#include "net/Session.h"

namespace GameRequest {

bool SwapCard::HandleSuccess(const Protocol::SwapCardRes& response) {
  const Core::Deck deck =
      ProtoBufConverter::Convert(ProtoBufConverter::Required(response.has_deck(), response.deck(), "SwapCardRes.deck"));
  // Stored before the event, so a listener that reads the session finds the same deck the event
  // carries.
  Session::Require().UpdateDeck(deck);
  EventBus::Instance().deckChanged.Raise(DeckChangeEventData{deck, response.addid()});
  return true;
}

}  // namespace GameRequest
