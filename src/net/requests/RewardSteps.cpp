/*
 * Logs currency changes and stores records for the answers that share these steps.
 */
#include "net/requests/RewardSteps.h"

#include "net/CounterDelta.h"
#include "net/sdk/AnalyticsUtils.h"

namespace GameRequest {

// Only reads the session: with 100 gold held and 130 passed in, it logs CounterDelta(130, 100).
void RewardSteps::LogCurrencies(std::string_view tag, int gold, int crystal) {
  const Session& session = Session::Require();
  SDK::AnalyticsUtils::LogGold(tag, CounterDelta(gold, session.Gold()));
  SDK::AnalyticsUtils::LogCrystal(tag, CounterDelta(crystal, session.Crystal()));
}

void RewardSteps::Records::Store() const { Session::Require().UpdateRecords(total, daily, eventMissions); }

}  // namespace GameRequest
