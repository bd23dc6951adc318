#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// ReadAllMail: claims every mail at once, with one reward popup for the whole grant and one
// mailReaded per mail read. The unread count is left to the caller, which knows the box is empty.
class ReadAllMail final : public GameRequestBase<Protocol::ReadAllMailReq, Protocol::ReadAllMailRes> {
 public:
  explicit ReadAllMail(const Protocol::ReadAllMailReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::ReadAllMail; }

 protected:
  bool HandleSuccess(const Protocol::ReadAllMailRes& response) override;
};

}  // namespace GameRequest
