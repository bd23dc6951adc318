#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/support/ClientTest.h"
#include "foundation/balance/BalanceDataManager.h"
#include "net/GameClientLogin.h"
#include "net/GameClientRequests.h"
#include "net/LocalAuthInfo.h"
#include "net/PushDispatcher.h"
#include "net/Session.h"
#include "net/support/RecordingGameUi.h"
#include "platform/core/AppPaths.h"
#include "platform/core/MemorySecureStore.h"
#include "platform/core/WorkerThread.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadWorker.h"
#include "platform/engine/Time.h"
#include "platform/core/AppInfo.h"
#include "platform/sdk/Device.h"
#include "platform/sdk/LocalAuthService.h"
#include "platform/sdk/RecordingAnalytics.h"
#include "platform/sdk/RecordingStorePage.h"

namespace e2e {

// A client that signs in with the local sign-in backend and logs in to a game instance whose
// accounts verify the backend's ID tokens: the test hands both the same key. The device keeps its
// credentials in a memory store and the signed-in identity in a data folder of the test's own,
// both of which outlive a Restart, as they outlive a process on a real device.
class LoginClientTest : public ClientTest {
 protected:
  static constexpr const char* TestKey = "login-test-signing-key-0123456789abcdef";

  nlohmann::json ServerOptions() const override { return {{"accounts", AccountOptions()}}; }
  virtual nlohmann::json AccountOptions() const { return {{"key", TestKey}}; }

  void SetUp() override {
    ClientTest::SetUp();
    if (IsSkipped()) return;
    // ID tokens expire by the wall clock, which the server reads too.
    harness.Clock().SetUnixMillis(eng::SystemClock().UnixMillis());
    std::filesystem::create_directories(_folder);
    eng::AppPaths::SetDataFolder(_folder);
    LocalAuthInfo::SetStore(store);
    Session::RegisterDataAsset();
    BalanceDataManager::RegisterDataAsset();
    MainThreadWorker::Initialize();
    BalanceDataManager::Require().Load();
    eng::WorkerThread::JoinAll();
    harness.Step();
    ASSERT_TRUE(BalanceDataManager::Require().IsLoaded());
    Start();
  }

  void TearDown() override {
    GameClientLogin::SetDevelopmentRun(false);
    eng::WorkerThread::JoinAll();
    Session::SetCredentialStore(nullptr);
    LocalAuthInfo::SetStore(nullptr);
    eng::AppPaths::SetDataFolder({});
    std::filesystem::remove_all(_folder);
  }

  // The app's start-up: a fresh session, the sign-in backend reading what the device kept, and the
  // client with its pipeline, push dispatch and login.
  void Start() {
    sdk::LocalAuthOptions options;
    options.userFile = _folder / "auth-user.json";
    options.signingKey = TestKey;
    authService = std::make_shared<sdk::LocalAuthService>(options);
    sdk::AuthService::SetCurrent(authService);
    GameClient& client = GameClient::Instance();
    Configure(client);
    PushDispatcher::Install(client);
    GameClientRequests::Instance();
    login = &GameClientLogin::Instance();
  }

  // The process ends and starts again: only the device's stores remain.
  void Restart() {
    eng::Object::Destroy(GameClient::Instance().GetGameObject());
    harness.Step();
    Start();
  }

  GameClient& Client() { return GameClient::Instance(); }

  void Connect() { Client().Connect(); }
  bool PumpUntilLoggedIn(int logins = 1) {
    return PumpUntil([&] { return loginSucceeded >= logins; });
  }
  // The type names the server received since the last Mark, in order, and their bodies (secrets
  // redacted).
  std::vector<std::string> Received() const {
    std::vector<std::string> names;
    const auto entries = server->Entries("request");
    for (std::size_t i = _mark; i < entries.size(); ++i) names.push_back(entries[i]["name"]);
    return names;
  }
  nlohmann::json Body(std::size_t index) const { return server->Entries("request").at(_mark + index)["body"]; }
  void Mark() { _mark = server->Entries("request").size(); }
  bool PumpUntilReceived(std::size_t count) {
    return PumpUntil([&] { return Received().size() >= count; });
  }

  // A first start that has gone through: the account made on an anonymous identity, logged in.
  void FirstStart() {
    Connect();
    ASSERT_TRUE(PumpUntil([&] { return !gameUi.answers.empty(); })) << "no UserNotFound question";
    gameUi.answers.at(0)(GameUi::Result::Yes);
    ASSERT_TRUE(PumpUntilLoggedIn());
    gameUi.shown.clear();
    gameUi.answers.clear();
  }

  std::filesystem::path _folder =
      std::filesystem::temp_directory_path() / ("cardlane-login-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::shared_ptr<eng::MemorySecureStore> store = std::make_shared<eng::MemorySecureStore>();
  std::shared_ptr<sdk::LocalAuthService> authService;
  std::shared_ptr<sdk::RecordingAnalytics> analytics = std::make_shared<sdk::RecordingAnalytics>();
  sdk::ScopedService<sdk::Analytics> installAnalytics{analytics};
  std::shared_ptr<sdk::RecordingStorePage> storePage = std::make_shared<sdk::RecordingStorePage>();
  sdk::ScopedService<sdk::StorePage> installStorePage{storePage};
  sdk::ScopedService<sdk::AuthService> restoreAuth{nullptr};
  RecordingGameUi gameUi;
  GameClientLogin* login = nullptr;
  std::size_t _mark = 0;

  // What the login raised, with the frames it happened in.
  std::vector<Protocol::LoginRes> loginResponses;
  std::vector<Protocol::ResponseCode> loginFailures;
  std::vector<std::string> signInFailures;
  int loginSucceeded = 0;
  std::int64_t loginSucceedFrame = -1;
  std::int64_t loginProcessedFrame = -1;
  int accountBinded = 0;
  EventSubscriptions loginEvents = [this] {
    EventSubscriptions subscriptions;
    EventBus& bus = EventBus::Instance();
    subscriptions.Add(bus.loginSucceed.Subscribe([this](const Protocol::LoginRes& response) {
      ++loginSucceeded;
      loginResponses.push_back(response);
      loginSucceedFrame = eng::Time::FrameCount();
    }));
    subscriptions.Add(bus.loginFailed.Subscribe([this](Protocol::ResponseCode code) { loginFailures.push_back(code); }));
    subscriptions.Add(bus.firebaseSignInFailed.Subscribe([this](const std::string& text) { signInFailures.push_back(text); }));
    subscriptions.Add(bus.accountBinded.Subscribe([this] { ++accountBinded; }));
    subscriptions.Add(bus.requestProcessed.Subscribe([this](EventType type) {
      if (type == EventType::LoginReq) loginProcessedFrame = eng::Time::FrameCount();
    }));
    return subscriptions;
  }();
};

}  // namespace e2e
