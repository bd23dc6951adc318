#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "e2e/support/AppSession.h"
#include "e2e/support/TestServer.h"

namespace e2e {

// A test of the client as the executable builds it (AppSession) against a game instance of its
// own; skipped where the test server cannot run.
class AppTest : public ::testing::Test {
 protected:
  using ms = std::chrono::milliseconds;

  // The game instance's options and the session's.
  virtual nlohmann::json ServerOptions() const { return AppSession::ServerOptions(); }
  virtual AppSession::Options SessionOptions() const { return {}; }

  void SetUp() override {
    if (const std::string why = TestServer::Unavailable(); !why.empty()) GTEST_SKIP() << why;
    server.emplace(ServerOptions());
    session.emplace(server->Port(), Folder(), SessionOptions());
  }
  void TearDown() override { session.reset(); }

  // The app's data folder, of this test alone.
  static std::filesystem::path Folder() {
    return std::filesystem::temp_directory_path() /
           ("cardlane-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }

  eng::EngineHarness& Harness() { return session->Harness(); }
  bool PumpUntil(const std::function<bool()>& done, ms limit = ms(5000)) { return session->PumpUntil(done, limit); }

  std::optional<ServerInstance> server;
  std::optional<AppSession> session;
};

}  // namespace e2e
