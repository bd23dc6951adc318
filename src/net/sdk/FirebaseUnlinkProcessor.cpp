/*
 * Removes one provider from the signed-in identity. Run looks up the provider's entry, has the
 * service unlink it, and reloads the identity before reporting success, whatever the reload's
 * outcome.
 */
#include "net/sdk/FirebaseUnlinkProcessor.h"

#include <algorithm>

#include "net/sdk/FirebaseUtils.h"
#include "platform/sdk/AuthService.h"

namespace SDK {

std::shared_ptr<Auth::FirebaseUnlinkProcessor> Auth::FirebaseUnlinkProcessor::Create() {
  return std::shared_ptr<FirebaseUnlinkProcessor>(new FirebaseUnlinkProcessor());
}

bool Auth::FirebaseUnlinkProcessor::Run(FirebaseAuthProvider provider) {
  CheckFirstRun();
  RaiseWorkStarted();
  const auto user = sdk::AuthService::Current().CurrentUser();
  if (!user) {
    // Returns true although the service was not asked: the failure callback has already run, and
    // the end of the work was raised with it.
    RaiseFail(ErrorCode::NotSigned, {});
    return true;
  }
  const auto entry = std::find_if(user->providerData.begin(), user->providerData.end(), [&](const sdk::UserInfo& info) {
    return FirebaseUtils::ConvertToProviderType(info.providerId) == provider;
  });
  if (entry == user->providerData.end()) {
    RaiseFail(ErrorCode::NotLinked, {});
    return true;
  }
  // The service gets the id string of the entry found, not the enum value, because unknown ids
  // also convert to Anonymously.
  sdk::AuthService::Current().UnlinkAsync(
      entry->providerId, [self = shared_from_this()](const sdk::TaskResult<sdk::AuthUser>& unlink) {
        if (unlink.IsCanceled()) return self->RaiseFail(ErrorCode::Canceled, {});
        if (unlink.IsFaulted()) return self->RaiseFail(ErrorCode::Failed, FirebaseUtils::BuildErrorMessage(unlink.Error()));
        sdk::AuthService::Current().ReloadUserAsync([self](const sdk::TaskResult<>&) { self->RaiseSuccess(); });
      });
  return true;
}

}  // namespace SDK
