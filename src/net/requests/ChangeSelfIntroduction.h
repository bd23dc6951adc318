#pragma once

#include "net/GameRequestBase.h"
#include "protocol.pb.h"

namespace GameRequest {

// ChangeSelfIntroduction: the text now in force goes into the session.
class ChangeSelfIntroduction final : public GameRequestBase<Protocol::ChangeSelfIntroductionReq, Protocol::ChangeSelfIntroductionRes> {
 public:
  explicit ChangeSelfIntroduction(const Protocol::ChangeSelfIntroductionReq& request) : GameRequestBase(request) {}

  EventType Type() const override { return EventType::ChangeSelfIntroduction; }

 protected:
  bool HandleSuccess(const Protocol::ChangeSelfIntroductionRes& response) override;
};

}  // namespace GameRequest
