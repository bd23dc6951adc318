#include "net/requests/ReportUser.h"

namespace GameRequest {

// The popup that sent it confirms it.
bool ReportUser::HandleSuccess(const Protocol::ReportUserRes&) { return true; }

}  // namespace GameRequest
