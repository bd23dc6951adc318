#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// ReportUser: reports a player; the answer only confirms it.
class ReportUser final : public GameRequestBase<Protocol::ReportUserReq, Protocol::ReportUserRes> {
 public:
  explicit ReportUser(const Protocol::ReportUserReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::ReportUser; }

 protected:
  bool HandleSuccess(const Protocol::ReportUserRes& response) override;
};

}  // namespace GameRequest
