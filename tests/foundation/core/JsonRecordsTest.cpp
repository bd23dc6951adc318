/*
 * Reads core records from JSON text, from complete objects through partial ones to texts that must
 * be rejected. ReadJsonText returns the record or throws a JsonReadError that carries the path of
 * the offending member, while TryReadJsonText returns an empty optional for the same bad texts.
 * Members that are missing keep their defaults and unknown ones are skipped, but a member of the
 * wrong type is an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/core/ErrorRecords.h"
#include "foundation/core/JsonText.h"
#include "foundation/core/MailMetaData.h"
#include "foundation/core/ServerStatus.h"

namespace {

TEST(JsonRecords, ServerStatusWithItsMaintenanceWindows) {
  const auto status = Core::ReadJsonText<Core::ServerStatus>(R"({
    "host": "game.example.net", "port": 7001, "unknown": [1, 2],
    "maintenanceSchedules": [
      {"message": "Patch", "startTime": 1000, "endTime": 2000},
      {"message": "Overlap", "startTime": 1500, "endTime": 3000}
    ]})");
  EXPECT_EQ(status.host, "game.example.net");
  EXPECT_EQ(status.port, 7001);
  ASSERT_EQ(status.maintenanceSchedules.size(), 2u);

  struct Case {
    std::int64_t tick;
    const char* message;  // nullptr: no window
  };
  // Both ends of a window are inclusive, and the two windows overlap from 1500 to 2000. Tick 2000
  // therefore still finds "Patch", 2001 falls through to "Overlap", and 3001 lies past both.
  const Case cases[] = {{999, nullptr}, {1000, "Patch"}, {2000, "Patch"}, {2001, "Overlap"}, {3000, "Overlap"},
                        {3001, nullptr}};
  for (const Case& c : cases) {
    const Core::MaintenanceSchedule found = status.GetMaintenanceSchedule(c.tick);
    if (c.message == nullptr) {
      EXPECT_TRUE(found == Core::MaintenanceSchedule::Null) << c.tick;
    } else {
      EXPECT_EQ(found.message, c.message) << c.tick;
    }
  }
  EXPECT_TRUE(Core::ServerStatus::Null.GetMaintenanceSchedule(0) == Core::MaintenanceSchedule::Null);
}

TEST(JsonRecords, MissingMembersKeepTheirDefaults) {
  // An explicit null for a list is accepted and leaves it absent, just as if the member were
  // missing.
  const auto status = Core::ReadJsonText<Core::ServerStatus>(R"({"host": "h", "maintenanceSchedules": null})");
  EXPECT_EQ(status.host, "h");
  EXPECT_EQ(status.port, 0);
  EXPECT_TRUE(status.maintenanceSchedules.IsAbsent());
  EXPECT_TRUE(Core::ReadJsonText<Core::ServerStatus>("{}") == Core::ServerStatus::Null);

  const auto meta = Core::ReadJsonText<Core::BattleResultMailMetaData>(R"({"type": "Dual", "incLp": -12})");
  EXPECT_EQ(meta.type, "Dual");
  EXPECT_EQ(meta.incLp, -12);
  EXPECT_FALSE(meta.isWin);
}

TEST(JsonRecords, TextsThatDoNotHoldTheRecordFailClearly) {
  // Covers empty, malformed and truncated text, roots that are not objects, and wrong types at the
  // top level and inside list items. 7001.5 has a fraction and 4294967296 is 2^32, so neither may
  // be rounded or cut down to fit port.
  const char* const texts[] = {
      "",
      "not json",
      R"({"host": "h", "port": )",
      R"(["host", "port"])",
      R"("just text")",
      R"({"host": 12})",
      R"({"port": "7001"})",
      R"({"port": 7001.5})",
      R"({"port": 4294967296})",
      R"({"maintenanceSchedules": {"message": "x"}})",
      R"({"maintenanceSchedules": [{"startTime": "soon"}]})",
      R"({"maintenanceSchedules": [42]})",
  };
  for (const char* text : texts) {
    EXPECT_THROW(Core::ReadJsonText<Core::ServerStatus>(text), JsonReadError) << text;
    EXPECT_FALSE(Core::TryReadJsonText<Core::ServerStatus>(text).has_value()) << text;
  }
  try {
    // The empty first item is valid, which puts the failure in the second one and shows that the
    // path counts items from zero.
    Core::ReadJsonText<Core::ServerStatus>(R"({"maintenanceSchedules": [{}, {"endTime": true}]})");
    FAIL();
  } catch (const JsonReadError& error) {
    EXPECT_EQ(error.Path(), "maintenanceSchedules[1].endTime");
  }
}

TEST(JsonRecords, ErrorContextsAndMailMetadata) {
  const auto ban = Core::ReadJsonText<Core::BanError>(R"({"reason": "cheating", "end": 1893456000000})");
  EXPECT_EQ(ban.reason, "cheating");
  // This value needs more than 32 bits, so it also shows that end is read at full width.
  EXPECT_EQ(ban.end, 1893456000000);

  const auto info = Core::ReadJsonText<Core::ErrorInfo>(R"({"context": "ctx", "stack": "at x"})");
  EXPECT_EQ(info.context, "ctx");
  EXPECT_EQ(info.stack, "at x");

  const auto window = Core::ReadJsonText<Core::MaintenanceSchedule>(R"({"message": "m", "endTime": 5})");
  EXPECT_EQ(window.endTime, 5);

  const auto season =
      Core::ReadJsonText<Core::SeasonEndRewardMailMetaData>(R"({"totalRank": 900, "rank": 12, "tier": 4, "rankPercentile": 2})");
  EXPECT_EQ(season, (Core::SeasonEndRewardMailMetaData{900, 12, 4, 2}));
  EXPECT_FALSE(Core::TryReadJsonText<Core::SeasonEndRewardMailMetaData>(R"({"rank": [12]})").has_value());
}

}  // namespace
