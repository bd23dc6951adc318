#include "net/requests/VerifyUserName.h"

namespace GameRequest {

// The popup that asked shows the verdict.
bool VerifyUserName::HandleSuccess(const Protocol::VerifyUserNameRes&) { return true; }

}  // namespace GameRequest
