/*
 * Checks the popup that links providers to an account and the one that switches to another
 * account, both against a fake auth service. Each test starts from stored anonymous credentials,
 * mostly signs in with a chosen set of linked providers, calls the popup's click handlers and
 * answers the question if one appears. The outcome is read from the stored credentials, the
 * messages and toasts, and the calls that the fake has counted. Two table tests skip the popups
 * and call the static functions that report failures.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/ui/UIErrorMessagePopup.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "net/sdk/Auth.h"
#include "screens/settings/SettingsWorld.h"
#include "screens/settings/UIAccountLinkPopup.h"
#include "screens/settings/UILoginAsAnotherAccountPopup.h"

namespace {

using Code = SDK::Auth::ErrorCode;
using Op = sdk::FakeAuthService::Operation;

class AccountPopupsTest : public SettingsWorld {
 protected:
  // Starting as anonymous makes a later change of provider visible in LocalAuthInfo, and a refused
  // or failed action is recognised by the provider still being Anonymously.
  AccountPopupsTest() { StoreCredentials(AuthType::Firebase, FirebaseAuthProvider::Anonymously); }

  UIAccountLinkPopup& OpenLink() {
    UIAccountLinkPopup& popup = UIAccountLinkPopup::Show();
    harness().Step();
    return popup;
  }
  // A provider with no entry in the popup's states counts as not marked, so a false result does
  // not prove that a hidden mark exists.
  static bool Marked(const UIAccountLinkPopup& popup, FirebaseAuthProvider provider) {
    for (const auto& state : popup.states) {
      if (state.type == provider) return Shown(state.obj);
    }
    return false;
  }
  UILoginAsAnotherAccountPopup& OpenChoice() {
    // The callback counts in `chosen`, which tells a choice carried out from one still waiting for
    // an answer or refused.
    UILoginAsAnotherAccountPopup& popup = UILoginAsAnotherAccountPopup::Show([this] { ++chosen; });
    harness().Step();
    return popup;
  }

  // One toast more than `before`, the one expected, or none when none is.
  static void ExpectToast(std::size_t before, const std::string& toast) {
    const std::deque<std::string> now = Toasts();
    if (toast.empty()) {
      EXPECT_EQ(now.size(), before);
    } else {
      // The ASSERT keeps back() away from an empty deque. In a helper it leaves only the helper,
      // so the calling test goes on.
      ASSERT_EQ(now.size(), before + 1);
      EXPECT_EQ(now.back(), toast);
    }
  }

  int chosen = 0;
};

TEST_F(AccountPopupsTest, TheChoiceFromTheTitleSignsOutAtOnce) {
  UILoginAsAnotherAccountPopup& popup = OpenChoice();
  EXPECT_FALSE(Shown(popup.bindWithAppleButton));
  popup.OnClickGoogle();
  EXPECT_EQ(MessageShown(), "") << "nobody is logged in: nothing to warn of";
  // Only the provider changes; the stored id and token stay.
  EXPECT_EQ(LocalAuthInfo::Load(),
            (LocalAuthInfo{AuthType::Firebase, "stored-id", "stored-token", FirebaseAuthProvider::Google}));
  EXPECT_EQ(auth->SignOutCount(), 1);
  EXPECT_EQ(chosen, 1);
  EXPECT_TRUE(popup.IsClosed());
}

TEST_F(AccountPopupsTest, TheChoiceWhileLoggedInAsksFirst) {
  // The logged in state is what makes the popup ask; the test from the title skips this line and
  // gets no question.
  GameClient::Instance().SetConnectionState(ConnectionStates::Logined);
  // The text depends on the account: one with a linked provider gets the normal question, one
  // without gets the warning.
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "linked" : "unlinked");
    SignIn(linked ? std::vector<std::pair<std::string, std::string>>{{"google.com", "Kim"}}
                  : std::vector<std::pair<std::string, std::string>>{});
    UILoginAsAnotherAccountPopup& popup = OpenChoice();
    popup.OnClickApple();
    EXPECT_EQ(MessageShown(),
              Text(linked ? "CONTEXT_LOGIN_AS_ANOTHER_ACCOUNT_NORMAL" : "CONTEXT_LOGIN_AS_ANOTHER_ACCOUNT_WARNING"));
    Open<UIMessagePopup>()->OnClickNo();
    EXPECT_EQ(LocalAuthInfo::Load().authProvider, FirebaseAuthProvider::Anonymously);
    EXPECT_EQ(chosen, 0);
    EXPECT_FALSE(popup.IsClosed());
    // Refusing leaves the popup open, so it is closed by hand and given two frames to go before
    // the next round opens its own.
    popup.Close();
    harness().Step(2);
  }

  OpenChoice().OnClickApple();
  Open<UIMessagePopup>()->OnClickYes();
  EXPECT_EQ(LocalAuthInfo::Load().authProvider, FirebaseAuthProvider::Apple);
  // A count of one also covers the two refused rounds above: neither signed out.
  EXPECT_EQ(auth->SignOutCount(), 1);
  EXPECT_EQ(chosen, 1);
  // GameClient is a shared instance, so the state is put back or later tests would start logged
  // in.
  GameClient::Instance().SetConnectionState(ConnectionStates::Disconnected);
}

TEST_F(AccountPopupsTest, TheLinkPopupMarksTheLinkedProviders) {
  SignIn({{"google.com", "Kim"}});
  UIAccountLinkPopup& popup = OpenLink();
  EXPECT_TRUE(Marked(popup, FirebaseAuthProvider::Google));
  EXPECT_FALSE(Marked(popup, FirebaseAuthProvider::Apple));
  EXPECT_FALSE(Shown(popup.bindWithAppleButton));
  EXPECT_FALSE(Shown(popup.bindWithIdButton));
  EventBus::Instance().accountBinded.Raise();
  EXPECT_TRUE(popup.IsClosed()) << "a reported bind closes it";
}

TEST_F(AccountPopupsTest, ALinkRemembersTheProviderAndCloses) {
  SignIn({});
  // A handle and not a reference, because the popup may be destroyed while Settle runs; an empty
  // handle then counts as closed.
  const eng::Handle<UIAccountLinkPopup> popup(OpenLink());
  popup->OnClickGoogle();
  Settle();
  EXPECT_EQ(MessageShown(), Text("CONTEXT_MESSAGE_POPUP_LINK_SUCCESS"));
  EXPECT_EQ(LocalAuthInfo::Load(),
            (LocalAuthInfo{AuthType::Firebase, "stored-id", "stored-token", FirebaseAuthProvider::Google}));
  EXPECT_TRUE(!popup || popup->IsClosed()) << "closed, and gone a frame later";
  EXPECT_TRUE(SDK::Auth::IsLinkedProvider(FirebaseAuthProvider::Google));
}

TEST_F(AccountPopupsTest, AFailedLinkKeepsTheCredentials) {
  SignIn({});
  // The fake is told the outcome before the click that starts the link. The failure must leave the
  // popup open and the provider unchanged.
  auth->Script(Op::LinkWithCredential, sdk::FakeAuthOutcome::CredentialAlreadyInUse());
  UIAccountLinkPopup& popup = OpenLink();
  popup.OnClickGoogle();
  Settle();
  EXPECT_EQ(MessageShown(), Text("ERROR_CredentialAlreadyInUse"));
  EXPECT_EQ(LocalAuthInfo::Load().authProvider, FirebaseAuthProvider::Anonymously);
  EXPECT_FALSE(popup.IsClosed());
}

TEST_F(AccountPopupsTest, EachLinkFailureIsShownItsOwnWay) {
  struct Case {
    Code code;
    std::string toast, message, error;
  };
  // Each code uses one of three channels, a toast, a message or an error popup, and an empty
  // string means that the channel stays silent. Failed and NotLinked pass on the detail text; the
  // other codes drop it.
  const std::vector<Case> cases = {
      {Code::Failed, "", "", Localization::Current().Get(UIAccountLinkPopup::LinkFailedKey) + "\nNetworkRequestFailed"},
      {Code::Canceled, Text("ERROR_AUTH_Canceled"), "", ""},
      {Code::NotSigned, Text("ERROR_AUTH_NotSigned"), "", ""},
      {Code::AlreadyLinked, Text("ERROR_AUTH_AlreadyLinked"), "", ""},
      {Code::CredentialAlreadyInUse, "", Text("ERROR_CredentialAlreadyInUse"), ""},
      {Code::NotLinked, "", "", Localization::Current().GetFormat("ERROR_AUTH_Failed", "NetworkRequestFailed")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    // The toasts of earlier cases stay in the list, so each case is judged by the count taken just
    // before it.
    const std::size_t toasts = Toasts().size();
    UIAccountLinkPopup::ShowLinkFailure(c.code, "NetworkRequestFailed");
    ExpectToast(toasts, c.toast);
    EXPECT_EQ(MessageShown(), c.message);
    EXPECT_EQ(ErrorShown(), c.error);
    // Closes what this case has shown, so that the next one does not read its message or error as
    // its own.
    UIPopupManager::Require().CloseAll();
    harness().Step(2);
  }
}

TEST_F(AccountPopupsTest, AnUnlinkAsksFirstAndLeavesThePopupOpen) {
  SignIn({{"google.com", "Kim"}});
  // The stored provider is set to Google as well, so the end of the test can show that unlinking
  // leaves it alone.
  StoreCredentials(AuthType::Firebase, FirebaseAuthProvider::Google);
  UIAccountLinkPopup& popup = OpenLink();
  // The same handler that links a free provider asks about unlinking when the provider is already
  // linked.
  popup.OnClickGoogle();
  EXPECT_EQ(MessageShown(), Text("CONTEXT_MESSAGE_POPUP_UNLINK"));
  Open<UIMessagePopup>()->OnClickNo();
  Settle();
  // After the refusal no unlink call may have reached the service, even once pending work has
  // settled.
  EXPECT_EQ(auth->Calls(Op::Unlink), 0);

  popup.OnClickGoogle();
  Open<UIMessagePopup>()->OnClickYes();
  Settle();
  EXPECT_EQ(MessageShown(), Text("CONTEXT_MESSAGE_POPUP_UNLINK_SUCCESS"));
  EXPECT_FALSE(popup.IsClosed());
  EXPECT_FALSE(Marked(popup, FirebaseAuthProvider::Google)) << "redrawn";
  EXPECT_EQ(LocalAuthInfo::Load().authProvider, FirebaseAuthProvider::Google) << "the credentials stay as they were";
}

TEST_F(AccountPopupsTest, EachUnlinkFailureIsShownItsOwnWay) {
  const std::string fail = "CONTEXT_MESSAGE_POPUP_UNLINK_FAIL";
  struct Case {
    Code code;
    std::string message, toast, shown;
  };
  // The fields are the code, the detail passed in, the toast and the message expected. Canceled
  // alone gives a toast; the other three share one failure text, filled with the detail, which is
  // empty for NotSigned and NotLinked.
  const std::vector<Case> cases = {
      {Code::Canceled, "", Text("ERROR_AUTH_Canceled"), ""},
      {Code::Failed, "offline", "", Localization::Current().GetFormat(fail, "offline")},
      {Code::NotSigned, "", "", Localization::Current().GetFormat(fail, "")},
      {Code::NotLinked, "", "", Localization::Current().GetFormat(fail, "")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    const std::size_t toasts = Toasts().size();
    UIAccountLinkPopup::ShowUnlinkFailure(c.code, c.message);
    ExpectToast(toasts, c.toast);
    EXPECT_EQ(MessageShown(), c.shown);
    UIPopupManager::Require().CloseAll();
    harness().Step(2);
  }
}

}  // namespace
