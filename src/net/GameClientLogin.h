#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "foundation/events/EventBus.h"
#include "foundation/singletons/Singleton.h"
#include "net/AuthType.h"
#include "net/LocalAuthInfo.h"
#include "net/Session.h"
#include "net/sdk/Auth.h"
#include "platform/engine/Lifetime.h"

namespace GameRequest {
class Login;
class CreateAccount;
class BindAccount;
}  // namespace GameRequest

// Who the player is, proven at every connect: sign in to the sign-in service with the provider the
// device remembers (anonymously when nothing is stored), log in with that identity's ID token, and
// create a game account on a fresh anonymous identity when the player asks for one. Also the
// account binding and logout. On the game client's object; main thread only.
//
// Each connect is a login attempt of its own: what a sign-in, a balance update or a popup of an
// earlier attempt reports after the connection dropped or was replaced is ignored, so a
// reconnection logs in exactly once.
class GameClientLogin final : public Singleton<GameClientLogin> {
 public:
  // The question that the InvalidPassword answer asks.
  static constexpr std::string_view InvalidPasswordKey = "CONTEXT_INVALID_STORED_PASSWORD";

  // The one on the game client's object; added there when missing. Fills the client's login step
  // and makes the session store its credentials in "auth".
  static GameClientLogin& Instance();

  // A development run signs in as a guest or with a stored id instead of the sign-in service.
  // There is no development editor on this platform: off unless a test or a tool turns it on.
  static bool IsDevelopmentRun();
  static void SetDevelopmentRun(bool on);

  // LoginReq with the credentials as given, this client's version, device and balance version,
  // and whether it logs in again during a battle.
  std::shared_ptr<GameRequest::Login> Login(AuthType authType, std::string authId, std::string authToken);
  std::shared_ptr<GameRequest::Login> Login(const LocalAuthInfo& info);
  // CreateAccountReq; a missing id or token goes as empty text.
  std::shared_ptr<GameRequest::CreateAccount> CreateNewUser(AuthType authType, std::string authId = {},
                                                            std::string authToken = {});
  // BindAccountReq of a further identity for the logged-in account.
  std::shared_ptr<GameRequest::BindAccount> BindAccount(AuthType authType, std::string authId,
                                                        std::string authToken = {});

  // Signs in with the provider, then logs in with the identity; a failed sign-in raises
  // firebaseSignInFailed with "\n" and the code's name. False, and nothing else happens, when the
  // sign-in could not start.
  bool SignInWithFirebase(FirebaseAuthProvider provider);
  // Signs out, signs in afresh with the provider, then creates an account with that identity.
  void CreateAccountWithFirebase(FirebaseAuthProvider provider);
  // A new account: a fresh anonymous identity, or a guest in a development run.
  void CreateNewUserAsAnonymously();
  // Forgets the stored credentials, signs out and disconnects.
  void Logout();

  // The login the server refused with FireBaseTokenExpired, sent again once with a freshly minted
  // token (in a development run: with the stored credentials).
  void RetryExpiredToken();

  // The number of the current login attempt; it changes whenever a connection starts, is made or
  // ends.
  std::uint64_t Attempt() const { return _attempt; }
  bool IsCurrent(std::uint64_t attempt) const { return attempt == _attempt; }

 private:
  void OnAwake() override;
  void OnDestroy() override;

  // The login step of every connect.
  void OnConnected();
  void NextAttempt() { ++_attempt; }
  // A sign-in job whose failure raises firebaseSignInFailed, for this attempt only.
  std::shared_ptr<SDK::Auth::FirebaseSignInProcessor> SignInJob();

  std::uint64_t _attempt = 0;
  std::shared_ptr<Session::CredentialStore> _credentialStore;
  EventSubscriptions _events;
  eng::LifetimeSource _lifetime;
};
