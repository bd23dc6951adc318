#pragma once

#include <functional>
#include <string_view>

#include "app/ui/UIPopup.h"
#include "net/AuthType.h"
#include "platform/engine/Handle.h"

// Switches the sign-in the device remembers to Google or Apple: signs out, then hands over to the
// caller, who reconnects (the next connect signs in with the chosen provider).
class UILoginAsAnotherAccountPopup : public UIPopup {
 public:
  static constexpr std::string_view ClassName = "UILoginAsAnotherAccountPopup";

  eng::Handle<eng::GameObject> bindWithAppleButton;

  // callback runs after the sign-out.
  static UILoginAsAnotherAccountPopup& Show(std::function<void()> callback);

  void Initialize(std::function<void()> callback);

  void OnClickGoogle();
  void OnClickApple();

  static void RegisterTemplate();

 private:
  // Asks first while logged in: the current game account is left behind.
  void Choose(FirebaseAuthProvider provider);
  void SignOut(FirebaseAuthProvider provider);

  std::function<void()> _callback;
};
