#include "net/requests/Chat.h"

namespace GameRequest {

// The line comes back as a push, like everyone's.
bool Chat::HandleSuccess(const Protocol::ChatRes&) { return true; }

}  // namespace GameRequest
