#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// ReadMailReq: claims one mail's attachments. The new totals, cards and emotes go into the
// session, the reward popup shows the grant, and mailReaded names the mail read.
class ReadMail final : public GameRequestBase<Protocol::ReadMailReq, Protocol::ReadMailRes> {
 public:
  explicit ReadMail(const Protocol::ReadMailReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::ReadMailReq; }

 protected:
  bool HandleSuccess(const Protocol::ReadMailRes& response) override;
};

}  // namespace GameRequest
