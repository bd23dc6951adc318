#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// EnterLobbyReq: the answer only confirms it; the avatars come with the lobby's push.
class EnterLobby final : public GameRequestBase<Protocol::EnterLobbyReq, Protocol::EnterLobbyRes> {
 public:
  explicit EnterLobby(const Protocol::EnterLobbyReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::EnterLobbyReq; }
  bool IsNonBlock() const override { return true; }

 protected:
  bool HandleSuccess(const Protocol::EnterLobbyRes& response) override;
};

}  // namespace GameRequest
