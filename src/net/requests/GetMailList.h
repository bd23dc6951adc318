#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// GetMailListReq: the whole mailbox, in server order, for the mail box popup; the unread count is
// recounted from it.
class GetMailList final : public GameRequestBase<Protocol::GetMailListReq, Protocol::GetMaliListRes> {
 public:
  explicit GetMailList(const Protocol::GetMailListReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::GetMailListReq; }
  bool IsNonBlock() const override { return true; }

 protected:
  bool HandleSuccess(const Protocol::GetMaliListRes& response) override;
};

}  // namespace GameRequest
