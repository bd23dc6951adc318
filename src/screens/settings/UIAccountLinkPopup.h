#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/ui/UIPopup.h"
#include "foundation/events/GameEvent.h"
#include "net/AuthType.h"
#include "net/sdk/Auth.h"
#include "platform/engine/Handle.h"

// Links a provider (Google here) to the identity the player is signed in with, so the account
// survives a new device, or unlinks it. It closes after a link and stays open after an unlink.
class UIAccountLinkPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UIAccountLinkPopup";
  // The failed link's fixed text, followed by a line break and the service's message.
  static constexpr std::string_view LinkFailedKey = "ERROR_ACCOUNT_LINK_FAILED";

  struct State {
    FirebaseAuthProvider type = FirebaseAuthProvider::Anonymously;
    // The provider's linked marker.
    eng::Handle<eng::GameObject> obj;
  };

  std::vector<State> states;
  eng::Handle<eng::GameObject> bindWithAppleButton;
  eng::Handle<eng::GameObject> bindWithIdButton;

  // The caller attaches its close callback to the popup returned.
  static UIAccountLinkPopup& Show();

  void Initialize();
  // Each marker shows exactly while its provider is linked.
  void Refresh();

  void OnClickGoogle();
  void OnClickApple() {}
  void OnClickId() {}

  // What a refused link shows, and what a refused unlink shows.
  static void ShowLinkFailure(SDK::Auth::ErrorCode code, const std::string& message);
  static void ShowUnlinkFailure(SDK::Auth::ErrorCode code, const std::string& message);

  static void RegisterTemplate();

 protected:
  void OnDestroy() override { _listeners.Clear(); }

 private:
  void Link(FirebaseAuthProvider provider);
  void Unlink(FirebaseAuthProvider provider);

  EventSubscriptions _listeners;
};
