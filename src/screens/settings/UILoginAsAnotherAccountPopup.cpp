/*
 * Lets the player choose another sign-in provider, signs the current identity out and passes
 * control to the callback given to Show. A click leads to Choose, which asks for confirmation if
 * the client is logged in and goes straight on if not; both ways end in SignOut. There the choice
 * is stored first, then comes the sign-out, then the popup closes, and the callback runs last.
 */
#include "screens/settings/UILoginAsAnotherAccountPopup.h"

#include <utility>

#include "app/ui/UIMessagePopup.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "net/LocalAuthInfo.h"
#include "net/sdk/Auth.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "screens/settings/SettingLook.h"

UILoginAsAnotherAccountPopup& UILoginAsAnotherAccountPopup::Show(std::function<void()> callback) {
  UILoginAsAnotherAccountPopup& popup = UIPopupManager::Require().Create<UILoginAsAnotherAccountPopup>();
  popup.Initialize(std::move(callback));
  return popup;
}

void UILoginAsAnotherAccountPopup::Initialize(std::function<void()> callback) {
  _callback = std::move(callback);
  if (eng::GameObject* apple = bindWithAppleButton.Get()) apple->SetActive(false);
}

void UILoginAsAnotherAccountPopup::OnClickGoogle() { Choose(FirebaseAuthProvider::Google); }

void UILoginAsAnotherAccountPopup::OnClickApple() { Choose(FirebaseAuthProvider::Apple); }

void UILoginAsAnotherAccountPopup::Choose(FirebaseAuthProvider provider) {
  // Any state other than Logined skips the question and signs out at once.
  if (GameClient::Instance().ConnectionState() != ConnectionStates::Logined) {
    SignOut(provider);
    return;
  }
  // A linked provider gives the player a way back into the current account, so the normal text
  // will do; without one the warning is shown.
  const char* key = SDK::Auth::HasLinkedProvider() ? "CONTEXT_LOGIN_AS_ANOTHER_ACCOUNT_NORMAL"
                                                   : "CONTEXT_LOGIN_AS_ANOTHER_ACCOUNT_WARNING";
  UIMessagePopup::YesNo(Localization::Current().Get(key),
                        [self = eng::Handle<UILoginAsAnotherAccountPopup>(this), provider](UIMessagePopup::Result result) {
                          if (result != UIMessagePopup::Result::Yes) return;
                          // If the popup has gone while the question was open, even a Yes changes
                          // nothing.
                          if (UILoginAsAnotherAccountPopup* popup = self.Get()) popup->SignOut(provider);
                        });
}

void UILoginAsAnotherAccountPopup::SignOut(FirebaseAuthProvider provider) {
  LocalAuthInfo info = LocalAuthInfo::Load();
  // Both fields are set together, as the provider is meant for a Firebase sign-in. The rest of the
  // stored info is kept.
  info.type = AuthType::Firebase;
  info.authProvider = provider;
  info.Save();
  SDK::Auth::SignOut();
  // Taken first: the callback may leave the scene, and this popup with it.
  std::function<void()> callback = std::exchange(_callback, {});
  Close();
  // The callback is a local by now and no member is used after Close. The exchange also emptied
  // _callback, so it cannot run a second time.
  if (callback) callback();
}

void UILoginAsAnotherAccountPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    eng::Transform* body = nullptr;
    auto& popup = SettingLook::Frame<UILoginAsAnotherAccountPopup>(root, {1000.0f, 620.0f},
                                                                   "CONTEXT_LOGIN_AS_ANOTHER_ACCOUNT_TITLE", body);
    const eng::Handle<UILoginAsAnotherAccountPopup> self(popup);
    SettingLook::Button(*body, "Google", {0.0f, 60.0f}, {600.0f, 110.0f}, "CONTEXT_SIGN_IN_WITH_GOOGLE",
                        [self] {
                          if (UILoginAsAnotherAccountPopup* target = self.Get()) target->OnClickGoogle();
                        },
                        40.0f);
    // Kept so that Initialize can hide the button on each Show.
    popup.bindWithAppleButton =
        &SettingLook::Button(*body, "Apple", {0.0f, -100.0f}, {600.0f, 110.0f}, "CONTEXT_SIGN_IN_WITH_APPLE",
                             [self] {
                               if (UILoginAsAnotherAccountPopup* target = self.Get()) target->OnClickApple();
                             },
                             40.0f);
  });
}
