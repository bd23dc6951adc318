/*
 * Exercises the settings popup's information, record and avatar pages for a logged-in player,
 * along with the popups the information page leads to. A test opens the popup, fetches a page from
 * its object tree, calls the page's handlers or raises a bus event, and reads the labels back.
 * What the pages show comes from state outside them: the session, the stored credentials, the
 * signed-in identity and the mute settings. Tests therefore change that state first and trigger
 * the redraw afterwards. Those that fill static links or hooks clear them again before they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/hud/HudLinks.h"
#include "app/startup/AppScenes.h"
#include "app/startup/StartupHooks.h"
#include "app/startup/VersionUtils.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/LocalizationUtils.h"
#include "platform/ui/Clipboard.h"
#include "screens/settings/SettingsWorld.h"
#include "screens/settings/UIAccountLinkPopup.h"
#include "screens/settings/UILoginAsAnotherAccountPopup.h"
#include "screens/settings/UINameChangePopup.h"
#include "screens/settings/UISelfIntroductionChangePopup.h"
#include "screens/settings/UISettingPopup.h"
#include "screens/settings/UISettingPopupContextAvatar.h"
#include "screens/settings/UISettingPopupContextInfo.h"
#include "screens/settings/UISettingPopupContextRecord.h"
#include "screens/settings/UITermsPopup.h"

namespace {

class SettingPopupTest : public SettingsWorld {
 protected:
  UISettingPopup& OpenSettings() {
    UISettingPopup& popup = UISettingPopup::Show();
    harness().Step();
    return popup;
  }
  template <class Page>
  static Page& PageOf(const UISettingPopup& popup) {
    // `true` includes inactive objects in the search, which is needed because the pages of
    // unselected tabs are inactive. The result is dereferenced unchecked, so the popup must
    // contain the page asked for.
    return *popup.GetGameObject().GetComponentInChildren<Page>(true);
  }
  static std::string TextOf(const eng::Handle<eng::Text>& label) { return label ? label->GetText() : "<none>"; }
};

TEST_F(SettingPopupTest, TheInformationPageShowsWhoThePlayerIs) {
  auto& info = PageOf<UISettingPopupContextInfo>(OpenSettings());
  EXPECT_TRUE(info.GetGameObject().ActiveSelf());
  EXPECT_EQ(TextOf(info.userText), "Player");
  EXPECT_EQ(TextOf(info.idText), "u1");
  EXPECT_EQ(TextOf(info.versionText), VersionUtils::GetVersion());
  EXPECT_EQ(TextOf(info.selfIntroductionText), "Hello there");
  EXPECT_EQ(TextOf(info.bindStateText), Text("CONTEXT_BIND_STATE_UNSAFE"));
  EXPECT_TRUE(Shown(info.bindState)) << "an unlinked account is flagged";
}

TEST_F(SettingPopupTest, TheServerClockTicksWhileThePageIsOpen) {
  auto& info = PageOf<UISettingPopupContextInfo>(OpenSettings());
  // Blanked first, so the text found below can only come from an update made while the page is
  // open.
  info.serverText->SetText("");
  harness().StepSeconds(0.25);
  const std::string shown = TextOf(info.serverText);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // time after the bracket is left open.
  EXPECT_EQ(shown.rfind("Asia-1 (", 0), 0u) << shown;
  // Only the lengths are compared, which fixes the shape of the text for tick 0 but not its
  // digits.
  EXPECT_EQ(UISettingPopupContextInfo::ServerClockText("Asia-1", 0).size(), std::string("Asia-1 (1970-01-01 00:00:00)").size());
}

TEST_F(SettingPopupTest, ItOpensOnTheInformationPageEveryTime) {
  UISettingPopup& first = OpenSettings();
  // The popup is closed with another tab selected, so reopening on the information page cannot be
  // a mere leftover of the last choice.
  first.tab->Select(UISettingPopup::RecordTab);
  harness().Step();
  EXPECT_FALSE(PageOf<UISettingPopupContextInfo>(first).GetGameObject().ActiveSelf());
  first.Close();
  // The close needs frames to finish before Show is called again.
  harness().Step(2);

  UISettingPopup& again = OpenSettings();
  EXPECT_EQ(again.tab->Value(), UISettingPopup::InfoTab);
  EXPECT_TRUE(PageOf<UISettingPopupContextInfo>(again).GetGameObject().ActiveSelf());
  EXPECT_FALSE(PageOf<UISettingPopupContextRecord>(again).GetGameObject().ActiveSelf());
}

TEST_F(SettingPopupTest, ALoginRedrawsTheSelectedPage) {
  auto& info = PageOf<UISettingPopupContextInfo>(OpenSettings());
  // The session is bound before the event is raised. The event's payload is empty, so the page has
  // to take the new name from the session.
  Bind("Renamed");
  EventBus::Instance().loginSucceed.Raise(Protocol::LoginRes());
  EXPECT_EQ(TextOf(info.userText), "Renamed");
}

TEST_F(SettingPopupTest, TheSwitchesShowAndSetTheMuteStates) {
  // Set before the popup opens, so the switch must pick up an existing mute state when it is first
  // drawn.
  SoundPlayer::Instance().SetMuteMusic(true);
  auto& info = PageOf<UISettingPopupContextInfo>(OpenSettings());
  EXPECT_FALSE(info.musicToggle->Value()) << "muted music shows off";
  EXPECT_TRUE(info.soundFxToggle->Value());

  // The switch value is the opposite of the mute state: tapping the music switch from off to on
  // clears the mute, and tapping the effects switch from on to off sets it.
  Tap(info.musicToggle->GetGameObject());
  EXPECT_FALSE(SoundPlayer::Instance().MuteMusic());
  Tap(info.soundFxToggle->GetGameObject());
  EXPECT_TRUE(SoundPlayer::Instance().MuteFx());
  EXPECT_EQ(prefs.GetInt(SoundPlayer::MuteFxKey), 1) << "the switch is kept on the device";
}

TEST_F(SettingPopupTest, TheProviderStateFollowsTheStoredSignInAndTheLinks) {
  // `stored` is the kind of sign-in saved on the device, `links` are the provider ids and display
  // names of the signed-in identity, and `displayName` is checked for the Google and Apple states
  // only.
  struct Case {
    const char* name;
    AuthType stored;
    std::vector<std::pair<std::string, std::string>> links;
    const char* shown;  // "google", "apple" or "anonymous"
    std::string displayName;
  };
  // Google wins when both are linked, whatever their order in the list. A blank Apple name, even
  // one of spaces, is replaced by a general text, while an empty Google name stays empty. A stored
  // guest login shows the anonymous state although a provider is linked.
  const std::vector<Case> cases = {
      {"nothing linked", AuthType::Firebase, {}, "anonymous", ""},
      {"google", AuthType::Firebase, {{"google.com", "Kim"}}, "google", "Kim"},
      {"google without a name", AuthType::Firebase, {{"google.com", ""}}, "google", ""},
      {"apple", AuthType::Firebase, {{"apple.com", "Lee"}}, "apple", "Lee"},
      {"apple without a name", AuthType::Firebase, {{"apple.com", "  "}}, "apple", Text("CONTEXT_ACCOUNT_BINDED")},
      {"google before apple", AuthType::Firebase, {{"apple.com", "Lee"}, {"google.com", "Kim"}}, "google", "Kim"},
      {"a guest login", AuthType::Guest, {{"google.com", "Kim"}}, "anonymous", ""},
  };
  auto& info = PageOf<UISettingPopupContextInfo>(OpenSettings());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StoreCredentials(c.stored, FirebaseAuthProvider::Google);
    SignIn(c.links);
    // One open page is redrawn for all the cases, so each redraw must also switch off the state
    // that the case before it had shown.
    info.Refresh();
    const std::string shown = c.shown;
    EXPECT_EQ(Shown(info.authWithGoogleState), shown == "google");
    EXPECT_EQ(Shown(info.authWithAppleState), shown == "apple");
    EXPECT_EQ(Shown(info.authWithAnonymousState), shown == "anonymous");
    if (shown == "google") {
      EXPECT_EQ(TextOf(info.googleBindDisplayNameText), c.displayName);
    }
    if (shown == "apple") {
      EXPECT_EQ(TextOf(info.appleBindDisplayNameText), c.displayName);
    }
    // The warning depends on the links alone, not on the stored sign-in: the guest case shows the
    // anonymous state and still counts as linked.
    const bool linked = !c.links.empty();
    EXPECT_EQ(Shown(info.bindState), !linked);
    EXPECT_EQ(TextOf(info.bindStateText), Text(linked ? "CONTEXT_BIND_STATE_SAFE" : "CONTEXT_BIND_STATE_UNSAFE"));
  }
}

TEST_F(SettingPopupTest, CopyingTheUserIdFillsTheClipboard) {
  // Emptied first, so an id left by earlier use of the clipboard cannot pass the check.
  eng::Clipboard::SetText("");
  PageOf<UISettingPopupContextInfo>(OpenSettings()).OnClickCopyUserID();
  EXPECT_EQ(eng::Clipboard::GetText(), "u1");
  EXPECT_EQ(Toasts(), std::deque<std::string>{Text("ALERTER_USER_ID_COPIED_TO_CLIPBOARD")});
}

TEST_F(SettingPopupTest, LoggingOutForgetsTheCredentialsAndReturnsToTheTitle) {
  // Both rounds answer No, which must leave the credentials and the scene alone. Only the
  // question's wording differs between an unlinked and a linked account.
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "linked" : "unlinked");
    StoreCredentials(AuthType::Firebase, FirebaseAuthProvider::Anonymously);
    SignIn(linked ? std::vector<std::pair<std::string, std::string>>{{"google.com", "Kim"}}
                  : std::vector<std::pair<std::string, std::string>>{});
    auto& info = PageOf<UISettingPopupContextInfo>(OpenSettings());
    info.OnClickLogout();
    EXPECT_EQ(MessageShown(), Text(linked ? "CONTEXT_MESSAGE_LOGOUT_SAFE" : "CONTEXT_MESSAGE_LOGOUT_UNSAFE"));
    Open<UIMessagePopup>()->OnClickNo();
    EXPECT_EQ(LocalAuthInfo::Load().id, "stored-id") << "No keeps everything";
    EXPECT_EQ(titleLoads, 0);
    // Closing and running two frames lets the next round open a fresh popup.
    Open<UISettingPopup>()->Close();
    harness().Step(2);
  }

  // Continues from the loop's last round, with the credentials still stored and a linked identity
  // signed in; this time the answer is Yes.
  PageOf<UISettingPopupContextInfo>(OpenSettings()).OnClickLogout();
  Open<UIMessagePopup>()->OnClickYes();
  EXPECT_EQ(LocalAuthInfo::Load(), LocalAuthInfo::Null()) << "the next start signs in anonymously";
  // A count of exactly one also shows that the two rounds answered with No did not sign out.
  EXPECT_EQ(auth->SignOutCount(), 1);
  EXPECT_EQ(titleLoads, 1);
}

TEST_F(SettingPopupTest, SwitchingAccountsDisconnectsAndReturnsToTheTitle) {
  // Stored as anonymous first, so the Google provider read back below must have been written by
  // the choice.
  StoreCredentials(AuthType::Firebase, FirebaseAuthProvider::Anonymously);
  PageOf<UISettingPopupContextInfo>(OpenSettings()).OnClickChangeAccount();
  UILoginAsAnotherAccountPopup* choice = Open<UILoginAsAnotherAccountPopup>();
  ASSERT_NE(choice, nullptr);
  choice->OnClickGoogle();  // not logged in here: no question
  EXPECT_EQ(LocalAuthInfo::Load().authProvider, FirebaseAuthProvider::Google);
  EXPECT_EQ(GameClient::Instance().ConnectionState(), ConnectionStates::Disconnected);
  EXPECT_EQ(titleLoads, 1);
}

TEST_F(SettingPopupTest, ThePagesButtonsOpenTheirPopups) {
  auto& info = PageOf<UISettingPopupContextInfo>(OpenSettings());
  info.OnClickNameChange();
  EXPECT_TRUE(IsOpen(Open<UINameChangePopup>()));
  info.OnClickTerms();
  EXPECT_TRUE(IsOpen(Open<UITermsPopup>()));

  info.OnClickBindAccount();
  UIAccountLinkPopup* link = Open<UIAccountLinkPopup>();
  ASSERT_TRUE(IsOpen(link));
  // Identity and credentials change while the link popup is still open. Both must be in place
  // before Close, because closing is what makes the page read them again.
  SignIn({{"google.com", "Kim"}});
  StoreCredentials(AuthType::Firebase, FirebaseAuthProvider::Google);
  link->Close();
  EXPECT_TRUE(Shown(info.authWithGoogleState)) << "the page redraws when the link popup closes";

  info.OnClickSelfIntroduction();
  UISelfIntroductionChangePopup* intro = Open<UISelfIntroductionChangePopup>();
  ASSERT_TRUE(IsOpen(intro));
  intro->messageInput->SetText("New words");
  intro->OnClickChange();
  Protocol::ChangeSelfIntroductionRes changed;
  changed.set_msg("New words");
  // The answer closes a chain: the session stores the text, the popup runs its change callback,
  // and the page redraws from the session.
  Answer(*sent.back(), changed);
  EXPECT_EQ(TextOf(info.selfIntroductionText), "New words") << "the page redraws after the change";
}

TEST_F(SettingPopupTest, TheRecordPageShowsTheLifetimeRecords) {
  UISettingPopup& popup = OpenSettings();
  popup.tab->Select(UISettingPopup::RecordTab);
  auto& record = PageOf<UISettingPopupContextRecord>(popup);
  EXPECT_EQ(TextOf(record.maxTrophyText), "1234");
  EXPECT_EQ(TextOf(record.totalDualWinCountText), "56");
  EXPECT_EQ(TextOf(record.maxDualWinStreakText), "7");
  // The fixture owns two cards, both of type 1, and its balance data has three hero cards and one
  // spell. The 2 therefore counts owned cards and not distinct types, and the spell is left out of
  // the 3.
  EXPECT_EQ(TextOf(record.cardCountText), "2/3") << "owned cards of the balance data's hero cards";
}

TEST_F(SettingPopupTest, TheAvatarPageFollowsAvatarChanges) {
  UISettingPopup& popup = OpenSettings();
  popup.tab->Select(UISettingPopup::AvatarTab);
  auto& avatar = PageOf<UISettingPopupContextAvatar>(popup);
  EXPECT_EQ(avatar.avatarImage->Type(), 2);
  EXPECT_EQ(TextOf(avatar.avatarNameText), LocalizationUtils::MakeCardName(2));

  // Built by hand because the fixture's Bind sets the avatar to 2 for every login.
  Protocol::LoginRes login;
  auto& user = *login.mutable_logindata()->mutable_user();
  user.set_id("u1");
  user.set_name("Player");
  user.set_avatar(3);
  // Calling a mutable accessor is enough to mark the empty submessage as present in the login
  // data.
  login.mutable_logindata()->mutable_totalrecord();
  login.mutable_logindata()->mutable_dailyrecord();
  session().Bind(login);
  // The notification is empty, so the page must read avatar 3 from the session, which was bound
  // just before.
  EventBus::Instance().avatarChanged.Raise(Protocol::AvatarChangeNotify());
  EXPECT_EQ(avatar.avatarImage->Type(), 3);

  int opened = 0;
  // The handler refers to the local counter, so the link has to be reset before the test returns.
  HudLinks::avatarChangePopup = [&] { ++opened; };
  avatar.OnClickChange();
  EXPECT_EQ(opened, 1);
  HudLinks::Reset();
}

TEST_F(SettingPopupTest, TheOpenPageShowsTheNewNameOnceTheChangeIsDoneAndOnlyTheOwn) {
  auto& info = PageOf<UISettingPopupContextInfo>(OpenSettings());
  info.OnClickNameChange();
  harness().Step();
  UINameChangePopup* naming = Open<UINameChangePopup>();
  ASSERT_NE(naming, nullptr);
  naming->nameInput->SetText("Hero");
  naming->OnClickVerify();
  Answer(*sent.back(), Protocol::VerifyUserNameRes());
  naming->OnClickChange();
  Protocol::ChangeNameRes changed;
  changed.set_name("Hero");
  Answer(*sent.back(), changed);
  EXPECT_EQ(TextOf(info.userText), "Hero");

  // Another player's new name leaves the page alone.
  session().SetUserName("Stored");
  // At this point the session holds "Stored" and the label "Hero". A redraw from the session would
  // show "Stored" and use of the payload would show "Other", so an unchanged "Hero" means the
  // event was ignored.
  Protocol::AvatarNameChangeNotify other;
  other.set_id("someone-else");
  other.set_name("Other");
  EventBus::Instance().avatarNameChanged.Raise(other);
  EXPECT_EQ(TextOf(info.userText), "Hero");
}

TEST_F(SettingPopupTest, InstallFillsTheAppsEntries) {
  // Links and hook are cleared first, so the entries called below can only be the ones Install
  // sets.
  HudLinks::Reset();
  StartupHooks::Current().showLoginAsAnotherAccount = nullptr;
  SettingScreens::Install();
  HudLinks::settingPopup();
  EXPECT_TRUE(IsOpen(Open<UISettingPopup>()));
  ScreenLinks::nameChangePopup();
  EXPECT_TRUE(IsOpen(Open<UINameChangePopup>()));
  int chosen = 0;
  // The callback given to the hook travels with the popup and runs when a provider is chosen.
  StartupHooks::Current().showLoginAsAnotherAccount([&] { ++chosen; });
  Open<UILoginAsAnotherAccountPopup>()->OnClickGoogle();
  EXPECT_EQ(chosen, 1);
  // Links, hooks and scene parts are static and would otherwise carry over into later tests.
  HudLinks::Reset();
  StartupHooks::Current().showLoginAsAnotherAccount = nullptr;
  AppScenes::ClearParts();
}

}  // namespace
