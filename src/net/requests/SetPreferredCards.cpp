/*
 * Replaces the session's preferred cards with the list in the answer, not the one that was
 * requested.
 */
#include "net/requests/SetPreferredCards.h"

#include "net/ProtoBufConverter.h"
#include "net/Session.h"

namespace GameRequest {

bool SetPreferredCards::HandleSuccess(const Protocol::SetPreferredCardsRes& response) {
  Session::Require().SetPreferredCards(ProtoBufConverter::ToList(response.cards()));
  return true;
}

}  // namespace GameRequest
