/*
 * Brings up the main scene in one pass of Awake: services and views first, then the balance data,
 * and only after that has loaded the connection or the main view. Both hooks are optional, and an
 * empty one is skipped.
 */
#include "app/startup/MainSceneBootstrap.h"

#include "app/startup/StartupHooks.h"
#include "foundation/ViewType.h"
#include "foundation/balance/BalanceDataManager.h"
#include "net/GameClient.h"
#include "net/GameUi.h"
#include "platform/core/Log.h"
#include "platform/engine/MainThreadWorker.h"

void MainSceneBootstrap::Awake() {
  StartupHooks& hooks = StartupHooks::Current();
  MainThreadWorker::Initialize();
  if (hooks.initializeSound) hooks.initializeSound();
  GameClient::Instance().Initialize();
  if (hooks.initializeMainScene) hooks.initializeMainScene();

  BalanceDataManager* balance = BalanceDataManager::Instance();
  if (!balance) {
    eng::Log::Platform(eng::LogLevel::Error, "main scene: no balance data is registered");
    return;
  }
  // The state is read when the load ends, not when it starts, since a login may finish in between.
  // The callback captures nothing, so it does not depend on this component still existing.
  balance->Load()->OnSuccess([] {
    GameClient& client = GameClient::Instance();
    switch (client.ConnectionState()) {
      case ConnectionStates::Disconnected:
        client.Connect();
        break;
      case ConnectionStates::Logined:
        GameUi::Current().ChangeView(ViewType::Main, true);
        break;
      default:
        // The view manager shows the main view on the login that is under way.
        break;
    }
  });
}
