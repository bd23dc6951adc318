#include "net/requests/ReadMail.h"

#include <algorithm>

#include "foundation/events/EventBus.h"
#include "net/ProtoBufConverter.h"
#include "net/Session.h"
#include "net/requests/GrantedRewards.h"

namespace GameRequest {

bool ReadMail::HandleSuccess(const Protocol::ReadMailRes& response) {
  // Converted before anything changes: an answer without its mail is refused whole rather than
  // half applied.
  const Core::Mail mail =
      ProtoBufConverter::Convert(ProtoBufConverter::Required(response.has_mail(), response.mail(), "ReadMailRes.mail"));
  GrantedRewards::ApplyTotals("read-mail", response);
  Session& session = Session::Require();
  // A count that went stale (a mail read elsewhere) must not go below zero, or the next mail that
  // arrives would leave the badge hidden.
  session.SetUnreadMails(std::max(0, session.UnreadMails() - 1));
  GrantedRewards::ApplyItems(response, RewardCategory::Normal);
  EventBus::Instance().mailReaded.Raise(mail);
  return true;
}

}  // namespace GameRequest
