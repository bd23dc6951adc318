#pragma once

#include "net/sdk/AuthJob.h"

namespace SDK {

// Unlinks a provider from the signed-in identity; on success the identity is reloaded before the
// callback runs.
class Auth::FirebaseUnlinkProcessor final : public AuthJob<Auth::FirebaseUnlinkProcessor> {
 public:
  static std::shared_ptr<FirebaseUnlinkProcessor> Create();

  // Always true: every outcome is reported through a callback.
  bool Run(FirebaseAuthProvider provider);

 private:
  FirebaseUnlinkProcessor() = default;
};

}  // namespace SDK
