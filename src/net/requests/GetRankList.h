#pragma once

#include "net/requests/AnsweredRequest.h"
#include "protocol.pb.h"

namespace GameRequest {

// GetRankListReq: one ranking of the season; the rank screen keeps and draws the answer itself.
class GetRankList final : public AnsweredRequest<Protocol::GetRankListReq, Protocol::GetRankListRes,
                                                 EventType::GetRankListReq, RequestMode::NonBlocking> {
 public:
  explicit GetRankList(const Protocol::GetRankListReq& request) : AnsweredRequest(request) {}
};

}  // namespace GameRequest
