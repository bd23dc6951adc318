/*
 * Checks which events and user properties the analytics helpers send, using a recording service in
 * place of a real one. Event tests call a helper and compare the full list recorded. The property
 * test first runs without a login, then binds a login response to the session and expects the
 * properties to be computed from that data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "net/sdk/AnalyticsUtils.h"
#include "net/support/SessionWorld.h"
#include "platform/sdk/RecordingAnalytics.h"
#include "protocol.pb.h"

namespace {

using SDK::AnalyticsUtils;
using sdk::RecordedEvent;

class AnalyticsTest : public ::testing::Test {
 protected:
  std::shared_ptr<sdk::RecordingAnalytics> analytics = std::make_shared<sdk::RecordingAnalytics>();
  sdk::ScopedService<sdk::Analytics> install{analytics};
};

TEST_F(AnalyticsTest, ResourceChangesLogTheirDirectionWithTheTagNamingTheDelta) {
  struct Case {
    // A plain function pointer lets the gold and crystal helpers share one table.
    void (*log)(std::string_view, int);
    int delta;
    std::vector<RecordedEvent> expected;
  };
  const Case cases[] = {
      {&AnalyticsUtils::LogGold, 50, {{"inc_gold", {{"open-lootbox", std::int64_t{50}}}}}},
      {&AnalyticsUtils::LogGold, -50, {{"dec_gold", {{"open-lootbox", std::int64_t{-50}}}}}},
      {&AnalyticsUtils::LogGold, 0, {}},
      {&AnalyticsUtils::LogCrystal, 50, {{"inc_crystal", {{"open-lootbox", std::int64_t{50}}}}}},
      {&AnalyticsUtils::LogCrystal, -50, {{"dec_crystal", {{"open-lootbox", std::int64_t{-50}}}}}},
      {&AnalyticsUtils::LogCrystal, 0, {}},
  };
  // The sign picks the event name and stays in the value: -50 gives a "dec_" event holding -50. A
  // delta of 0 records nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delta);
    // Without this, a row would also see the events of the rows before it.
    analytics->Clear();
    c.log("open-lootbox", c.delta);
    EXPECT_EQ(analytics->Events(), c.expected);
  }
}

TEST_F(AnalyticsTest, ADualBattleEndLogsTheNewRankAndLeaguePoints) {
  AnalyticsUtils::LogEndDual(12, 1350);
  EXPECT_EQ(analytics->Events(),
            (std::vector<RecordedEvent>{{"end_dual", {{"rank", std::int64_t{12}}, {"lp", std::int64_t{1350}}}}}));
}

TEST_F(AnalyticsTest, UserPropertiesFollowTheSessionOnceLoggedIn) {
  SessionWorld world;
  AnalyticsUtils::UpdateLootBoxOpenCount();
  AnalyticsUtils::UpdateCardCount();
  EXPECT_TRUE(analytics->UserProperties().empty()) << "nothing to tell before login";

  Protocol::LoginRes response;
  auto& data = *response.mutable_logindata();
  data.mutable_user()->set_id("u1");
  data.mutable_totalrecord()->set_normallootboxopencount(3);
  data.mutable_totalrecord()->set_premiumlootboxopencount(14);
  data.mutable_totalrecord()->set_dualplaycount(7);
  // In protobuf, asking for the mutable sub-message marks it as present, even though no field is
  // set.
  data.mutable_dailyrecord();
  // Two cards are added, which is where the "2" of Property_TotalCards comes from.
  data.add_cards()->set_type(1);
  data.add_cards()->set_type(2);
  world.session().Bind(response);

  // This one call fills both loot box properties, so three updates yield four entries.
  AnalyticsUtils::UpdateLootBoxOpenCount();
  AnalyticsUtils::UpdateDualPlayCount();
  AnalyticsUtils::UpdateCardCount();
  AnalyticsUtils::SetUserId("u1");
  EXPECT_EQ(analytics->UserProperties(), (std::map<std::string, std::string, std::less<>>{
                                             {"Property_NormalLootBox", "3"},
                                             {"Property_PremiumLootBox", "14"},
                                             {"Property_PlayDual", "7"},
                                             {"Property_TotalCards", "2"},
                                         }));
  // The user id is kept apart from the properties, whose exact comparison above would fail on an
  // extra entry.
  EXPECT_EQ(analytics->UserId(), "u1");
}

}  // namespace
