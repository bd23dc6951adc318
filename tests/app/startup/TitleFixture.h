/*
 * Brings up the title scene with scripted services, so that a test decides when start-up may go
 * on. The services are installed while the fixture is constructed, before SetUp loads the scene.
 * ReachReady then answers the dependency check and completes one configuration fetch, and Title
 * gives the bootstrap object to inspect. The hooks and the event system are global, so they are
 * reset both before and after a test.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/startup/AppBootstrap.h"
#include "app/startup/AppScenes.h"
#include "app/startup/StartupHooks.h"
#include "app/startup/StartupFakes.h"
#include "foundation/Initialization.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "net/support/RecordingGameUi.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/testing/EngineHarness.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/NullRenderer.h"
#include "platform/sdk/FakeAuthService.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UISystem.h"
#include "net/GameClientLogin.h"

// The title scene on a headless engine, with the remote configuration, the dependency check and
// the sign-in service scripted, and every popup recorded.
class TitleFixture : public ::testing::Test {
 protected:
  // The value ReachReady gives server_release unless a test passes its own map; its list of
  // maintenance schedules is empty.
  static constexpr const char* Server = R"({"host": "127.0.0.1", "port": 1, "maintenanceSchedules": []})";

  void SetUp() override {
    eng::EventSystem::Current().Reset();
    // Global state is put back before the scene loads, because an earlier test in the same process
    // may have changed it.
    Initialization::Initialize();
    StartupHooks::Current() = {};
    AppScenes::ClearParts();
    AppBootstrap::SetKeepClientAddress(false);
    AppScenes::Register();
    eng::SceneManager::LoadScene(AppBootstrap::TitleScene);
    harness.Step();
  }
  void TearDown() override {
    eng::EventSystem::Current().Reset();
    StartupHooks::Current() = {};
    // TearDown runs before the members are destroyed, so the client disconnects while the engine
    // still exists.
    if (auto* client = eng::Object::FindObjectOfType<GameClient>()) client->Disconnect();
  }

  AppBootstrap& Title() {
    AppBootstrap* found = eng::Object::FindObjectOfType<AppBootstrap>();
    EXPECT_NE(found, nullptr);
    return *found;
  }
  static std::string Text(const char* key) { return Localization::Current().Get(key); }
  static bool Active(const eng::Handle<eng::GameObject>& object) { return object && object->ActiveSelf(); }

  // Through the dependency check and one fetch of the configuration, with its values.
  void ReachReady(std::map<std::string, std::string> values = {{"server_release", Server}}) {
    dependencies->Answer(DependencyStatus::Available);
    // The values go in before Complete, so the fetch ends with them in place.
    config->fetched = std::move(values);
    config->Complete();
    harness.Step();
  }

  // Changes whenever a connection starts, is made or ends.
  static std::uint64_t Attempt() { return GameClientLogin::Instance().Attempt(); }

  // Declared first, so the engine exists before the graphics, UI and services below and outlives
  // them.
  eng::EngineHarness harness;
  eng::Graphics graphics{std::make_unique<eng::NullRenderer>(1920, 1080)};
  eng::UISystem uiSystem;
  RecordingGameUi ui;
  std::shared_ptr<ScriptedRemoteConfig> config = std::make_shared<ScriptedRemoteConfig>();
  sdk::ScopedService<RemoteConfig> installConfig{config};
  std::shared_ptr<ScriptedDependencies> dependencies = std::make_shared<ScriptedDependencies>();
  sdk::ScopedService<PlatformDependencies> installDependencies{dependencies};
  std::shared_ptr<sdk::FakeAuthService> auth = std::make_shared<sdk::FakeAuthService>();
  sdk::ScopedService<sdk::AuthService> installAuth{auth};
};
