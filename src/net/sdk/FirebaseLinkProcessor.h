#pragma once

#include "net/sdk/AuthJob.h"

namespace SDK {

// Links Google or Apple to the signed-in identity; on success the identity is reloaded before the
// callback runs, so that IsLinkedProvider already tells.
class Auth::FirebaseLinkProcessor final : public AuthJob<Auth::FirebaseLinkProcessor> {
 public:
  static std::shared_ptr<FirebaseLinkProcessor> Create();

  // False when nothing was started: no identity is signed in or the provider is linked already
  // (both reported through the failure callback), or the provider has no link here (no callback).
  bool Run(FirebaseAuthProvider provider);

 private:
  FirebaseLinkProcessor() = default;

  void LinkGoogle();
  void LinkApple();
  void SucceedAfterReload();
};

}  // namespace SDK
