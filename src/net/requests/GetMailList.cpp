/*
 * Converts the mailbox once, then uses that list for both the unread count and the event. The
 * count is stored before the event, so listeners find it current.
 */
#include "net/requests/GetMailList.h"

#include <algorithm>
#include <vector>

#include "foundation/events/EventBus.h"
#include "net/ProtoBufConverter.h"
#include "net/Session.h"

namespace GameRequest {

bool GetMailList::HandleSuccess(const Protocol::GetMaliListRes& response) {
  const std::vector<Core::Mail> mails = ProtoBufConverter::ConvertAll(response.mails());
  // Read values 0, 1, 0 give 2 unread.
  const auto unread = std::count_if(mails.begin(), mails.end(), [](const Core::Mail& mail) { return mail.read == 0; });
  Session::Require().SetUnreadMails(static_cast<int>(unread));
  EventBus::Instance().mailListReceived.Raise(mails);
  return true;
}

}  // namespace GameRequest
