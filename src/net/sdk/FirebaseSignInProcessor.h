#pragma once

#include <string>

#include "net/sdk/AuthJob.h"

namespace SDK {

// Signs in to the service and fetches the identity's ID token, always minted afresh: the game
// server checks it on every login. An identity that is signed in already, whatever its provider,
// is reloaded; otherwise the provider's sign-in runs (Anonymously, Google or Apple).
class Auth::FirebaseSignInProcessor final
    : public AuthJob<Auth::FirebaseSignInProcessor, const std::string& /*userId*/, const std::string& /*idToken*/> {
 public:
  static std::shared_ptr<FirebaseSignInProcessor> Create();

  // False, and no callback runs, only when no identity is signed in and the provider has no
  // sign-in here (Facebook); the end of the work is raised all the same.
  bool Run(FirebaseAuthProvider provider);

 private:
  FirebaseSignInProcessor() = default;

  void ReloadSignedInUser();
  void SignInAnonymously();
  void SignInWithGoogle();
  void SignInWithApple();
  void SignInWithCredential(const sdk::Credential& credential);
  // Success with the user once a freshly minted token comes.
  void FinishWithNewToken(const std::string& userId);
};

}  // namespace SDK
