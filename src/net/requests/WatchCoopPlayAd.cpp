#include "net/requests/WatchCoopPlayAd.h"

#include "foundation/events/EventBus.h"
#include "net/GameUi.h"
#include "net/Session.h"

namespace GameRequest {

bool WatchCoopPlayAd::HandleSuccess(const Protocol::WatchCoopPlayAdRes& response) {
  Session& session = Session::Require();
  session.SetCoopPlayAdViewCount(response.coopplayadviewcount());
  session.SetCoopPlayCount(response.coopplaycount());
  EventBus::Instance().coopPlayCountChanged.Raise(session.CoopPlayCount());
  // This toast has no key of its own: the text stands in for one.
  GameUi::Current().Alert("협력 모드의 횟수를 충전하였습니다.");
  return true;
}

}  // namespace GameRequest
