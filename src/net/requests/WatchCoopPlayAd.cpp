/*
 * Stores the co-op play counts granted for an advertisement, then raises the change event and
 * shows a toast.
 */
#include "net/requests/WatchCoopPlayAd.h"

#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "net/GameUi.h"
#include "net/Session.h"

namespace GameRequest {

bool WatchCoopPlayAd::HandleSuccess(const Protocol::WatchCoopPlayAdRes& response) {
  Session& session = Session::Require();
  session.SetCoopPlayAdViewCount(response.coopplayadviewcount());
  session.SetCoopPlayCount(response.coopplaycount());
  // The count is read back from the session, so SetCoopPlayCount must come first or the event
  // would carry the old one.
  EventBus::Instance().coopPlayCountChanged.Raise(session.CoopPlayCount());
  GameUi::Current().Alert(Localization::Current().Get("ALERTER_COOP_PLAY_COUNT_CHARGED"));
  return true;
}

}  // namespace GameRequest
