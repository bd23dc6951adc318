/*
 * Turns the account response into a login call; the plain cast needs AuthType numbered as the
 * protocol's authtype.
 */
#include "net/requests/CreateAccount.h"

#include "net/GameClientLogin.h"

namespace GameRequest {

bool CreateAccount::HandleSuccess(const Protocol::CreateAccountRes& response) {
  GameClientLogin::Instance().Login(static_cast<AuthType>(response.authtype()), response.authid(),
                                    response.authtoken());
  return true;
}

}  // namespace GameRequest
