#pragma once

#include "net/requests/AnsweredRequest.h"
#include "protocol.pb.h"

namespace GameRequest {

// GetBattleResult: applies the result to the session (highest tier, coin, the records), updates
// the Dual analytics for a Dual battle and opens the result popup, a second of game time later
// while the battle's end is still slowed down.
class GetBattleResult final
    : public AnsweredRequest<Protocol::GetBattleResultReq, Protocol::GetBattleResultRes, EventType::GetBattleResult> {
 public:
  explicit GetBattleResult(const Protocol::GetBattleResultReq& request) : AnsweredRequest(request) {}

  // The popup for the result's kind: the cooperative one for any type but "Dual" (compared
  // exactly), the custom one for a custom Dual battle, otherwise the Dual one.
  static void ShowResult(const Protocol::GetBattleResultRes& result, bool highestTierChanged);

 protected:
  // Throws MissingRecordError, with nothing applied, when the total or the daily record is absent.
  bool HandleSuccess(const Protocol::GetBattleResultRes& response) override;
};

}  // namespace GameRequest
