#include "net/requests/BindAccount.h"

#include <stdexcept>
#include <string>

#include "foundation/events/EventBus.h"
#include "net/LocalAuthInfo.h"
#include "net/ProtoBufConverter.h"
#include "net/Session.h"

namespace GameRequest {

bool BindAccount::HandleSuccess(const Protocol::BindAccountRes& response) {
  const Protocol::AccountBind& bind = response.accountbind();
  // Stored credentials of an unknown kind would read back as nothing stored: the device's own are
  // kept rather than lost.
  if (bind.authtype() < static_cast<int>(AuthType::None) || bind.authtype() > static_cast<int>(AuthType::Firebase)) {
    throw std::runtime_error("BindAccountRes.accountBind has an unknown authType " + std::to_string(bind.authtype()));
  }
  LocalAuthInfo{static_cast<AuthType>(bind.authtype()), bind.authid(), bind.authtoken(),
                FirebaseAuthProvider::Anonymously}
      .Save();
  Session& session = Session::Require();
  if (bind.userid() == session.UserId()) {
    session.AddAccountBind(ProtoBufConverter::Convert(bind));
    EventBus::Instance().accountBinded.Raise();
  }
  return true;
}

}  // namespace GameRequest
