/*
 * Drives the client's login against a test server and checks both ends: the requests the server
 * recorded, and what the client raised, showed and stored. A test pumps the client until an event
 * has been counted or a question recorded, then plays the player by calling the recorded answer.
 * Many tests begin with FirstStart, so that an account exists, and then call Mark, from which
 * Received and Body count. The fixture's counters and records live through a Restart, so a test
 * resets them or waits for a higher count. Subclasses change the server's side by overriding
 * AccountOptions, and each repeats the key because the override replaces the whole object.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/LoginClientTest.h"
#include "foundation/localization/Localization.h"
#include "platform/core/FileIO.h"

namespace e2e {
namespace {

using Strings = std::vector<std::string>;
using Result = GameUi::Result;

class LoginTest : public LoginClientTest {};

TEST_F(LoginTest, AFirstStartMakesAnAccountOnAnAnonymousIdentityAndLogsIn) {
  Connect();
  ASSERT_TRUE(PumpUntil([&] { return !gameUi.answers.empty(); }));
  // The service's new identity is unknown to the server: the player is asked.
  EXPECT_EQ(gameUi.shown, Strings{"yesno " + Localization::Current().Get("CONTEXT_LOGIN_USER_NOT_FOUND")});
  EXPECT_EQ(loginFailures, std::vector<Protocol::ResponseCode>{Protocol::UserNotFound});
  EXPECT_EQ(Client().ConnectionState(), ConnectionStates::Logining);
  // The identity of the refused login; answering Yes must create the account on another one.
  const std::string firstIdentity = Body(0)["authId"];

  gameUi.answers.at(0)(Result::Yes);
  ASSERT_TRUE(PumpUntilLoggedIn());
  // The refused login, the account's creation and the login to it. Nothing has been marked yet, so
  // Body(0), Body(1) and Body(2) are these three in order.
  EXPECT_EQ(Received(), (Strings{"LoginReq", "CreateAccountReq", "LoginReq"}));
  const std::string identity = authService->CurrentUser()->uid;
  EXPECT_NE(identity, firstIdentity) << "a fresh anonymous identity";
  EXPECT_EQ(Body(1)["authType"], 3);
  EXPECT_EQ(Body(1)["authId"], identity);
  // The server's log masks the token, so this shows only that one was sent. That the client holds
  // a real one is seen in the stored credentials below.
  EXPECT_EQ(Body(1)["authToken"], "[redacted]");
  EXPECT_EQ(Body(1)["deviceId"], sdk::Device::UniqueIdentifier());
  EXPECT_EQ(Body(2)["authId"], identity);

  // Without balance data the login completes with its answer.
  EXPECT_EQ(loginSucceedFrame, loginProcessedFrame);
  EXPECT_TRUE(loginResponses.at(0).isnew());
  EXPECT_EQ(Client().ConnectionState(), ConnectionStates::Logined);
  EXPECT_EQ(Session::Require().UserId(), "user-1");
  EXPECT_EQ(Session::Require().ServerName(), "test");
  EXPECT_EQ(analytics->UserId(), "user-1");
  // Reads back through the memory store that SetUp installed, so these are the credentials a
  // restart would find.
  const LocalAuthInfo stored = LocalAuthInfo::Load();
  EXPECT_EQ(stored.type, AuthType::Firebase);
  EXPECT_EQ(stored.id, identity);
  EXPECT_FALSE(stored.token.empty());
  EXPECT_EQ(stored.authProvider, FirebaseAuthProvider::Anonymously);
  EXPECT_TRUE(signInFailures.empty());
}

TEST_F(LoginTest, TheLoginRequestTellsTheClientsVersionDeviceAndBalanceData) {
  // Has to be set before Connect, because the request is expected to report the battle the player
  // is in.
  gameUi.currentView = ViewType::Battle;
  Connect();
  // The request alone matters here, so the test neither answers the question about the unknown
  // user nor waits for a login.
  ASSERT_TRUE(PumpUntilReceived(1));
  const nlohmann::json body = Body(0);
  EXPECT_EQ(body["version"], std::string(eng::AppVersion) + ".aos");
  EXPECT_EQ(body["deviceId"], sdk::Device::UniqueIdentifier());
  EXPECT_EQ(body["deviceModel"], sdk::Device::Model());
  EXPECT_EQ(body["balanceVersion"], BalanceDataManager::Require().Version());
  EXPECT_EQ(body["continueBattle"], true);
}

TEST_F(LoginTest, ARestartLogsInWithWhatTheDeviceKept) {
  FirstStart();
  const std::string identity = authService->CurrentUser()->uid;
  Restart();
  Mark();
  // FirstStart left the count at 1 and Restart does not touch it; without the reset the wait below
  // would end at once.
  loginSucceeded = 0;
  Connect();
  ASSERT_TRUE(PumpUntilLoggedIn());
  // Leaves time for a surplus request to arrive, so that the exact list below would catch a second
  // login.
  Pump(ms(50));
  EXPECT_EQ(Received(), Strings{"LoginReq"});
  EXPECT_EQ(Body(0)["authId"], identity);
  // The first response, from FirstStart, is still in the list; the restart's is the last.
  EXPECT_FALSE(loginResponses.back().isnew());
  EXPECT_EQ(Session::Require().UserId(), "user-1");
  EXPECT_TRUE(gameUi.shown.empty());
}

TEST_F(LoginTest, AfterLogoutTheNextConnectSignsInAnonymously) {
  FirstStart();
  const std::string identity = authService->CurrentUser()->uid;
  login->Logout();
  EXPECT_EQ(LocalAuthInfo::Load(), LocalAuthInfo::Null());
  EXPECT_FALSE(authService->CurrentUser().has_value());
  EXPECT_EQ(Client().ConnectionState(), ConnectionStates::Disconnected);
  EXPECT_EQ(Client().SocketManager(), nullptr);

  Mark();
  Connect();
  // The fresh identity has no account on the server, so this connection ends in the question and
  // not in a login.
  ASSERT_TRUE(PumpUntil([&] { return !gameUi.answers.empty(); }));
  EXPECT_EQ(Received(), Strings{"LoginReq"});
  EXPECT_NE(Body(0)["authId"], identity);
  EXPECT_TRUE(authService->CurrentUser()->isAnonymous);
}

TEST_F(LoginTest, AnAutomaticReconnectionLogsInAgainOnce) {
  FirstStart();
  Mark();
  ASSERT_EQ(server->Drop("close"), 1);
  // There is no Connect here: the client has to come back by itself. FirstStart counted one login,
  // so the reconnection's is the second.
  ASSERT_TRUE(PumpUntilLoggedIn(2));
  Pump(ms(100));
  EXPECT_EQ(Received(), Strings{"LoginReq"});
  EXPECT_EQ(loginSucceeded, 2);
  EXPECT_EQ(Client().ConnectionState(), ConnectionStates::Logined);
  EXPECT_EQ(Session::Require().UserId(), "user-1");
}

// Every refusal of a login, after a first start made the account: what the player sees, what
// the answer sends next, and whether the client leaves for the title scene.
TEST_F(LoginTest, TheLoginErrorTable) {
  // What the player does: Confirm presses the popup's single button, Yes and No answer a question,
  // and Nothing means the client carries on alone.
  enum class Press { Nothing, Confirm, Yes, No };
  struct Case {
    const char* name;
    int code;
    // How many logins in a row the server refuses with this code, and so how many failures the
    // loop waits for.
    int times;
    std::string shown;  // the first thing shown, "" for nothing
    Press press;
    Strings next;  // what the server receives after the refused login
    bool toTitle;
  };
  const Localization& texts = Localization::Current();
  const std::string maintenance = R"({"message":"back soon","startTime":0,"endTime":0})";
  const std::string invalidPassword = "yesno " + texts.Get(GameClientLogin::InvalidPasswordKey);
  // Code 11 shows where retrying ends. Refused once, the client sends another LoginReq by itself
  // and gets in. Refused twice, it stops with a popup, and the one LoginReq in its next list is
  // the retry.
  const std::vector<Case> cases = {
      {"invalid version", 10, 1, "confirm " + texts.GetFormat("CONTEXT_LOGIN_INVALID_VERSION", "ctx"), Press::Confirm, {},
       true},
      {"expired token", 11, 1, "", Press::Nothing, {"LoginReq"}, false},
      {"expired twice", 11, 2, "confirm " + texts.GetFormat("CONTEXT_LOGIN_ERROR", "ctx"), Press::Confirm, {"LoginReq"},
       true},
      {"wrong password, new account", 100, 1, invalidPassword, Press::Yes,
       {"CreateAccountReq", "LoginReq"}, false},
      {"wrong password, stored again", 100, 1, invalidPassword, Press::No,
       {"LoginReq"}, false},
      {"unknown user, new account", 300, 1, "yesno " + texts.Get("CONTEXT_LOGIN_USER_NOT_FOUND"), Press::Yes,
       {"CreateAccountReq", "LoginReq"}, false},
      {"unknown user, stored again", 300, 1, "yesno " + texts.Get("CONTEXT_LOGIN_USER_NOT_FOUND"), Press::No,
       {"LoginReq"}, false},
      {"internal error", 500, 1, "confirm " + texts.GetFormat("CONTEXT_LOGIN_ERROR", "ctx"), Press::Confirm, {}, true},
      {"maintenance", 501, 1, "", Press::Confirm, {}, true},
      {"unlisted", 202, 1, "confirm " + texts.GetFormat("CONTEXT_LOGIN_ERROR", "ctx"), Press::Confirm, {}, true},
  };
  FirstStart();
  // Set before the loop, since the store page opened during it is expected at this address.
  setenv("CARDLANE_STORE_URL", "https://store.example/cardlane", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one client and one device. A case that ended in a login leaves the client
    // connected, so this brings each case to the same start.
    Client().Disconnect();
    // For 501 the context is itself JSON, whose message the popup must begin with; for the other
    // codes it is plain text, which the expected error texts are formatted with.
    const std::string context = c.code == 501 ? maintenance : "ctx";
    server->SetScenario({{"rules",
                          {{{"request", "LoginReq"},
                            {"times", c.times},
                            {"reply", {{"code", c.code}, {"error", {{"context", context}, {"stack", "st"}}}}}}}}});
    Mark();
    // The checks below read the first question, the first text shown and the number of failures,
    // so leftovers from the previous case would be taken for this one's.
    gameUi.shown.clear();
    gameUi.answers.clear();
    gameUi.confirms.clear();
    gameUi.pressed = 0;
    loginFailures.clear();
    loginSucceeded = 0;

    Connect();
    ASSERT_TRUE(PumpUntil([&] { return static_cast<int>(loginFailures.size()) == c.times; }));
    // The failure is counted as soon as it is raised; these extra frames let the popup appear and
    // would let one refusal too many be counted.
    Pump(ms(50));
    EXPECT_EQ(loginFailures, std::vector<Protocol::ResponseCode>(c.times, static_cast<Protocol::ResponseCode>(c.code)));
    if (c.shown.empty() && c.press == Press::Nothing) {
      EXPECT_TRUE(gameUi.shown.empty());
    } else if (!c.shown.empty()) {
      ASSERT_FALSE(gameUi.shown.empty());
      EXPECT_EQ(gameUi.shown.front(), c.shown);
    } else {
      // Maintenance is the case that lands here: it lists no text but still has a popup to
      // confirm. Searching backwards from position 0 makes this a test of how the popup begins,
      // leaving the rest of its text open.
      ASSERT_EQ(gameUi.shown.size(), 1U);
      EXPECT_EQ(gameUi.shown.front().rfind("confirm back soon\n", 0), 0U) << gameUi.shown.front();
    }
    // A case without a press is left out, because its retry may already have logged in by now.
    if (c.press != Press::Nothing) {
      EXPECT_EQ(Client().ConnectionState(), ConnectionStates::Logining) << "until the player answers";
    }

    switch (c.press) {
      case Press::Nothing:
        break;
      case Press::Confirm:
        gameUi.PressConfirm();
        break;
      case Press::Yes:
        gameUi.answers.at(0)(Result::Yes);
        break;
      case Press::No:
        gameUi.answers.at(0)(Result::No);
        break;
    }
    if (c.toTitle) {
      // Scene changes are recorded in the same list as popups, so the title scene must be the last
      // entry.
      EXPECT_EQ(gameUi.shown.back(), "scene bootstrap");
      EXPECT_EQ(Client().ConnectionState(), ConnectionStates::Disconnected);
      EXPECT_EQ(Client().SocketManager(), nullptr);
    } else {
      // The rule is used up after the refusals counted above, so this login is answered by the
      // server's own accounts.
      EXPECT_TRUE(PumpUntilLoggedIn()) << "the answer leads to a login";
    }
    Pump(ms(50));
    Strings received = Received();
    // Drops the first refused login, which the table leaves out. A refusal was waited for, so the
    // list is not empty. For the token expired twice, two LoginReq become the one expected.
    received.erase(received.begin());
    EXPECT_EQ(received, c.next);
  }
  unsetenv("CARDLANE_STORE_URL");
  // Over all ten cases the page is opened exactly once.
  EXPECT_EQ(storePage->Opened(), Strings{"https://store.example/cardlane"});
}

TEST_F(LoginTest, AnExpiredTokenIsSentAgainFreshlyMinted) {
  FirstStart();
  Client().Disconnect();
  server->SetScenario(
      {{"rules", {{{"request", "LoginReq"}, {"times", 1}, {"reply", {{"code", 11}}}}}}});
  Mark();
  loginSucceeded = 0;
  Connect();
  ASSERT_TRUE(PumpUntilLoggedIn());
  EXPECT_EQ(Received(), (Strings{"LoginReq", "LoginReq"}));
  // The retry must stay with the same user and not fall back to a new anonymous identity, which
  // would have no account.
  EXPECT_EQ(Body(0)["authId"], Body(1)["authId"]);
  EXPECT_TRUE(gameUi.shown.empty());
}

// The built-in document, one version on.
nlohmann::json NextBalanceDocument() {
  auto document = nlohmann::json::parse(
      eng::FileIO::ReadText(eng::AppPaths::BuiltInDataRoot() / "balance" / "balanceData.json").value());
  // The tests tell by the version whether the document was taken over: a built-in 5 would become
  // 6.
  document["version"] = document["version"].get<int>() + 1;
  return document;
}

class LoginWithBalanceDataTest : public LoginClientTest {
 protected:
  nlohmann::json AccountOptions() const override {
    // The document travels as a string inside the options, hence the dump, and not as nested JSON.
    return {{"key", TestKey}, {"balanceData", NextBalanceDocument().dump()}, {"notices", {"first", "second"}}};
  }
};

TEST_F(LoginWithBalanceDataTest, TheLoginCompletesOnceTheServersBalanceDataIsInPlace) {
  // Read before the login, which replaces the balance data.
  const int builtIn = BalanceDataManager::Require().Version();
  FirstStart();
  // Strictly later, where a login without balance data has both in the same frame. FirstStart
  // sends two LoginReq, and the processed frame is that of the last.
  EXPECT_GT(loginSucceedFrame, loginProcessedFrame) << "after the worker's result";
  EXPECT_EQ(BalanceDataManager::Require().Version(), builtIn + 1);
  EXPECT_EQ(*Session::Require().Notices(), (Strings{"first", "second"}));
}

// One that does not parse, and one that parses but that the battle could not play.
std::string BrokenBalanceDocument(bool parses) {
  if (!parses) return "{\"version\": ";
  // The version is still one on, so it is the content alone that makes this document unacceptable.
  nlohmann::json document = NextBalanceDocument();
  document["common"]["tickPerSecond"] = 0;
  return document.dump();
}

class LoginWithBrokenBalanceDataTest : public LoginClientTest, public ::testing::WithParamInterface<bool> {
 protected:
  nlohmann::json AccountOptions() const override {
    return {{"key", TestKey}, {"balanceData", BrokenBalanceDocument(GetParam())}};
  }
};

// Runs the test twice: false gives the text that breaks off, true the document that parses but has
// a tick rate of 0.
INSTANTIATE_TEST_SUITE_P(UnparsableOrInconsistent, LoginWithBrokenBalanceDataTest, ::testing::Bool());

TEST_P(LoginWithBrokenBalanceDataTest, ABalanceDocumentThatFailsLeadsBackToTheTitle) {
  const int builtIn = BalanceDataManager::Require().Version();
  // FirstStart cannot be used here, as it waits for a completed login and this one never
  // completes. The question is answered by hand instead.
  Connect();
  ASSERT_TRUE(PumpUntil([&] { return !gameUi.answers.empty(); }));
  gameUi.answers.at(0)(Result::Yes);
  ASSERT_TRUE(PumpUntil([&] { return !gameUi.confirms.empty(); }));
  Pump(ms(50));
  EXPECT_EQ(loginSucceeded, 0);
  // The server accepted the login, so the connection counts as logged in although no success was
  // raised; the popup's button is what ends it.
  EXPECT_EQ(Client().ConnectionState(), ConnectionStates::Logined);
  EXPECT_EQ(BalanceDataManager::Require().Version(), builtIn);
  const std::string& popup = gameUi.shown.back();
  // Compares only the first 10 bytes of the text, so whatever the popup fills in further on does
  // not matter.
  EXPECT_EQ(popup.rfind("confirm " + Localization::Current().Get("ERROR_BalanceDataUpdateFailed").substr(0, 10), 0), 0U)
      << popup;

  gameUi.PressConfirm();
  EXPECT_EQ(gameUi.shown.back(), "scene bootstrap");
  EXPECT_EQ(Client().ConnectionState(), ConnectionStates::Disconnected);
}

class LoginBindingTest : public LoginClientTest {
 protected:
  nlohmann::json AccountOptions() const override {
    const nlohmann::json bind = {{"authType", 2}, {"authId", "other"}, {"authToken", "pw2"}};
    // Seeds a second account that already owns the identity "other", for the test to run into. The
    // explicit arrays keep a single element a list.
    const nlohmann::json user = {{"userId", "other-user"}, {"binds", nlohmann::json::array({bind})}};
    return {{"key", TestKey}, {"seed", nlohmann::json::array({user})}};
  }
};

TEST_F(LoginBindingTest, ABindingOfThisAccountJoinsTheSessionAndOneOfAnotherOnlyTheDevice) {
  FirstStart();
  const LocalAuthInfo firstBind = LocalAuthInfo::Load();

  // No account owns "typed", so it is added to the logged-in account and the event is raised.
  login->BindAccount(AuthType::Id, "typed", "pw");
  ASSERT_TRUE(PumpUntil([&] { return accountBinded == 1; }));
  Pump(ms(50));
  ASSERT_TRUE(Session::Require().FindAccountBind(AuthType::Id).has_value());
  EXPECT_EQ(Session::Require().FindAccountBind(AuthType::Id)->authId, "typed");
  // The device keeps the account's first identity.
  EXPECT_EQ(LocalAuthInfo::Load(), firstBind);

  // This identity belongs to the seeded account. No binding event comes, so the test waits for the
  // device's stored credentials to change.
  login->BindAccount(AuthType::Id, "other", "pw2");
  ASSERT_TRUE(PumpUntil([&] { return LocalAuthInfo::Load().id == "other"; }));
  Pump(ms(50));
  EXPECT_EQ(LocalAuthInfo::Load(), (LocalAuthInfo{AuthType::Id, "other", "pw2", FirebaseAuthProvider::Anonymously}));
  EXPECT_EQ(accountBinded, 1);
  // The first identity and "typed"; "other" has not joined the session.
  EXPECT_EQ(Session::Require().GetContext().accountBinds->size(), 2U);
  EXPECT_TRUE(gameUi.shown.empty());
}

TEST_F(LoginTest, ADevelopmentRunPlaysAsAGuestWithoutTheSignInService) {
  // Has to come before Connect. The setting is static and outlives the client, so it also holds
  // after the Restart below, until TearDown switches it off.
  GameClientLogin::SetDevelopmentRun(true);
  Connect();
  ASSERT_TRUE(PumpUntilLoggedIn());
  // With nothing stored, the account is created straight away: no refused login comes first and no
  // question is asked.
  EXPECT_EQ(Received(), (Strings{"CreateAccountReq", "LoginReq"}));
  EXPECT_EQ(Body(0)["authType"], 1);
  EXPECT_EQ(Body(0)["authId"], "");
  EXPECT_FALSE(authService->CurrentUser().has_value());
  const LocalAuthInfo guest = LocalAuthInfo::Load();
  EXPECT_EQ(guest.type, AuthType::Guest);
  EXPECT_EQ(Body(1)["authId"], guest.id);

  Restart();
  Mark();
  Connect();
  // The count still stands at 1 from before the restart, so the second login is the one to wait
  // for.
  ASSERT_TRUE(PumpUntilLoggedIn(2));
  EXPECT_EQ(Received(), Strings{"LoginReq"});
  EXPECT_EQ(Body(0)["authType"], 1);
  EXPECT_EQ(Body(0)["authId"], guest.id);
}

}  // namespace
}  // namespace e2e
