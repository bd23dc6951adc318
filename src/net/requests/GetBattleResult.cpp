#include "net/requests/GetBattleResult.h"

#include <memory>
#include <utility>
#include <vector>

#include "foundation/EnumNames.h"
#include "net/GameUi.h"
#include "net/ProtoBufConverter.h"
#include "net/Session.h"
#include "net/sdk/AnalyticsUtils.h"
#include "platform/engine/Subscription.h"
#include "platform/engine/Time.h"
#include "platform/engine/Timers.h"

namespace GameRequest {
namespace {

// What a delayed popup needs, kept together until it opens.
struct ShownResult {
  Protocol::GetBattleResultRes result;
  bool highestTierChanged = false;
};

// The popup still waiting for the slow motion to pass; a newer result takes its place.
eng::Subscription delayedPopup;

bool IsDual(const Protocol::GetBattleResultRes& result) { return result.type() == EnumNames::Name(BattleType::Dual); }

}  // namespace

bool GetBattleResult::HandleSuccess(const Protocol::GetBattleResultRes& response) {
  // Converted before anything is stored, so that a malformed result leaves the session as it was.
  const Core::TotalRecord total = ProtoBufConverter::Convert(
      ProtoBufConverter::Required(response.has_totalrecord(), response.totalrecord(), "GetBattleResultRes.totalRecord"));
  const Core::DailyRecord daily = ProtoBufConverter::Convert(
      ProtoBufConverter::Required(response.has_dailyrecord(), response.dailyrecord(), "GetBattleResultRes.dailyRecord"));
  auto eventMissions = std::make_shared<std::vector<Core::EventMissionRecord>>(
      ProtoBufConverter::ConvertAll(response.eventmissionrecords()));

  Session& session = Session::Require();
  bool highestTierChanged = false;
  if (session.HighestTier() < response.newtier()) {
    session.SetHighestTier(response.newtier());
    highestTierChanged = true;
  }
  session.SetCoin(response.coin());
  session.SetChargedCoin(response.chargedcoin());
  session.UpdateRecords(total, daily, std::move(eventMissions));

  // A custom Dual battle counts as a Dual play too. The play count reads the records just stored.
  if (IsDual(response)) {
    SDK::AnalyticsUtils::UpdateDualPlayCount();
    SDK::AnalyticsUtils::LogEndDual(response.newrank(), response.newlp());
  }

  if (eng::Time::TimeScale() >= 1.0f) {
    delayedPopup.Dispose();
    ShowResult(response, highestTierChanged);
  } else {
    // The battle screen slows the game down at the end; the popup lets a second of it pass. The
    // second is a real one: counted in slowed (or stopped) time it would keep the player waiting.
    auto shown = std::make_shared<const ShownResult>(ShownResult{response, highestTierChanged});
    delayedPopup = eng::Timers::After(1.0, [shown] { ShowResult(shown->result, shown->highestTierChanged); },
                                      eng::TimeMode::Realtime);
  }
  return true;
}

void GetBattleResult::ShowResult(const Protocol::GetBattleResultRes& result, bool highestTierChanged) {
  GameUi& ui = GameUi::Current();
  if (!IsDual(result)) {
    ui.ShowCoopBattleResult(result);
  } else if (result.custom()) {
    ui.ShowCustomBattleResult(result.iswin());
  } else {
    ui.ShowBattleResult(result, highestTierChanged);
  }
}

}  // namespace GameRequest
