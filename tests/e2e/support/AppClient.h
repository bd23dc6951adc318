#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "e2e/support/ClientTest.h"
#include "platform/core/MemorySecureStore.h"
#include "platform/gfx/Graphics.h"
#include "platform/sdk/LocalAuthService.h"
#include "platform/ui/UISystem.h"

class AppBootstrap;
class UIMessagePopup;

namespace e2e {

// The client as the executable composes it (the screens' registration, then the app's start-up
// wiring), headless on a test's engine, against a game server whose accounts verify the local
// sign-in's ID tokens with `key`. Its device keeps its identity in `folder` and its credentials in
// memory. One at a time; what it set up goes with it.
class AppClient {
 public:
  AppClient(eng::EngineHarness& harness, const std::string& key, int port, std::filesystem::path folder);
  ~AppClient();
  AppClient(const AppClient&) = delete;
  AppClient& operator=(const AppClient&) = delete;

  static AppBootstrap* Title();
  // The message popup on screen, or null.
  static UIMessagePopup* Message();

  // A new player's way from the title to the main view: the unknown identity makes an account.
  // Fails the current test when a step does not come.
  void ReachMainView();

 private:
  eng::EngineHarness& _harness;
  eng::Graphics _graphics;
  eng::UISystem _uiSystem;
  sdk::ScopedService<sdk::AuthService> _restoreAuth{nullptr};
  std::shared_ptr<eng::MemorySecureStore> _store = std::make_shared<eng::MemorySecureStore>();
  std::filesystem::path _folder;
};

}  // namespace e2e
