#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// ChangeMainDeckReq: the main deck becomes the slot the server holds, which need not be the one
// asked for.
class ChangeMainDeck final : public GameRequestBase<Protocol::ChangeMainDeckReq, Protocol::ChangeMainDeckRes> {
 public:
  explicit ChangeMainDeck(const Protocol::ChangeMainDeckReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::ChangeMainDeckReq; }

 protected:
  bool HandleSuccess(const Protocol::ChangeMainDeckRes& response) override;
};

}  // namespace GameRequest
