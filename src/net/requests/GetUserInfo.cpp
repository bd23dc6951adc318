#include "net/requests/GetUserInfo.h"

namespace GameRequest {

// The popup that asked shows the profile.
bool GetUserInfo::HandleSuccess(const Protocol::GetUserInfoRes&) { return true; }

}  // namespace GameRequest
