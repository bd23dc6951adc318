/*
 * Composes a whole client inside a test process and takes it apart again through process-wide
 * slots: the data folder, the sign-in service, the credential store, the remote configuration and
 * the start-up wiring. The constructor fills storage and sign-in before the wiring runs, and the
 * destructor empties the slots and deletes the folder. In between, ReachMainView steps frames on
 * the test's engine until each stage of a first sign-in has come.
 */
#include "e2e/support/AppClient.h"

#include <utility>

#include <gtest/gtest.h>

#include "app/hud/HudLinks.h"
#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/startup/AppStartup.h"
#include "app/startup/RemoteConfig.h"
#include "app/startup/StartupHooks.h"
#include "app/ui/AppGameUi.h"
#include "app/ui/ScreenLinks.h"
#include "app/ui/UIMessagePopup.h"
#include "app/views/ViewManager.h"
#include "net/GameUi.h"
#include "net/LocalAuthInfo.h"
#include "net/Session.h"
#include "platform/core/AppPaths.h"
#include "platform/core/FileIO.h"
#include "platform/core/WorkerThread.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"
#include "platform/gfx/NullRenderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerDriver.h"
#include "screens/ClientScreens.h"
#include "screens/results/ResultLinks.h"

namespace e2e {

AppClient::AppClient(eng::EngineHarness& harness, const std::string& key, int port, std::filesystem::path folder)
    : _harness(harness), _graphics(std::make_unique<eng::NullRenderer>(1920, 1080)), _folder(std::move(folder)) {
  harness.Clock().SetUnixMillis(eng::SystemClock().UnixMillis());  // tokens expire by the wall clock
  std::filesystem::create_directories(_folder);
  eng::AppPaths::SetDataFolder(_folder);
  LocalAuthInfo::SetStore(_store);
  sdk::LocalAuthOptions auth;
  auth.userFile = _folder / sdk::LocalAuthService::UserFileName;
  auth.signingKey = key;
  sdk::AuthService::SetCurrent(std::make_shared<sdk::LocalAuthService>(auth));

  const auto config = _folder / "remote_config.json";
  // The port is a run-time value, so it reaches the client through a file that has to exist before
  // the wiring gets its path.
  eng::FileIO::WriteText(config, nlohmann::json{{"server_release", {{"host", "127.0.0.1"}, {"port", port}}}}.dump());
  // As the executable does: the layers above the app register their screens first.
  ClientScreens::Install();
  AppOptions options;
  options.headless = true;
  options.remoteConfig = config;
  AppStartup::Wire(options);
  ConfigureFastReconnection(GameClient::Instance(), port);
  GameClient::Instance().SetAddress("", 0);  // the title gives it the configured one
}

AppClient::~AppClient() {
  eng::EventSystem::Current().Reset();
  // Joined before the slots below are emptied and the folder is deleted, so no worker is still
  // running while they go.
  eng::WorkerThread::JoinAll();
  GameUi::SetCurrent(nullptr);
  ScreenLinks::Reset();
  ResultLinks::Reset();
  HudLinks::Reset();
  AppGameUi::ResultOpeners() = {};
  StartupHooks::Current() = {};
  AppScenes::ClearParts();
  RemoteConfig::SetCurrent(nullptr);
  Session::SetCredentialStore(nullptr);
  LocalAuthInfo::SetStore(nullptr);
  eng::AppPaths::SetDataFolder({});
  // The error_code overload keeps a failed deletion from throwing out of the destructor, which
  // would end the process.
  std::error_code ignored;
  std::filesystem::remove_all(_folder, ignored);
}

AppBootstrap* AppClient::Title() { return eng::Object::FindObjectOfType<AppBootstrap>(); }

UIMessagePopup* AppClient::Message() { return eng::Object::FindObjectOfType<UIMessagePopup>(); }

// A failed ASSERT returns from this method only, so a caller that goes on to use the main view has
// to check for the failure itself.
void AppClient::ReachMainView() {
  eng::SceneManager::LoadScene(AppBootstrap::TitleScene);
  ASSERT_TRUE(PumpFrames(_harness, [] { return Title() && Title()->IsReady(); })) << "the title never got the address";
  eng::PointerDriver finger;
  finger.Tap({960, 300});
  ASSERT_TRUE(PumpFrames(_harness, [] { return Message() != nullptr; })) << "no question for the unknown identity";
  Message()->OnClickYes();
  ASSERT_TRUE(PumpFrames(_harness, [] { return ViewManager::CurrentViewType() == ViewType::Main; }))
      << "the main view was not shown";
  // The view type can change before the server's data is in; a season above 0 is the sign that it
  // has been applied.
  ASSERT_TRUE(PumpFrames(_harness, [] { return Session::Require().Season() > 0; }))
      << "the main view's answer was not applied";
}

}  // namespace e2e
