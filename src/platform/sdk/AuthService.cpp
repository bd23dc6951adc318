/*
 * Supplies the default authentication service, a LocalAuthService newly made on each call.
 */
#include "platform/sdk/AuthService.h"

#include "platform/sdk/LocalAuthService.h"

namespace sdk {

std::shared_ptr<AuthService> AuthService::MakeDefault() { return std::make_shared<LocalAuthService>(); }

}  // namespace sdk
