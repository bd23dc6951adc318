/*
 * Applies the grant of all mails together, totals before items, then announces the mails one by
 * one.
 */
#include "net/requests/ReadAllMail.h"

#include <vector>

#include "foundation/events/EventBus.h"
#include "net/ProtoBufConverter.h"
#include "net/requests/GrantedRewards.h"

namespace GameRequest {

bool ReadAllMail::HandleSuccess(const Protocol::ReadAllMailRes& response) {
  const std::vector<Core::Mail> mails = ProtoBufConverter::ConvertAll(response.mails());
  GrantedRewards::ApplyTotals("read-mail", response);
  GrantedRewards::ApplyItems(response, RewardCategory::Normal);
  // Raised after the grant is applied; an answer with no mails raises nothing.
  for (const Core::Mail& mail : mails) EventBus::Instance().mailReaded.Raise(mail);
  return true;
}

}  // namespace GameRequest
