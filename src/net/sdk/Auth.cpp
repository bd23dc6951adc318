/*
 * Holds the one sign-in component and answers questions about the signed-in identity. Instance
 * finds or makes the component, Initialize prepares Google and Apple sign-in once, and Update then
 * drives the Apple manager. The queries ask the service for the current user on each call and
 * search its provider entries, so no copy here can go stale. The jobs are only created here; their
 * work is in the processors.
 */
#include "net/sdk/Auth.h"

#include <algorithm>

#include "net/sdk/FirebaseLinkProcessor.h"
#include "net/sdk/FirebaseSignInProcessor.h"
#include "net/sdk/FirebaseUnlinkProcessor.h"
#include "net/sdk/FirebaseUtils.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/AppleSignIn.h"
#include "platform/sdk/AuthService.h"
#include "platform/sdk/GoogleSignIn.h"
#include "platform/sdk/Settings.h"

namespace SDK {
namespace {

// The first matching entry wins. The pointer leads into user.providerData, so the caller must keep
// that user alive while using it.
const sdk::UserInfo* FindEntry(const sdk::AuthUser& user, FirebaseAuthProvider provider) {
  const auto found = std::find_if(user.providerData.begin(), user.providerData.end(), [&](const sdk::UserInfo& info) {
    return FirebaseUtils::ConvertToProviderType(info.providerId) == provider;
  });
  return found == user.providerData.end() ? nullptr : &*found;
}

}  // namespace

Auth& Auth::Instance() {
  if (Auth* found = Singleton<Auth>::Instance()) return *found;
  Auth& made = eng::GameObject::Create("Auth").AddComponent<Auth>();
  made.Initialize();
  return made;
}

void Auth::OnAwake() { eng::Object::DontDestroyOnLoad(GetGameObject()); }

void Auth::Initialize() {
  if (_initialized) return;
  _initialized = true;
  sdk::GoogleSignIn& google = sdk::GoogleSignIn::Current();
  if (!google.Configuration()) {
    sdk::GoogleSignInConfiguration configuration;
    configuration.webClientId = sdk::Settings::GoogleWebClientId();
    configuration.requestIdToken = true;
    google.Configure(std::move(configuration));
  }
  // Called ahead of Installed with its result unused; the component then keeps the shared pointer
  // Installed returns.
  sdk::AppleSignIn::Current();
  _appleAuthManager = sdk::AppleSignIn::Installed();
}

sdk::AppleSignIn& Auth::AppleAuthManager() {
  // Instance does not initialise a component it finds in the scene, so this makes sure the manager
  // was taken before it is dereferenced. Later calls return at once.
  Initialize();
  return *_appleAuthManager;
}

void Auth::Update() {
  // The pointer is null until Initialize has run; frames before that are skipped.
  if (_appleAuthManager) _appleAuthManager->Update();
}

std::optional<sdk::AuthUser> Auth::CurrentUser() { return sdk::AuthService::Current().CurrentUser(); }

std::shared_ptr<Auth::FirebaseSignInProcessor> Auth::SignInAsync() { return FirebaseSignInProcessor::Create(); }
std::shared_ptr<Auth::FirebaseLinkProcessor> Auth::LinkAsync() { return FirebaseLinkProcessor::Create(); }
std::shared_ptr<Auth::FirebaseUnlinkProcessor> Auth::UnlinkAsync() { return FirebaseUnlinkProcessor::Create(); }

void Auth::SignOut() {
  sdk::AuthService::Current().SignOut();
  // Google sign-in keeps an account of its own, which signing out of the service alone would leave
  // in place.
  sdk::GoogleSignIn::Current().SignOut();
}

bool Auth::IsLinkedProvider(FirebaseAuthProvider provider) {
  const auto user = CurrentUser();
  return user && FindEntry(*user, provider) != nullptr;
}

bool Auth::HasLinkedProvider() {
  const auto user = CurrentUser();
  // No entries at all gives false, the same as being signed out.
  return user && std::any_of(user->providerData.begin(), user->providerData.end(), [](const sdk::UserInfo& info) {
           return FirebaseUtils::ConvertToProviderType(info.providerId) != FirebaseAuthProvider::Anonymously;
         });
}

std::string Auth::GetDisplayName(FirebaseAuthProvider provider) {
  const auto user = CurrentUser();
  if (!user) return {};
  const sdk::UserInfo* entry = FindEntry(*user, provider);
  return entry ? entry->displayName : std::string();
}

}  // namespace SDK
