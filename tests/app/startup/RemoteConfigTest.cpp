/*
 * Runs LocalRemoteConfig on small files in a temporary folder. A fetch reads the file, Activate
 * puts the fetched values into use, and GetString serves only those in use. Fetches complete
 * through a ManualScheduler, so the tests decide when that happens, even after the configuration
 * is destroyed. The last test reads the built-in file instead.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/startup/AppBootstrap.h"
#include "app/startup/RemoteConfig.h"
#include "platform/core/FileIO.h"
#include "platform/sdk/ManualScheduler.h"

namespace {

class LocalRemoteConfigTest : public ::testing::Test {
 protected:
  // Removing a folder that was never made is not an error, so tests that write no file pass
  // through here too.
  void TearDown() override { std::filesystem::remove_all(_folder); }

  // Writes to the same path every time, so a configuration made earlier meets the new text at its
  // next fetch.
  std::filesystem::path Write(const std::string& text) {
    std::filesystem::create_directories(_folder);
    eng::FileIO::WriteText(_folder / "remote_config.json", text);
    return _folder / "remote_config.json";
  }
  // Fetches and completes; the task's outcome.
  std::optional<sdk::TaskResult<>> Fetch(LocalRemoteConfig& config) {
    // Stays empty if the continuation is never called, which callers check before they look at the
    // outcome.
    std::optional<sdk::TaskResult<>> result;
    config.FetchAsync(std::chrono::seconds(0), [&](const sdk::TaskResult<>& task) { result = task; });
    EXPECT_FALSE(result.has_value()) << "the fetch completed inside the call";
    scheduler->RunUntilIdle();
    return result;
  }

  std::shared_ptr<sdk::ManualScheduler> scheduler = std::make_shared<sdk::ManualScheduler>();
  std::filesystem::path _folder =
      std::filesystem::temp_directory_path() / ("cardlane-remote-config-" + std::to_string(::getpid()));
};

TEST_F(LocalRemoteConfigTest, FetchedValuesServeOnlyOnceActivated) {
  // One value is a string that happens to contain JSON, the other a real object; the two are
  // served differently below.
  LocalRemoteConfig config(Write(R"({"server_release": "{\"host\": \"a\"}", "server_dev": {"host": "b", "port": 2}})"),
                           scheduler);
  EXPECT_EQ(config.LastFetchStatus(), RemoteConfigFetchStatus::NoFetchYet);
  EXPECT_FALSE(config.Activate());
  const auto result = Fetch(config);
  ASSERT_TRUE(result && result->IsCompletedSuccessfully());
  EXPECT_EQ(config.LastFetchStatus(), RemoteConfigFetchStatus::Success);
  EXPECT_EQ(config.GetString("server_release"), "");
  EXPECT_TRUE(config.Activate());
  // A string value comes back exactly as written, with its space after the colon, while the object
  // in the next check is written out anew without spaces.
  EXPECT_EQ(config.GetString("server_release"), R"({"host": "a"})");
  EXPECT_EQ(config.GetString("server_dev"), R"({"host":"b","port":2})");
  // A key that does not exist reads as an empty string, so callers cannot tell it from an empty
  // value.
  EXPECT_EQ(config.GetString("missing"), "");
  EXPECT_FALSE(config.Activate()) << "nothing new fetched";
}

TEST_F(LocalRemoteConfigTest, UnreadableFileFaultsNamingItAndKeepsTheValuesInUse) {
  const auto file = Write(R"({"server_release": "in use"})");
  LocalRemoteConfig config(file, scheduler);
  Fetch(config);
  config.Activate();
  // Each text breaks the reading at a different stage. 1e400 is well-formed JSON but exceeds the
  // largest double, about 1.8e308, and 20000 nested brackets must end in a fault rather than
  // exhaust the stack.
  struct Case {
    const char* name;
    std::optional<std::string> text;  // none: the file is gone
    const char* fault;
  } cases[] = {
      {"missing", std::nullopt, "no such file"},
      {"not JSON", "{server_release", "not valid JSON"},
      {"a number beyond double", R"({"server_release": 1e400})", "not valid JSON"},
      {"nested too deep", R"({"server_release": )" + std::string(20000, '[') + std::string(20000, ']') + "}",
       "nested deeper than"},
      {"not an object", R"(["server_release"])", "not a JSON object"},
  };
  for (const Case& c : cases) {
    if (c.text) {
      Write(*c.text);
    } else {
      std::filesystem::remove(file);
    }
    const auto result = Fetch(config);
    ASSERT_TRUE(result && result->IsFaulted()) << c.name;
    // at(0) throws if the error list is empty, where an index would be undefined.
    const std::string message = result->Error().Flatten().at(0).message;
    EXPECT_NE(message.find(file.string()), std::string::npos) << message;
    EXPECT_NE(message.find(c.fault), std::string::npos) << message;
    EXPECT_EQ(config.LastFetchStatus(), RemoteConfigFetchStatus::Failure) << c.name;
    EXPECT_FALSE(config.Activate()) << c.name;
    // The value activated before the loop must survive every failed fetch, one after the other.
    EXPECT_EQ(config.GetString("server_release"), "in use") << c.name;
  }
}

TEST_F(LocalRemoteConfigTest, FetchOfAConfigurationGoneMeanwhileReportsNothing) {
  // Held by pointer so that it can be destroyed while its fetch is still waiting in the scheduler.
  auto config = std::make_unique<LocalRemoteConfig>(Write("{}"), scheduler);
  bool reported = false;
  config->FetchAsync(std::chrono::seconds(0), [&](const sdk::TaskResult<>&) { reported = true; });
  config.reset();
  // The queued work still runs, but it must neither touch the destroyed configuration nor call the
  // continuation.
  scheduler->RunUntilIdle();
  EXPECT_FALSE(reported);
}

TEST_F(LocalRemoteConfigTest, BuiltInFileGivesEveryVersionAServer) {
  LocalRemoteConfig config(LocalRemoteConfig::DefaultFile(), scheduler);
  const auto result = Fetch(config);
  ASSERT_TRUE(result && result->IsCompletedSuccessfully());
  config.Activate();
  const auto status = AppBootstrap::ReadServerStatus(config);
  ASSERT_TRUE(status.has_value());
  EXPECT_NE(*status, Core::ServerStatus::Null);
  EXPECT_GT(status->port, 0);
}

}  // namespace
