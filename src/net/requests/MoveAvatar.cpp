#include "net/requests/MoveAvatar.h"

namespace GameRequest {

// The own avatar walked when the player touched.
bool MoveAvatar::HandleSuccess(const Protocol::MoveAvatarRes&) { return true; }

}  // namespace GameRequest
