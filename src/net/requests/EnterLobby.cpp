#include "net/requests/EnterLobby.h"

namespace GameRequest {

// The avatars arrive with the lobby's push.
bool EnterLobby::HandleSuccess(const Protocol::EnterLobbyRes&) { return true; }

}  // namespace GameRequest
