#include "net/requests/RewardSteps.h"

#include <cstdint>

#include "net/sdk/AnalyticsUtils.h"

namespace GameRequest {

int RewardSteps::Delta(int newValue, int oldValue) {
  return static_cast<int>(static_cast<std::uint32_t>(newValue) - static_cast<std::uint32_t>(oldValue));
}

void RewardSteps::LogCurrencies(std::string_view tag, int gold, int crystal) {
  const Session& session = Session::Require();
  SDK::AnalyticsUtils::LogGold(tag, Delta(gold, session.Gold()));
  SDK::AnalyticsUtils::LogCrystal(tag, Delta(crystal, session.Crystal()));
}

void RewardSteps::Records::Store() const { Session::Require().UpdateRecords(total, daily, eventMissions); }

}  // namespace GameRequest
