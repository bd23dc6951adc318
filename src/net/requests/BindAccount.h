#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// BindAccountReq: the binding becomes the device's credentials; when it belongs to the logged-in
// player it joins the session and accountBinded is raised.
class BindAccount final : public GameRequestBase<Protocol::BindAccountReq, Protocol::BindAccountRes> {
 public:
  explicit BindAccount(const Protocol::BindAccountReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::BindAccountReq; }

 protected:
  bool HandleSuccess(const Protocol::BindAccountRes& response) override;
};

}  // namespace GameRequest
