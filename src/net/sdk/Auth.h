#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/singletons/Singleton.h"
#include "net/AuthType.h"
#include "platform/sdk/AuthUser.h"

namespace sdk {
class AppleSignIn;
}

// The app's wrappers of the platform services (sign-in, rewarded ads, analytics); the services
// themselves are in namespace sdk.
namespace SDK {

// The player's identity at the sign-in service, Google sign-in and Apple sign-in, behind three
// small jobs (sign in, link a provider, unlink one) that each report exactly once, on the main
// thread, through their success or their failure callback. Every job's work is bracketed by
// firebaseAsyncWorkStarted and firebaseAsyncWorkEnded, which the loading indicator turns into a
// blocker; a failure found before the work started still raises the end.
//
// The one component of its type, kept across scene loads; it drives the Apple sign-in manager
// once per frame. Main thread only.
class Auth final : public Singleton<Auth> {
 public:
  enum class ErrorCode : std::int32_t {
    Failed = 0,
    Canceled = 1,
    NotSigned = 2,
    NotLinked = 3,
    AlreadyLinked = 4,
    CredentialAlreadyInUse = 5,
  };

  class FirebaseSignInProcessor;
  class FirebaseLinkProcessor;
  class FirebaseUnlinkProcessor;

  // The one in the scene; made on an object "Auth" and initialised when there is none. Needs a
  // running engine.
  static Auth& Instance();

  // Once: gives Google sign-in its configuration (an ID token for the web client id of the
  // settings) unless it has one, and takes the platform's Apple sign-in manager.
  void Initialize();
  bool IsInitialized() const { return _initialized; }

  // The signed-in identity, or none.
  static std::optional<sdk::AuthUser> CurrentUser();

  // New jobs; chain OnSuccess and OnFail, then Run.
  static std::shared_ptr<FirebaseSignInProcessor> SignInAsync();
  static std::shared_ptr<FirebaseLinkProcessor> LinkAsync();
  static std::shared_ptr<FirebaseUnlinkProcessor> UnlinkAsync();

  // Signs out of the service and of Google sign-in.
  static void SignOut();

  // Whether the signed-in identity has a provider entry of that provider (entries of unknown
  // providers count as Anonymously).
  static bool IsLinkedProvider(FirebaseAuthProvider provider);
  // Whether the signed-in identity has an entry of a provider other than Anonymously.
  static bool HasLinkedProvider();
  // The display name of the identity's first entry of that provider; empty when there is none.
  static std::string GetDisplayName(FirebaseAuthProvider provider);

  // The Apple sign-in manager the jobs log in with.
  sdk::AppleSignIn& AppleAuthManager();

 private:
  void OnAwake() override;
  void Update() override;

  bool _initialized = false;
  std::shared_ptr<sdk::AppleSignIn> _appleAuthManager;
};

}  // namespace SDK
