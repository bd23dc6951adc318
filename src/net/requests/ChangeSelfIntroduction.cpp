/*
 * Stores the introduction from the answer, not the text sent, and raises no event itself.
 */
#include "net/requests/ChangeSelfIntroduction.h"

#include "net/Session.h"

namespace GameRequest {

bool ChangeSelfIntroduction::HandleSuccess(const Protocol::ChangeSelfIntroductionRes& response) {
  Session::Require().SetSelfIntroduction(response.msg());
  return true;
}

}  // namespace GameRequest
