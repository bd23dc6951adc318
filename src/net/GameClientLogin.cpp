/*
 * Takes the player from a joined socket to a queued login. GameClient runs the installed login
 * step after each connect; a development run then reuses the stored identity, while other runs
 * sign in through Firebase, whose success callback pushes the Login or CreateAccount request.
 * Sign-in callbacks capture the attempt number they started under and act only while IsCurrent
 * accepts it, so an answer meant for an earlier connection is dropped.
 */
#include "net/GameClientLogin.h"

#include "foundation/ViewType.h"
#include "foundation/balance/BalanceDataManager.h"
#include "net/GameClient.h"
#include "net/GameClientRequests.h"
#include "net/GameUi.h"
#include "net/LocalAuthInfoStore.h"
#include "net/Session.h"
#include "net/requests/BindAccount.h"
#include "net/requests/CreateAccount.h"
#include "net/requests/Login.h"
#include "net/sdk/FirebaseSignInProcessor.h"
#include "net/sdk/FirebaseUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/Device.h"

namespace {

// Off unless SetDevelopmentRun turns it on; shared by the whole process.
bool developmentRun = false;

}  // namespace

GameClientLogin& GameClientLogin::Instance() {
  // A new one goes on GameClient's own object, which is kept across scene loads.
  if (GameClientLogin* found = Singleton<GameClientLogin>::Instance()) return *found;
  return GameClient::Instance().GetGameObject().AddComponent<GameClientLogin>();
}

bool GameClientLogin::IsDevelopmentRun() { return developmentRun; }
void GameClientLogin::SetDevelopmentRun(bool on) { developmentRun = on; }

void GameClientLogin::OnAwake() {
  // GameClient keeps this step even after the component is destroyed, so the token is tested
  // before anything of this object is touched.
  GameClient::Instance().SetLoginStep([token = _lifetime.Token(), this] {
    if (token.IsAlive()) OnConnected();
  });
  _credentialStore = std::make_shared<LocalAuthInfoStore>();
  Session::SetCredentialStore(_credentialStore);
  EventBus& bus = EventBus::Instance();
  // A connection being opened or lost ends the current attempt; otherwise a slow sign-in from
  // before could log in on the next connection.
  _events.Add(bus.connectStarted.Subscribe([this] { NextAttempt(); }));
  _events.Add(bus.disconnected.Subscribe([this] { NextAttempt(); }));
}

void GameClientLogin::OnDestroy() {
  // Ended first, so callbacks still held by sign-in jobs or by GameClient find the token dead.
  _lifetime.End();
  _events.Clear();
  // A store that somebody else has installed since then is left in place.
  if (Session::GetCredentialStore() == _credentialStore) Session::SetCredentialStore(nullptr);
}

void GameClientLogin::OnConnected() {
  // Must come before the login or sign-in below, which copy _attempt.
  NextAttempt();
  const LocalAuthInfo stored = LocalAuthInfo::Load();
  if (IsDevelopmentRun()) {
    // A stored None or Firebase identity is not replayed in a development run; a new guest account
    // is created instead.
    if (stored.type == AuthType::Guest || stored.type == AuthType::Id) {
      Login(stored);
    } else {
      CreateNewUserAsAnonymously();
    }
    return;
  }
  // The stored type, id and token are not used here: the sign-in service knows the identity.
  if (!SignInWithFirebase(stored.authProvider)) CreateNewUserAsAnonymously();
}

std::shared_ptr<GameRequest::Login> GameClientLogin::Login(AuthType authType, std::string authId,
                                                           std::string authToken) {
  Protocol::LoginReq request;
  request.set_authtype(static_cast<int>(authType));
  request.set_authid(std::move(authId));
  request.set_authtoken(std::move(authToken));
  request.set_version(sdk::Device::AppVersion() + ".aos");
  const BalanceDataManager* balance = BalanceDataManager::Instance();
  // Without a balance manager the version goes out as 0.
  request.set_balanceversion(balance ? balance->Version() : 0);
  request.set_deviceid(sdk::Device::UniqueIdentifier());
  request.set_devicemodel(sdk::Device::Model());
  // Set when the login happens with the battle view showing, as after a connection lost in
  // mid-battle.
  request.set_continuebattle(GameUi::Current().CurrentViewType() == ViewType::Battle);
  // The request also carries the attempt it was made under, which the account requests below do
  // not.
  return GameClientRequests::Pushed(std::make_shared<GameRequest::Login>(request, _attempt));
}

std::shared_ptr<GameRequest::Login> GameClientLogin::Login(const LocalAuthInfo& info) {
  return Login(info.type, info.id, info.token);
}

std::shared_ptr<GameRequest::CreateAccount> GameClientLogin::CreateNewUser(AuthType authType, std::string authId,
                                                                          std::string authToken) {
  Protocol::CreateAccountReq request;
  request.set_authtype(static_cast<int>(authType));
  request.set_authid(std::move(authId));
  request.set_authtoken(std::move(authToken));
  request.set_deviceid(sdk::Device::UniqueIdentifier());
  return GameClientRequests::Pushed(std::make_shared<GameRequest::CreateAccount>(request));
}

std::shared_ptr<GameRequest::BindAccount> GameClientLogin::BindAccount(AuthType authType, std::string authId,
                                                                      std::string authToken) {
  Protocol::BindAccountReq request;
  request.set_authtype(static_cast<int>(authType));
  request.set_authid(std::move(authId));
  request.set_authtoken(std::move(authToken));
  return GameClientRequests::Pushed(std::make_shared<GameRequest::BindAccount>(request));
}

// The common start of the sign-in paths: the job comes back with its failure handler attached but
// not started. The caller adds its own OnSuccess and then calls Run, in that order, so that an
// early result finds its handler.
std::shared_ptr<SDK::Auth::FirebaseSignInProcessor> GameClientLogin::SignInJob() {
  auto job = SDK::Auth::SignInAsync();
  // The event carries a newline and the error code's name; the job's own message is ignored.
  job->OnFail([token = _lifetime.Token(), this, attempt = _attempt](SDK::Auth::ErrorCode code, const std::string&) {
    if (token.IsAlive() && IsCurrent(attempt)) EventBus::Instance().firebaseSignInFailed.Raise("\n" + std::string(SDK::FirebaseUtils::ErrorCodeName(code)));
  });
  return job;
}

bool GameClientLogin::SignInWithFirebase(FirebaseAuthProvider provider) {
  auto job = SignInJob();
  job->OnSuccess([token = _lifetime.Token(), this, attempt = _attempt](const std::string& userId,
                                                                        const std::string& idToken) {
    if (token.IsAlive() && IsCurrent(attempt)) Login(AuthType::Firebase, userId, idToken);
  });
  // OnConnected takes false as its cue to create an anonymous account instead.
  return job->Run(provider);
}

void GameClientLogin::CreateAccountWithFirebase(FirebaseAuthProvider provider) {
  // The previous identity is signed out before the job runs, so the new account does not start
  // from it.
  SDK::Auth::SignOut();
  auto job = SignInJob();
  job->OnSuccess([token = _lifetime.Token(), this, attempt = _attempt](const std::string& userId,
                                                                        const std::string& idToken) {
    if (token.IsAlive() && IsCurrent(attempt)) CreateNewUser(AuthType::Firebase, userId, idToken);
  });
  job->Run(provider);
}

void GameClientLogin::CreateNewUserAsAnonymously() {
  if (IsDevelopmentRun()) {
    CreateNewUser(AuthType::Guest);
  } else {
    CreateAccountWithFirebase(FirebaseAuthProvider::Anonymously);
  }
}

// Logs in again and marks the request as a token retry. Unlike OnConnected, it never falls back to
// creating an account, so the player's existing identity is not replaced.
void GameClientLogin::RetryExpiredToken() {
  if (IsDevelopmentRun()) {
    Login(LocalAuthInfo::Load())->SetTokenRetry(true);
    return;
  }
  auto job = SignInJob();
  job->OnSuccess([token = _lifetime.Token(), this, attempt = _attempt](const std::string& userId,
                                                                        const std::string& idToken) {
    if (token.IsAlive() && IsCurrent(attempt)) Login(AuthType::Firebase, userId, idToken)->SetTokenRetry(true);
  });
  job->Run(LocalAuthInfo::Load().authProvider);
}

void GameClientLogin::Logout() {
  // Overwrites the stored identity before the connection closes, so a later connect does not load
  // the old one.
  LocalAuthInfo::Null().Save();
  SDK::Auth::SignOut();
  // Needed here because GameClient::Disconnect raises no disconnected event, so the subscription
  // from OnAwake would not end the attempt.
  NextAttempt();
  GameClient::Instance().Disconnect();
}
