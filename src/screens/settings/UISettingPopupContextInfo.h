#pragma once

#include <cstdint>
#include <string>

#include "app/widgets/UITabContext.h"
#include "app/widgets/UIToggle.h"
#include "foundation/events/GameEvent.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Subscription.h"
#include "platform/ui/Text.h"

// The account page of the settings: who the player is and where, the sound switches, which
// provider the account is signed in with, and the account actions (link, switch, log out). It
// redraws when the player's own name changes, so the page never shows the name given up.
class UISettingPopupContextInfo : public UITabContext {
 public:
  static constexpr double ServerClockPeriod = 0.1;

  eng::Handle<eng::Text> serverText;
  eng::Handle<eng::Text> versionText;
  eng::Handle<eng::Text> userText;
  eng::Handle<eng::Text> idText;
  eng::Handle<eng::Text> selfIntroductionText;
  // Left to the template.
  eng::Handle<eng::Text> countryText;
  eng::Handle<eng::Text> languageText;
  eng::Handle<UIToggle> musicToggle;
  eng::Handle<UIToggle> soundFxToggle;
  eng::Handle<eng::GameObject> authWithGoogleState;
  eng::Handle<eng::GameObject> authWithAppleState;
  eng::Handle<eng::GameObject> authWithAnonymousState;
  eng::Handle<eng::Text> bindStateText;
  // The warning shown while no provider keeps the account safe.
  eng::Handle<eng::GameObject> bindState;
  eng::Handle<eng::Text> googleBindDisplayNameText;
  eng::Handle<eng::Text> appleBindDisplayNameText;

  void OnClickBindAccount();
  void OnClickChangeAccount();
  void OnClickTerms();
  void OnClickLogout();
  void OnClickNameChange();
  void OnClickSelfIntroduction();
  void OnClickCopyUserID();
  void OnMusicToggleChanged(bool on);
  void OnSoundFxToggleChanged(bool on);

  // "{server} ({local date and time})" of a server tick.
  static std::string ServerClockText(const std::string& serverName, std::int64_t serverTick);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnRefresh() override;

 private:
  void UpdateServerClock();
  void RefreshAuthState();

  EventSubscriptions _listeners;
};
