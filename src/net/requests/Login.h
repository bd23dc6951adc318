#pragma once

#include <cstdint>

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// LoginReq: on success binds the player's state into the session, marks the client logged in and
// raises loginSucceed, after the balance document that came with the response is in place. Its
// error step replaces the common handling: every refusal is answered here, so no toast follows.
class Login final : public GameRequestBase<Protocol::LoginReq, Protocol::LoginRes> {
 public:
  // attempt: the login attempt the request belongs to (GameClientLogin::Attempt).
  Login(const Protocol::LoginReq& request, std::uint64_t attempt) : GameRequestBase(request), _attempt(attempt) {}

  EventType Type() const override { return EventType::LoginReq; }

  // This login already answers an expired token: a second one is refused like any other code.
  void SetTokenRetry(bool retry) { _tokenRetry = retry; }
  bool IsTokenRetry() const { return _tokenRetry; }

 protected:
  bool HandleSuccess(const Protocol::LoginRes& response) override;
  bool HandleError(Protocol::ResponseCode code, const Core::ErrorInfo& info) override;

 private:
  std::uint64_t _attempt;
  bool _tokenRetry = false;
};

}  // namespace GameRequest
