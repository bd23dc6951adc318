/*
 * Shows which sign-in providers are linked to the account, and links or unlinks one on a click.
 * Show creates the popup and sets it up; a click on the Google row checks the current link state
 * and goes either straight to Link or, through a yes/no question, to Unlink. The answers come
 * later, so their callbacks hold a handle to the popup and touch it only if it still exists, while
 * the messages to the player appear either way. The template builds the rows and gives the popup
 * the buttons and markers that Initialize and Refresh switch.
 */
#include "screens/settings/UIAccountLinkPopup.h"

#include "app/ui/Palette.h"
#include "app/ui/UIAlerter.h"
#include "app/ui/UIErrorMessagePopup.h"
#include "app/ui/UIMessagePopup.h"
#include "app/ui/UIPopupLook.h"
#include "app/ui/UIPopupManager.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "net/LocalAuthInfo.h"
#include "net/sdk/FirebaseLinkProcessor.h"
#include "net/sdk/FirebaseUnlinkProcessor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Template.h"
#include "screens/settings/SettingLook.h"

using SDK::Auth;

namespace {

std::string Text(std::string_view key) { return Localization::Current().Get(key); }

}  // namespace

UIAccountLinkPopup& UIAccountLinkPopup::Show() {
  UIAccountLinkPopup& popup = UIPopupManager::Require().Create<UIAccountLinkPopup>();
  popup.Initialize();
  return popup;
}

void UIAccountLinkPopup::Initialize() {
  // Cleared first, so that setting up the same popup twice does not leave two subscriptions that
  // both close it.
  _listeners.Clear();
  _listeners.Add(EventBus::Instance().accountBinded.Subscribe([this] { Close(); }));
  // The template builds these two rows active, so each setup has to hide them. Refresh may still
  // switch the Apple marker, but it stays unseen under its hidden button.
  if (eng::GameObject* button = bindWithIdButton.Get()) button->SetActive(false);
  if (eng::GameObject* button = bindWithAppleButton.Get()) button->SetActive(false);
  Refresh();
}

void UIAccountLinkPopup::Refresh() {
  for (const State& state : states) {
    // The link state is asked for anew on each call and kept nowhere in the popup, so calling
    // Refresh again after an unlink is enough to turn the marker off.
    if (eng::GameObject* marker = state.obj.Get()) marker->SetActive(Auth::IsLinkedProvider(state.type));
  }
}

void UIAccountLinkPopup::OnClickGoogle() {
  if (Auth::IsLinkedProvider(FirebaseAuthProvider::Google)) {
    Unlink(FirebaseAuthProvider::Google);
  } else {
    Link(FirebaseAuthProvider::Google);
  }
}

void UIAccountLinkPopup::Link(FirebaseAuthProvider provider) {
  // Both handlers are attached before Run starts the request. The failure handler is static and
  // needs no popup at all.
  Auth::LinkAsync()
      ->OnSuccess([self = eng::Handle<UIAccountLinkPopup>(this), provider] {
        UIMessagePopup::Confirm(Text("CONTEXT_MESSAGE_POPUP_LINK_SUCCESS"), {});
        // The next start signs in with the provider just linked.
        LocalAuthInfo info = LocalAuthInfo::Load();
        // The stored info is loaded, changed in this one field and saved whole, so its other
        // fields keep their values.
        info.authProvider = provider;
        info.Save();
        // The popup may be gone by now, dismissed or closed by the accountBinded event; the
        // message and the stored provider do not depend on it.
        if (UIAccountLinkPopup* popup = self.Get()) popup->Close();
      })
      .OnFail(&UIAccountLinkPopup::ShowLinkFailure)
      .Run(provider);
}

// Alerts are given the bare key, while the message boxes get text already looked up here. Failed
// and the codes without a case of their own also carry the service's message, since the fixed text
// alone would not tell what went wrong.
void UIAccountLinkPopup::ShowLinkFailure(Auth::ErrorCode code, const std::string& message) {
  switch (code) {
    case Auth::ErrorCode::Failed:
      UIErrorMessagePopup::Show(Localization::Current().Get(LinkFailedKey) + "\n" + message);
      return;
    case Auth::ErrorCode::Canceled:
      UIAlerter::Show("ERROR_AUTH_Canceled");
      return;
    case Auth::ErrorCode::NotSigned:
      UIAlerter::Show("ERROR_AUTH_NotSigned");
      return;
    case Auth::ErrorCode::AlreadyLinked:
      UIAlerter::Show("ERROR_AUTH_AlreadyLinked");
      return;
    case Auth::ErrorCode::CredentialAlreadyInUse:
      UIMessagePopup::Confirm(Text("ERROR_CredentialAlreadyInUse"), {});
      return;
    default:
      UIErrorMessagePopup::Show(Localization::Current().GetFormat("ERROR_AUTH_Failed", message));
      return;
  }
}

void UIAccountLinkPopup::Unlink(FirebaseAuthProvider provider) {
  UIMessagePopup::YesNo(Text("CONTEXT_MESSAGE_POPUP_UNLINK"),
                        [self = eng::Handle<UIAccountLinkPopup>(this), provider](UIMessagePopup::Result result) {
                          // Nothing has been sent up to here, so any answer but Yes leaves the
                          // link as it was.
                          if (result != UIMessagePopup::Result::Yes) return;
                          Auth::UnlinkAsync()
                              ->OnSuccess([self] {
                                UIMessagePopup::Confirm(Text("CONTEXT_MESSAGE_POPUP_UNLINK_SUCCESS"), {});
                                if (UIAccountLinkPopup* popup = self.Get()) popup->Refresh();
                              })
                              .OnFail(&UIAccountLinkPopup::ShowUnlinkFailure)
                              .Run(provider);
                        });
}

// Only a cancel is told apart; for every other code the service's message is worked into one
// common text.
void UIAccountLinkPopup::ShowUnlinkFailure(Auth::ErrorCode code, const std::string& message) {
  if (code == Auth::ErrorCode::Canceled) {
    UIAlerter::Show("ERROR_AUTH_Canceled");
    return;
  }
  UIMessagePopup::Confirm(Localization::Current().GetFormat("CONTEXT_MESSAGE_POPUP_UNLINK_FAIL", message), {});
}

namespace {

constexpr eng::Color LinkedColor = Palette::Able;

// A provider's button with its "linked" marker to its right.
eng::GameObject& ProviderButton(eng::Transform& body, const std::string& name, float y, const std::string& labelKey,
                                std::function<void()> onClick, eng::Handle<eng::GameObject>* marker) {
  eng::GameObject& button =
      SettingLook::Button(body, name, {-80.0f, y}, {560.0f, 110.0f}, labelKey, std::move(onClick), 40.0f);
  // A null marker means the row shows no link state, as with Id. Taking positions as centres, the
  // marker sits 400 from the button's centre; the half widths 280 and 110 take up 390 of that,
  // which leaves a gap of 10.
  if (marker) {
    // Under the button, so a hidden provider hides its marker too.
    eng::Text& linked =
        UIPopupLook::Label(button.GetTransform(), "Linked", {400.0f, 0.0f}, {220.0f, 60.0f}, 34.0f, LinkedColor);
    linked.SetText(Text("CONTEXT_ACCOUNT_LINKED"));
    *marker = &linked.GetGameObject();
  }
  return button;
}

}  // namespace

void UIAccountLinkPopup::RegisterTemplate() {
  eng::Template::Register(UIPopupManager::TemplatePath(ClassName), [](eng::GameObject& root) {
    eng::Transform* body = nullptr;
    auto& popup = SettingLook::Frame<UIAccountLinkPopup>(root, {1000.0f, 720.0f}, "CONTEXT_ACCOUNT_LINK_TITLE", body);
    const eng::Handle<UIAccountLinkPopup> self(popup);
    // Turns a member function into a click callback. It holds a handle instead of a reference, so
    // a click that outlives the popup does nothing.
    const auto call = [self](void (UIAccountLinkPopup::*handler)()) {
      return [self, handler] {
        if (UIAccountLinkPopup* target = self.Get()) (target->*handler)();
      };
    };
    UIPopupLook::Label(*body, "Desc", {0.0f, 200.0f}, {900.0f, 60.0f}, 30.0f, SettingLook::CaptionColor)
        .SetText(Text("CONTEXT_ACCOUNT_LINK_DESC"));
    // ProviderButton fills obj through the pointer, so each State must be complete before it is
    // copied into states at the end; an earlier copy would keep an empty handle.
    State google{FirebaseAuthProvider::Google, {}};
    ProviderButton(*body, "Google", 70.0f, "CONTEXT_ACCOUNT_LINK_GOOGLE", call(&UIAccountLinkPopup::OnClickGoogle),
                   &google.obj);
    State apple{FirebaseAuthProvider::Apple, {}};
    popup.bindWithAppleButton = &ProviderButton(*body, "Apple", -70.0f, "CONTEXT_ACCOUNT_LINK_APPLE",
                                                call(&UIAccountLinkPopup::OnClickApple), &apple.obj);
    popup.bindWithIdButton = &ProviderButton(*body, "Id", -210.0f, "CONTEXT_ACCOUNT_LINK_ID",
                                             call(&UIAccountLinkPopup::OnClickId), nullptr);
    popup.states = {google, apple};
  });
}
