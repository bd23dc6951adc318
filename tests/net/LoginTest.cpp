/*
 * Exercises sign-in, logout, account binding and login answers, mostly for what must not change
 * when something goes wrong. The fake sign-in service answers only when the test runs the
 * scheduler, so a test can place an event between the start of a sign-in and its outcome. Answers
 * to requests are passed to Process directly, which lets their exceptions reach the test. The
 * results are then read from the credential store, the connection state, the session and the
 * events the fixture records.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "net/GameClientLogin.h"
#include "net/LocalAuthInfo.h"
#include "net/requests/BindAccount.h"
#include "net/requests/Login.h"
#include "net/support/Acks.h"
#include "net/support/RecordingGameUi.h"
#include "net/support/SessionWorld.h"
#include "platform/core/MemorySecureStore.h"
#include "platform/sdk/FakeAuthService.h"
#include "platform/sdk/ManualScheduler.h"
#include "protocol/MessageCodec.h"

namespace {

using net_test::OkAck;

using Strings = std::vector<std::string>;
using Op = sdk::FakeAuthService::Operation;

// The login logic without a server: a client that never connects, the sign-in service faked on a
// scheduler the test runs, and the device's store in memory.
class LoginLogicTest : public ::testing::Test {
 protected:
  LoginLogicTest() {
    LocalAuthInfo::SetStore(store);
    auth->SetToken("id-token");
    login = &GameClientLogin::Instance();
    subscriptions.Add(EventBus::Instance().firebaseSignInFailed.Subscribe(
        [this](const std::string& text) { signInFailures.push_back(text); }));
    subscriptions.Add(EventBus::Instance().loginSucceed.Subscribe([this](const Protocol::LoginRes&) { ++loginSucceeded; }));
  }
  // Both setters are static, so what they hold would outlast the fixture; clearing them keeps one
  // test's credentials away from the next.
  ~LoginLogicTest() override {
    Session::SetCredentialStore(nullptr);
    LocalAuthInfo::SetStore(nullptr);
  }

  SessionWorld world;
  std::shared_ptr<eng::MemorySecureStore> store = std::make_shared<eng::MemorySecureStore>();
  // Declared before the fake service, which is built from it; members are initialised in this
  // order.
  std::shared_ptr<sdk::ManualScheduler> scheduler = std::make_shared<sdk::ManualScheduler>();
  std::shared_ptr<sdk::FakeAuthService> auth = std::make_shared<sdk::FakeAuthService>(scheduler);
  sdk::ScopedService<sdk::AuthService> installAuth{auth};
  RecordingGameUi ui;
  GameClientLogin* login = nullptr;
  Strings signInFailures;
  int loginSucceeded = 0;
  // Declared last so that it is destroyed first: the handlers write to signInFailures and
  // loginSucceeded, which must exist for as long as they are subscribed.
  EventSubscriptions subscriptions;
};

TEST_F(LoginLogicTest, AFailedSignInTellsItsCodeOnlyWhileItsConnectionLasts) {
  auth->Script(Op::SignInAnonymously, sdk::FakeAuthOutcome::Canceled());
  // True says only that the sign-in has begun; its outcome arrives when the scheduler runs.
  EXPECT_TRUE(login->SignInWithFirebase(FirebaseAuthProvider::Anonymously));
  scheduler->RunUntilIdle();
  EXPECT_EQ(signInFailures, Strings{"\nCanceled"});

  // The connection ends before the service answers: its sign-in has nobody left to tell.
  auth->Script(Op::SignInAnonymously, sdk::FakeAuthOutcome::Failed(sdk::AuthError::NetworkRequestFailed));
  EXPECT_TRUE(login->SignInWithFirebase(FirebaseAuthProvider::Anonymously));
  EventBus::Instance().disconnected.Raise();
  scheduler->RunUntilIdle();
  EXPECT_EQ(signInFailures, Strings{"\nCanceled"});

  // Refused at once with false. The scheduler is run all the same, to show that no failure text
  // follows later.
  EXPECT_FALSE(login->SignInWithFirebase(FirebaseAuthProvider::Facebook)) << "no sign-in with Facebook here";
  scheduler->RunUntilIdle();
  EXPECT_EQ(signInFailures.size(), 1U);
}

TEST_F(LoginLogicTest, LogoutForgetsTheCredentialsAndTheIdentity) {
  LocalAuthInfo{AuthType::Firebase, "uid", "token", FirebaseAuthProvider::Google}.Save();
  auth->SetCurrentUser(sdk::AuthUser{"uid", "", false, {}});
  login->Logout();
  // Checked without running the scheduler, so the store, the signed-in user and the connection
  // state must all be settled when Logout returns.
  EXPECT_EQ(LocalAuthInfo::Load(), LocalAuthInfo::Null());
  EXPECT_FALSE(auth->CurrentUser().has_value());
  EXPECT_EQ(GameClient::Instance().ConnectionState(), ConnectionStates::Disconnected);
}

TEST_F(LoginLogicTest, ABindingOfAnUnknownKindIsRefusedAndTheDevicesCredentialsStay) {
  const LocalAuthInfo kept{AuthType::Firebase, "uid", "token", FirebaseAuthProvider::Anonymously};
  kept.Save();
  Protocol::BindAccountRes response;
  response.mutable_accountbind()->set_userid("u-1");
  // 7 is the unknown kind. The ids are filled in so that the refusal points to the kind and not to
  // an empty field.
  response.mutable_accountbind()->set_authtype(7);
  response.mutable_accountbind()->set_authid("id");
  GameRequest::BindAccount request{Protocol::BindAccountReq()};
  // The kind has to be checked before anything is saved, or the credentials stored above would
  // already be overwritten when the exception leaves.
  EXPECT_THROW(request.Process(OkAck(response)), std::runtime_error);
  EXPECT_EQ(LocalAuthInfo::Load(), kept);
}

TEST_F(LoginLogicTest, ALoginResponseWithoutThePlayerLeavesTheClientLoggingIn) {
  GameClient::Instance().SetConnectionState(ConnectionStates::Logining);
  Protocol::LoginRes response;
  response.set_servername("test");
  GameRequest::Login request(Protocol::LoginReq(), login->Attempt());
  // The steps of a successful login must wait until the player has been read: after the throw the
  // state is still Logining, the session is unbound, no success was raised and the store is empty.
  EXPECT_THROW(request.Process(OkAck(response)), std::exception);
  EXPECT_EQ(GameClient::Instance().ConnectionState(), ConnectionStates::Logining);
  EXPECT_FALSE(world.session().IsBinded());
  EXPECT_EQ(loginSucceeded, 0);
  EXPECT_EQ(LocalAuthInfo::Load(), LocalAuthInfo::Null());
}

// The server's context and the failure's message reach the player in either language.
TEST(LoginTexts, TextsWithADetailShowIt) {
  for (const auto language : {Localization::English, Localization::Korean}) {
    Localization table;
    table.Load(language);
    // A translation that lost its placeholder fails here even though its key exists.
    for (const char* key : {"CONTEXT_LOGIN_INVALID_VERSION", "CONTEXT_LOGIN_ERROR", "ERROR_BalanceDataUpdateFailed",
                            "ERROR_FAILED_TO_LOAD_AD"}) {
      EXPECT_NE(table.GetFormat(key, "detail-42").find("detail-42"), std::string::npos) << language << ": " << key;
    }
    // No detail is passed for these, so only their presence is checked.
    for (const char* key : {"CONTEXT_LOGIN_USER_NOT_FOUND", "ADMOB_ALREADY_SHOWING", "ADMOB_EMPTY_ADUNIT",
                            "ERROR_AdWatchCanceled"}) {
      EXPECT_TRUE(table.Contains(key)) << language << ": " << key;
    }
  }
}

}  // namespace
