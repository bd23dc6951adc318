#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/startup/AppBootstrap.h"
#include "app/ui/UIMessagePopup.h"
#include "app/views/ViewManager.h"
#include "e2e/support/AppTest.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "platform/core/FileIO.h"
#include "platform/engine/Handle.h"
#include "platform/engine/SceneManager.h"
#include "platform/sdk/AuthUser.h"
#include "platform/sdk/FakeAuthService.h"
#include "platform/sdk/LocalAuthService.h"
#include "platform/ui/PointerDriver.h"
#include "platform/ui/RectTransform.h"
#include "screens/settings/UINameChangePopup.h"

namespace e2e {
namespace {

// The questions and notices of start-up and of leaving the main scene, answered through the popups
// the app shows, with real taps: every one of them leads on, and a tap beside it or a key changes
// nothing.
class StartupFlowTest : public AppTest {
 protected:
  static constexpr const char* Key = AppSession::SigningKey;

  nlohmann::json ServerOptions() const override { return {{"accounts", {{"key", Key}}}}; }
  AppSession::Options SessionOptions() const override { return AppSession::Options::Configured(); }

  static std::string Text(std::string_view key) { return Localization::Current().Get(key); }

  // The device's sign-in service, on the identity the device keeps; an empty key gives one that
  // refuses every sign-in.
  std::shared_ptr<sdk::LocalAuthService> MakeAuthService(const std::string& key) const {
    sdk::LocalAuthOptions auth;
    auth.userFile = session->Folder() / sdk::LocalAuthService::UserFileName;
    auth.signingKey = key;
    return std::make_shared<sdk::LocalAuthService>(auth);
  }

  // The test server's status as the remote configuration gives it, and what the next fetch of the
  // configuration reads.
  nlohmann::json ServerStatus() const { return {{"host", "127.0.0.1"}, {"port", server->Port()}}; }
  std::filesystem::path RemoteConfigFile() const { return session->RemoteConfigFile(); }
  void WriteRemoteConfig(const nlohmann::json& values) const {
    eng::FileIO::WriteText(RemoteConfigFile(), values.dump());
  }

  static AppBootstrap* Title() { return AppSession::Title(); }
  // The open message popup, or null.
  static UIMessagePopup* Message() {
    UIMessagePopup* found = AppSession::Message();
    return found && !found->IsClosed() ? found : nullptr;
  }
  // The title scene, loaded and waiting for its tap.
  void ReachReadyTitle() {
    eng::SceneManager::LoadScene(AppBootstrap::TitleScene);
    ASSERT_TRUE(PumpUntil([&] { return Title() && Title()->IsReady(); })) << "the title never got the address";
  }

  // Until a message popup is open and done opening (it grows from nothing), so that taps find it.
  bool AwaitMessage() {
    if (!PumpUntil([&] { return Message() != nullptr; })) return false;
    Harness().StepSeconds(0.5);
    return Message() != nullptr;
  }
  // A tap on the screen, and the frame that handles it.
  void TapScreen(eng::Vector2 point) {
    eng::PointerDriver finger;
    finger.Tap(point);
    Harness().Step();
  }
  // A tap beside the popups' panels, on their dimmed background.
  void TapBackground() { TapScreen({30, 30}); }
  // A tap on the centre of the named child of a popup, as the last layout placed it.
  void TapChild(const eng::Component& owner, std::string_view name) {
    eng::Transform* found = owner.GetTransform().FindRecursive(name);
    ASSERT_NE(found, nullptr) << "no child " << name;
    const auto corners = found->GetGameObject().GetComponent<eng::RectTransform>()->GetWorldCorners();
    TapScreen({(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
  }

  // The open message shows `text` and outlasts a tap beside it and the Escape key.
  ::testing::AssertionResult WaitingMessage(const std::string& text) {
    if (!AwaitMessage()) return ::testing::AssertionFailure() << "no message; expected: " << text;
    if (Message()->msgText->GetText() != text) {
      return ::testing::AssertionFailure() << "the message reads: " << Message()->msgText->GetText()
                                           << "\nexpected: " << text;
    }
    TapBackground();
    eng::PointerDriver::Key(SDLK_ESCAPE);
    Harness().StepSeconds(0.5);
    if (!Message()) return ::testing::AssertionFailure() << "dismissed without an answer: " << text;
    return ::testing::AssertionSuccess();
  }

  // The main view of a new player, who puts aside the name question it asks with a tap beside it,
  // so that it does not stand over what comes next.
  void ReachNamelessMainView() {
    session->ReachMainView();
    const auto asked = [] {
      const UINameChangePopup* popup = eng::Object::FindObjectOfType<UINameChangePopup>();
      return popup && !popup->IsClosed();
    };
    ASSERT_TRUE(PumpUntil(asked)) << "the main view did not ask for a name";
    Harness().StepSeconds(0.5);
    TapBackground();
    ASSERT_FALSE(asked()) << "the name question stays";
  }

  bool InScene(std::string_view name) { return eng::SceneManager::GetActiveScene().Name() == name; }
  // Until the title scene is loaded again and waits for its tap.
  ::testing::AssertionResult BackAtTheTitle() {
    if (PumpUntil([&] { return InScene(AppBootstrap::TitleScene) && Title() && Title()->IsReady(); })) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "not back at a title waiting for its tap";
  }

  // The open message popups.
  static int OpenMessages() {
    int open = 0;
    for (const UIMessagePopup* popup : eng::Object::FindObjectsOfType<UIMessagePopup>()) open += !popup->IsClosed();
    return open;
  }

  // The server goes away under the main scene; with `stalled`, the socket has given up its
  // reconnection before the app runs another frame, as on a machine too slow to keep up with it.
  // Either way the player is told once that the connection is gone, and goes back to the title.
  void FailReconnectionInTheMainScene(bool stalled) {
    ReachNamelessMainView();
    if (HasFatalFailure()) return;
    server->Stop("refuse");
    if (stalled) {
      const sio::Manager* socket = GameClient::Instance().SocketManager();
      ASSERT_NE(socket, nullptr);
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!socket->IsClosed()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the socket never gave up";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
    ASSERT_TRUE(WaitingMessage(Text("CONTEXT_RECONNECT_FAIL")));
    Harness().StepSeconds(0.5);
    EXPECT_EQ(OpenMessages(), 1) << "another question stands beside the notice";
    EXPECT_TRUE(InScene(AppBootstrap::MainScene));

    TapChild(*Message(), "Confirm");
    ASSERT_TRUE(BackAtTheTitle());
  }
};

TEST_F(StartupFlowTest, AnUnreadableConfigurationIsAskedAboutUntilItReads) {
  std::filesystem::remove(RemoteConfigFile());
  eng::SceneManager::LoadScene(AppBootstrap::TitleScene);
  ASSERT_TRUE(WaitingMessage(Text("CONTEXT_BOOTSTRAP_ERROR_REMOTE_CONFIG_FAULTED")));
  EXPECT_FALSE(Title()->IsReady());

  WriteRemoteConfig({{"server_release", ServerStatus()}});
  TapChild(*Message(), "Confirm");
  ASSERT_TRUE(PumpUntil([&] { return Title()->IsReady(); })) << "the confirm did not fetch again";
  EXPECT_EQ(Message(), nullptr);
}

TEST_F(StartupFlowTest, AFailedConnectAsksAndNoLeavesATitleThatConnectsOnTheNextTap) {
  ReachReadyTitle();
  if (HasFatalFailure()) return;
  server->Stop("refuse");
  TapScreen({960, 300});
  ASSERT_TRUE(WaitingMessage(Text("CONTEXT_BOOTSTRAP_ERROR_CONNECT_FAILED")));

  // Yes tries again, and the next failure asks again.
  TapChild(*Message(), "Yes");
  ASSERT_TRUE(PumpUntil([&] { return Message() == nullptr; }));
  ASSERT_TRUE(WaitingMessage(Text("CONTEXT_BOOTSTRAP_ERROR_CONNECT_FAILED")));

  TapChild(*Message(), "No");
  Harness().Step();
  EXPECT_EQ(Message(), nullptr);
  ASSERT_FALSE(Title()->IsConnecting());
  EXPECT_TRUE(Title()->pressAnyKeyObj->ActiveSelf()) << "no tap prompt after No";

  server->Start();
  TapScreen({960, 300});
  EXPECT_TRUE(Title()->IsConnecting());
  ASSERT_TRUE(WaitingMessage(Text("CONTEXT_LOGIN_USER_NOT_FOUND")));
  TapChild(*Message(), "Yes");
  ASSERT_TRUE(PumpUntil([&] { return ViewManager::CurrentViewType() == ViewType::Main; })) << "no main view";
}

TEST_F(StartupFlowTest, AFailedConnectDuringMaintenanceShowsTheWindowAndReturnsToTheTitle) {
  const std::int64_t now = Harness().Clock().UnixMillis();
  const Core::MaintenanceSchedule window{"Server upgrade", now - 3'600'000, now + 3'600'000};
  nlohmann::json status = ServerStatus();
  status["maintenanceSchedules"] = {
      {{"message", window.message}, {"startTime", window.startTime}, {"endTime", window.endTime}}};
  WriteRemoteConfig({{"server_release", status}});
  server->Stop("refuse");
  ReachReadyTitle();
  if (HasFatalFailure()) return;
  const eng::Handle<AppBootstrap> first(*Title());
  TapScreen({960, 300});
  ASSERT_TRUE(WaitingMessage(AppBootstrap::MaintenanceText(window)));

  TapChild(*Message(), "Confirm");
  ASSERT_TRUE(PumpUntil([&] { return !first && Title() && Title()->IsReady(); })) << "the title did not start again";
  EXPECT_EQ(Message(), nullptr);
}

TEST_F(StartupFlowTest, ASignInFailureAsksAndNoSignsOutAndConnectsAgain) {
  sdk::AuthService::SetCurrent(MakeAuthService(""));  // a sign-in service that refuses everyone
  ReachReadyTitle();
  if (HasFatalFailure()) return;
  TapScreen({960, 300});
  ASSERT_TRUE(WaitingMessage(
      Localization::Current().GetFormat("CONTEXT_BOOTSTRAP_ERROR_AUTH_FAILED", std::string("\nFailed"))));

  // The service is back; No signs out and connects again, which finds no account for the identity.
  sdk::AuthService::SetCurrent(MakeAuthService(Key));
  TapChild(*Message(), "No");
  ASSERT_TRUE(PumpUntil([&] { return Message() == nullptr; }));
  ASSERT_TRUE(WaitingMessage(Text("CONTEXT_LOGIN_USER_NOT_FOUND")));
  TapChild(*Message(), "Yes");
  ASSERT_TRUE(PumpUntil([&] { return ViewManager::CurrentViewType() == ViewType::Main; })) << "no main view";
}

TEST_F(StartupFlowTest, ANewAccountOnALinkedIdentityIsToldBeforeTheMainScene) {
  // The player linked the identity to Google, and the server has just made its game account.
  auto linked = std::make_shared<sdk::FakeAuthService>();
  linked->SetToken("id-token");
  linked->SetCurrentUser(sdk::AuthUser{"u-linked", "", false, {{std::string(sdk::ProviderIds::Google), "g1", "", ""}}});
  sdk::AuthService::SetCurrent(linked);
  const nlohmann::json login = {
      {"loginData", {{"user", {{"id", "u-linked"}, {"name", "Linked"}}}, {"totalRecord", nlohmann::json::object()},
                     {"dailyRecord", nlohmann::json::object()}}},
      {"time", std::to_string(Harness().Clock().UnixMillis())},
      {"serverName", "test"},
      {"isNew", true}};
  server->SetScenario({{"rules", {{{"request", "LoginReq"}, {"reply", {{"body", login}}}}}}});
  ReachReadyTitle();
  if (HasFatalFailure()) return;
  TapScreen({960, 300});
  ASSERT_TRUE(WaitingMessage(Text("CONTEXT_MESSAGE_POPUP_NOT_FOUND_USER")));
  EXPECT_FALSE(Title()->IsLoadingMainScene());

  TapChild(*Message(), "Confirm");
  ASSERT_TRUE(PumpUntil([&] { return InScene(AppBootstrap::MainScene); })) << "the main scene never loaded";
}

TEST_F(StartupFlowTest, AServerThatEndsTheSessionAsksWhetherToRetryAndNoReturnsToTheTitle) {
  ReachNamelessMainView();
  if (HasFatalFailure()) return;
  ASSERT_EQ(server->Disconnect(), 1);
  ASSERT_TRUE(WaitingMessage(Localization::Current().Get(GameClient::RetryConnectKey)));
  TapChild(*Message(), "Yes");
  ASSERT_TRUE(PumpUntil([&] { return GameClient::Instance().ConnectionState() == ConnectionStates::Logined; }))
      << "Yes did not log in again";
  EXPECT_TRUE(InScene(AppBootstrap::MainScene));

  ASSERT_EQ(server->Disconnect(), 1);
  ASSERT_TRUE(WaitingMessage(Localization::Current().Get(GameClient::RetryConnectKey)));
  TapChild(*Message(), "No");
  ASSERT_TRUE(BackAtTheTitle());
}

TEST_F(StartupFlowTest, AnExpiredSessionIsToldAndConfirmingItReturnsToTheTitle) {
  ReachNamelessMainView();
  if (HasFatalFailure()) return;
  server->SetScenario({{"rules", {{{"request", "ChangeNameReq"}, {"reply", {{"code", 102}}}}}}});
  GameClient::Instance().ChangeName("Tester");
  ASSERT_TRUE(WaitingMessage(Text("ERROR_SESSION_EXPIRED")));
  EXPECT_NE(GameClient::Instance().SocketManager(), nullptr);

  TapChild(*Message(), "Confirm");
  ASSERT_TRUE(BackAtTheTitle());
  EXPECT_EQ(GameClient::Instance().SocketManager(), nullptr) << "the ended session is still connected";
}

TEST_F(StartupFlowTest, AReconnectionThatFailsInTheMainSceneReturnsToTheTitle) {
  FailReconnectionInTheMainScene(false);
}

TEST_F(StartupFlowTest, AReconnectionThatFailedBeforeTheNextFrameIsToldOnce) { FailReconnectionInTheMainScene(true); }

TEST_F(StartupFlowTest, ASignInFailureInTheMainSceneSignsOutToTheTitle) {
  ReachNamelessMainView();
  if (HasFatalFailure()) return;
  // The identity is gone from the device, and the reconnection's sign-in is refused.
  sdk::AuthService::SetCurrent(MakeAuthService(""));
  ASSERT_EQ(server->Drop(), 1);
  ASSERT_TRUE(WaitingMessage(Localization::Current().GetFormat("ERROR_SIGNEDOUT", std::string("\nFailed"))));

  TapChild(*Message(), "Confirm");
  ASSERT_TRUE(BackAtTheTitle());
  EXPECT_EQ(GameClient::Instance().SocketManager(), nullptr) << "still connected after the sign-out";
}

}  // namespace
}  // namespace e2e
