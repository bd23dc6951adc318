/*
 * Tests where analytics calls end up: as JSON lines in a file, in memory for inspection, or
 * nowhere. The file tests write through the service and read the file back as separate JSON
 * objects, with the clock fixed so that time stamps can be compared. The last test covers the
 * installed service, which returns to the do-nothing one when its guard goes out of scope.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Clock.h"
#include "platform/core/FileIO.h"
#include "platform/core/Log.h"
#include "platform/core/TestFolders.h"
#include "platform/sdk/JsonLinesAnalytics.h"
#include "platform/sdk/RecordingAnalytics.h"

namespace {

using sdk::AnalyticsParameter;
using testing::ElementsAre;

// Parses each line on its own, so an object spread over two lines throws and fails the test. A
// file that cannot be read counts as having no lines.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::istringstream text(eng::FileIO::ReadText(file).value_or(""));
  for (std::string line; std::getline(text, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(JsonLinesAnalytics, WritesOneObjectALineAndAppendsAcrossRuns) {
  TempFolder folder;
  // Declared before the guard that installs it, so the clock outlives its use.
  eng::ManualClock clock(1'700'000'000'123);
  eng::ScopedClock installed(clock);
  const auto file = folder / sdk::JsonLinesAnalytics::DefaultFileName;
  {
    // The inner scope destroys this object before a second one opens the same file, as a restart
    // would. The second must add to the three lines already there, giving six.
    sdk::JsonLinesAnalytics analytics(file);
    analytics.SetUserId("user-1");
    analytics.LogEvent("dec_gold", {{"open-lootbox", std::int64_t{-50}}});
    analytics.LogEvent("end_dual", {{"rank", std::int64_t{3}}, {"lp", std::int64_t{1200}}, {"ratio", 0.5}});
  }
  sdk::JsonLinesAnalytics again(file);
  again.SetUserProperty("Property_PlayDual", "7");
  // The byte C3 opens a two-byte UTF-8 sequence that never ends. It must be written as U+FFFD,
  // which is EF BF BD in UTF-8.
  again.LogEvent("bad_text", {{"name", std::string("caf\xc3")}});
  again.LogEvent("plain");

  const auto lines = Lines(file);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], (nlohmann::json{{"time", 1'700'000'000'123}, {"userId", "user-1"}}));
  EXPECT_EQ(lines[1]["event"], "dec_gold");
  EXPECT_EQ(lines[1]["parameters"], (nlohmann::json{{"open-lootbox", -50}}));
  EXPECT_EQ(lines[2]["parameters"], (nlohmann::json{{"rank", 3}, {"lp", 1200}, {"ratio", 0.5}}));
  EXPECT_EQ(lines[3],
            (nlohmann::json{{"time", 1'700'000'000'123}, {"userProperty", "Property_PlayDual"}, {"value", "7"}}));
  EXPECT_EQ(lines[4]["parameters"]["name"], "caf\xef\xbf\xbd") << "not UTF-8: replaced, not thrown";
  // An event without parameters still carries an empty object, so a reader can look up the key
  // without testing for it.
  EXPECT_EQ(lines[5]["parameters"], nlohmann::json::object());
}

TEST(JsonLinesAnalytics, AFileThatCannotBeWrittenCostsOneWarning) {
  TempFolder folder;
  std::vector<std::string> warnings;
  eng::Log::SetCapture([&](eng::LogLevel level, std::string_view line) {
    if (level == eng::LogLevel::Warning) warnings.emplace_back(line);
  });
  sdk::JsonLinesAnalytics analytics(folder / "missing-folder" / "analytics.jsonl");
  EXPECT_NO_THROW(analytics.LogEvent("inc_gold", {{"shop", std::int64_t{5}}}));
  EXPECT_NO_THROW(analytics.SetUserId("u"));
  // The capture refers to a local vector, so it is removed before the first ASSERT, which could
  // leave the test early.
  eng::Log::SetCapture({});
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], testing::HasSubstr("missing-folder"));

  std::filesystem::create_directory(folder / "missing-folder");
  // The same object writes again once the folder exists. The count of one shows that the two lost
  // lines are not replayed.
  analytics.LogEvent("inc_gold");
  EXPECT_EQ(Lines(analytics.File()).size(), 1u) << "later lines are tried again";
}

TEST(RecordingAnalytics, KeepsEventsTheUserIdAndProperties) {
  sdk::RecordingAnalytics analytics;
  EXPECT_FALSE(analytics.UserId());
  analytics.LogEvent("inc_crystal", {{"shop", std::int64_t{10}}});
  analytics.SetUserId("user-7");
  analytics.SetUserProperty("Property_NormalLootBox", "1");
  // A second value for the same property replaces the first, while a name that was not set reads
  // as nullopt rather than as empty text.
  analytics.SetUserProperty("Property_NormalLootBox", "2");
  EXPECT_THAT(analytics.Events(),
              ElementsAre(sdk::RecordedEvent{"inc_crystal", {AnalyticsParameter{"shop", std::int64_t{10}}}}));
  EXPECT_EQ(analytics.UserId(), "user-7");
  EXPECT_EQ(analytics.UserProperty("Property_NormalLootBox"), "2");
  EXPECT_EQ(analytics.UserProperty("Property_PremiumLootBox"), std::nullopt);
  analytics.Clear();
  EXPECT_TRUE(analytics.Events().empty());
  EXPECT_TRUE(analytics.UserProperties().empty());
}

TEST(Analytics, GoesNowhereUnlessAServiceIsInstalled) {
  EXPECT_NE(dynamic_cast<sdk::NullAnalytics*>(&sdk::Analytics::Current()), nullptr);
  // Shared ownership keeps the recorder alive after the guard ends, so its events can still be
  // read.
  auto recording = std::make_shared<sdk::RecordingAnalytics>();
  {
    sdk::ScopedService<sdk::Analytics> installed(recording);
    sdk::Analytics::Current().LogEvent("inc_gold");
  }
  EXPECT_EQ(recording->Events().size(), 1u);
  EXPECT_NE(dynamic_cast<sdk::NullAnalytics*>(&sdk::Analytics::Current()), nullptr);
}

}  // namespace
