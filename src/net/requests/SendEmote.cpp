#include "net/requests/SendEmote.h"

namespace GameRequest {

// The emote comes back as a push, like everyone's.
bool SendEmote::HandleSuccess(const Protocol::SendEmoteRes&) { return true; }

}  // namespace GameRequest
