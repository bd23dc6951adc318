/*
 * Fills the account page from the session, the sound player and the sign-in state, and turns its
 * buttons into popups, account changes and sound settings. OnRefresh draws the whole page and ends
 * in UpdateServerClock and RefreshAuthState, while a timer started in Awake repeats the clock
 * alone. Popup callbacks that redraw the page hold a Handle and test it first, because the page
 * can be gone when the popup answers. Logging out and switching accounts both end in BackToTitle,
 * after the login or the connection has been given up.
 */
#include "screens/settings/UISettingPopupContextInfo.h"

#include <ctime>

#include "app/sound/SoundPlayer.h"
#include "app/startup/AppBootstrap.h"
#include "app/startup/VersionUtils.h"
#include "app/ui/UIAlerter.h"
#include "app/ui/UIMessagePopup.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "net/GameClientLogin.h"
#include "net/GameUi.h"
#include "net/LocalAuthInfo.h"
#include "net/Session.h"
#include "net/sdk/Auth.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Timers.h"
#include "platform/ui/Clipboard.h"
#include "screens/settings/UIAccountLinkPopup.h"
#include "screens/settings/UILoginAsAnotherAccountPopup.h"
#include "screens/settings/UINameChangePopup.h"
#include "screens/settings/UISelfIntroductionChangePopup.h"
#include "screens/settings/UITermsPopup.h"
#include "protocol.pb.h"

namespace {

// A handle with no label behind it is skipped, so callers need no null checks of their own.
void SetText(const eng::Handle<eng::Text>& label, std::string text) {
  if (eng::Text* target = label.Get()) target->SetText(std::move(text));
}

void SetActive(const eng::Handle<eng::GameObject>& object, bool active) {
  if (eng::GameObject* target = object.Get()) target->SetActive(active);
}

// An empty string counts as blank too: the search finds nothing to stop at and returns npos, as it
// does for "  ".
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }

void BackToTitle() { GameUi::Current().ChangeScene(AppBootstrap::TitleScene); }

}  // namespace

void UISettingPopupContextInfo::Awake() {
  // The callback captures a bare this, so the timer is tied to the page and must not outlast it.
  eng::Timers::Interval(ServerClockPeriod, [this] { UpdateServerClock(); }).AddTo(*this);
  _listeners.Add(EventBus::Instance().avatarNameChanged.Subscribe([this](const Protocol::AvatarNameChangeNotify& change) {
    const Session* session = Session::Instance();
    // The notice carries the id of whoever was renamed, so a change to another player causes no
    // redraw. The null test covers a notice that comes in while there is no session.
    if (session != nullptr && change.id() == session->UserId()) Refresh();
  }));
}

// Drops the listeners before the base class tears down, since the name listener calls Refresh
// through a bare this.
void UISettingPopupContextInfo::OnDestroy() {
  _listeners.Clear();
  UITabContext::OnDestroy();
}

std::string UISettingPopupContextInfo::ServerClockText(const std::string& serverName, std::int64_t serverTick) {
  // The tick counts milliseconds and the division drops the fraction: 1700000000999 becomes
  // 1700000000 seconds.
  const std::time_t seconds = static_cast<std::time_t>(serverTick / 1000);
  std::tm local{};
  // localtime_r writes into the caller's own struct instead of a shared buffer. It returns null
  // when the year does not fit, and the server name then stands alone, without brackets.
  if (::localtime_r(&seconds, &local) == nullptr) return serverName;
  char text[64];
  // A four-digit year gives 19 characters, well within the 64. The returned length leaves out the
  // terminator, so it is the exact size for the string below.
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return serverName + " (" + std::string(text, length) + ")";
}

void UISettingPopupContextInfo::UpdateServerClock() {
  const Session& session = Session::Require();
  // An unbound session writes nothing, so the label keeps the text it had. The timer comes back
  // here on its next tick and picks the clock up once the session is bound.
  if (!session.IsBinded()) return;
  SetText(serverText, ServerClockText(session.ServerName(), session.GetCurrentServerTick()));
}

void UISettingPopupContextInfo::OnRefresh() {
  const Session& session = Session::Require();
  SetText(userText, session.UserName());
  SetText(idText, session.UserId());
  SetText(versionText, VersionUtils::GetVersion());
  // Drawn without telling: the switches change only when the player flips them.
  if (UIToggle* toggle = musicToggle.Get()) toggle->SetValue(!SoundPlayer::Instance().MuteMusic());
  if (UIToggle* toggle = soundFxToggle.Get()) toggle->SetValue(!SoundPlayer::Instance().MuteFx());
  SetText(selfIntroductionText, session.SelfIntroduction());
  UpdateServerClock();
  RefreshAuthState();
}

// Draws two separate answers: whether a provider is linked at all, which sets the warning and its
// text, and which of the three sign-in marks is active. The conditions exclude each other, so
// exactly one mark is on.
void UISettingPopupContextInfo::RefreshAuthState() {
  using SDK::Auth;
  const bool linked = Auth::HasLinkedProvider();
  SetActive(bindState, !linked);
  SetText(bindStateText,
          Localization::Current().Get(linked ? "CONTEXT_BIND_STATE_SAFE" : "CONTEXT_BIND_STATE_UNSAFE"));

  // The stored login type must be Firebase before either provider counts. With another type the
  // anonymous mark shows, even if the SDK reports a linked provider.
  const bool firebase = LocalAuthInfo::Load().type == AuthType::Firebase;
  const bool google = firebase && Auth::IsLinkedProvider(FirebaseAuthProvider::Google);
  // Google goes first: with both providers linked, google is true and makes apple false, so the
  // two marks do not show together.
  const bool apple = !google && firebase && Auth::IsLinkedProvider(FirebaseAuthProvider::Apple);
  SetActive(authWithGoogleState, google);
  SetActive(authWithAppleState, apple);
  SetActive(authWithAnonymousState, !google && !apple);
  if (google) SetText(googleBindDisplayNameText, Auth::GetDisplayName(FirebaseAuthProvider::Google));
  if (apple) {
    std::string name = Auth::GetDisplayName(FirebaseAuthProvider::Apple);
    // Apple hands the name out at the first sign-in only.
    if (IsBlank(name)) name = Localization::Current().Get("CONTEXT_ACCOUNT_BINDED");
    SetText(appleBindDisplayNameText, std::move(name));
  }
}

// The switch means "on" and the player stores "mute", so the value is turned round here as it is
// in OnRefresh: on = true stores mute = false.
void UISettingPopupContextInfo::OnMusicToggleChanged(bool on) { SoundPlayer::Instance().SetMuteMusic(!on); }

void UISettingPopupContextInfo::OnSoundFxToggleChanged(bool on) { SoundPlayer::Instance().SetMuteFx(!on); }

void UISettingPopupContextInfo::OnClickCopyUserID() {
  eng::Clipboard::SetText(Session::Require().UserId());
  UIAlerter::Show("ALERTER_USER_ID_COPIED_TO_CLIPBOARD");
}

void UISettingPopupContextInfo::OnClickLogout() {
  // The link state is asked again at the click, so the question fits the account as it is now and
  // not as it was last drawn.
  const char* key = SDK::Auth::HasLinkedProvider() ? "CONTEXT_MESSAGE_LOGOUT_SAFE" : "CONTEXT_MESSAGE_LOGOUT_UNSAFE";
  UIMessagePopup::YesNo(Localization::Current().Get(key), [](UIMessagePopup::Result result) {
    if (result != UIMessagePopup::Result::Yes) return;
    GameClientLogin::Instance().Logout();
    BackToTitle();
  });
}

void UISettingPopupContextInfo::OnClickChangeAccount() {
  // Captures nothing of the page, so it works even if the page has gone. The connection is closed
  // before the scene changes, so the title does not start on the previous account's connection.
  UILoginAsAnotherAccountPopup::Show([] {
    GameClient::Instance().Disconnect();
    BackToTitle();
  });
}

void UISettingPopupContextInfo::OnClickBindAccount() {
  // The redraw hangs on the popup closing, not on a successful link, so it also runs when the
  // player backs out.
  UIAccountLinkPopup::Show().OnClose([self = eng::Handle<UISettingPopupContextInfo>(this)] {
    if (self) self->Refresh();
  });
}

void UISettingPopupContextInfo::OnClickSelfIntroduction() {
  UISelfIntroductionChangePopup::Show([self = eng::Handle<UISettingPopupContextInfo>(this)] {
    if (self) self->Refresh();
  });
}

// Needs no callback, unlike the self introduction: the avatarNameChanged listener set up in Awake
// redraws the page once the new name is announced.
void UISettingPopupContextInfo::OnClickNameChange() { UINameChangePopup::Show(); }

void UISettingPopupContextInfo::OnClickTerms() { UITermsPopup::Show(); }
