#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// EnterMainViewReq: the main view's refresh of the season, rank, unread mails, daily counters and
// the server clock.
class EnterMainView final : public GameRequestBase<Protocol::EnterMainViewReq, Protocol::EnterMainViewRes> {
 public:
  explicit EnterMainView(const Protocol::EnterMainViewReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::EnterMainViewReq; }
  bool IsNonBlock() const override { return true; }

 protected:
  bool HandleSuccess(const Protocol::EnterMainViewRes& response) override;
};

}  // namespace GameRequest
