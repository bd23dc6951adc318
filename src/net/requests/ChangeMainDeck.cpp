/*
 * Copies the confirmed slot into the session and raises no event itself.
 */
#include "net/requests/ChangeMainDeck.h"

#include "net/Session.h"

namespace GameRequest {

bool ChangeMainDeck::HandleSuccess(const Protocol::ChangeMainDeckRes& response) {
  Session::Require().SetMainDeck(response.slot());
  return true;
}

}  // namespace GameRequest
