/*
 * Finishes a login attempt, either by filling the session and announcing success or by choosing a
 * dialog or retry for the refusal. Success may wait for a balance update, so its callbacks check
 * that the attempt is still the current one. The dialogs lead back to the title scene, to a new
 * account or to another login with stored credentials.
 */
#include "net/requests/Login.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "foundation/balance/BalanceDataManager.h"
#include "foundation/balance/BalanceDataSettings.h"
#include "foundation/events/EventBus.h"
#include "foundation/localization/Localization.h"
#include "net/GameClient.h"
#include "net/GameClientLogin.h"
#include "net/GameUi.h"
#include "net/LocalAuthInfo.h"
#include "net/Session.h"
#include "net/sdk/AnalyticsUtils.h"
#include "platform/sdk/StorePage.h"

namespace GameRequest {
namespace {

// The session cannot start: back to the title scene, where the player may connect again.
void ReturnToTitle() {
  GameClient::Instance().Disconnect();
  GameUi::Current().ChangeScene("bootstrap");
}

// Yes makes a new account; No tries the stored credentials again.
void AskForNewAccount(std::string text, std::uint64_t attempt) {
  GameUi::Current().YesNo(std::move(text), [attempt](GameUi::Result result) {
    GameClientLogin& login = GameClientLogin::Instance();
    // The dialog may be answered after another attempt has begun; an outdated answer then does
    // nothing.
    if (!login.IsCurrent(attempt)) return;
    if (result == GameUi::Result::Yes) {
      login.CreateNewUserAsAnonymously();
    } else {
      login.Login(LocalAuthInfo::Load());
    }
  });
}

void OpenStorePage() {
  try {
    sdk::StorePage::OpenAppPage();
  } catch (const std::exception& error) {
    GameUi::Current().ShowError(error.what());
  }
}

}  // namespace

bool Login::HandleSuccess(const Protocol::LoginRes& response) {
  Session& session = Session::Require();
  session.Bind(response);
  session.SyncTick(response.time());
  session.SetNotices(std::make_shared<std::vector<std::string>>(response.notices().begin(), response.notices().end()));
  // Set before the balance update starts, because stillLoggedIn tests for this state when the
  // result arrives.
  GameClient::Instance().SetConnectionState(ConnectionStates::Logined);
  SDK::AnalyticsUtils::SetUserId(response.logindata().user().id());

  BalanceDataManager* balance = BalanceDataManager::Instance();
  // With server balance data switched off, an empty document or no manager, there is nothing to
  // wait for and the login completes at once.
  if (!BalanceDataSettings::UserServerBalanceData() || response.balancedata().empty() || balance == nullptr) {
    EventBus::Instance().loginSucceed.Raise(response);
    return true;
  }
  // The login completes once the new rules are in place; the result comes on a later frame, when
  // this connection may be gone already.
  auto completed = std::make_shared<const Protocol::LoginRes>(response);
  // Copied to a local so that the callbacks hold the number itself and do not depend on this
  // request object.
  const std::uint64_t attempt = _attempt;
  auto stillLoggedIn = [attempt] {
    return GameClientLogin::Instance().IsCurrent(attempt) &&
           GameClient::Instance().ConnectionState() == ConnectionStates::Logined;
  };
  balance->StartUpdate(response.balancedata())
      ->OnSuccess([completed, stillLoggedIn] {
        if (stillLoggedIn()) EventBus::Instance().loginSucceed.Raise(*completed);
      })
      .OnError([stillLoggedIn](const std::exception& error) {
        // A failure that belongs to an ended login is dropped, so it cannot send a newer one back
        // to the title.
        if (!stillLoggedIn()) return;
        GameUi::Current().Confirm(Localization::Current().GetFormat("ERROR_BalanceDataUpdateFailed", error.what()),
                                  ReturnToTitle);
      });
  return true;
}

bool Login::HandleError(Protocol::ResponseCode code, const Core::ErrorInfo& info) {
  // Raised before any handling, so listeners hear of every refusal, including those the common
  // step answers.
  EventBus::Instance().loginFailed.Raise(code);
  if (HandleCommonError(code, info)) return true;
  const Localization& texts = Localization::Current();
  switch (code) {
    case Protocol::InvalidVersion:
      GameUi::Current().Confirm(texts.GetFormat("CONTEXT_LOGIN_INVALID_VERSION", info.context), [] {
        ReturnToTitle();
        OpenStorePage();
      });
      return true;
    case Protocol::FireBaseTokenExpired:
      // The first expired token is retried without a dialog, and only for the current attempt. A
      // second one leaves the switch and gets the general error dialog.
      if (!_tokenRetry) {
        if (GameClientLogin::Instance().IsCurrent(_attempt)) GameClientLogin::Instance().RetryExpiredToken();
        return true;
      }
      break;
    case Protocol::InvalidPassword:
      AskForNewAccount(texts.Get(GameClientLogin::InvalidPasswordKey), _attempt);
      return true;
    case Protocol::UserNotFound:
      AskForNewAccount(texts.Get("CONTEXT_LOGIN_USER_NOT_FOUND"), _attempt);
      return true;
    default:
      break;
  }
  GameUi::Current().Confirm(texts.GetFormat("CONTEXT_LOGIN_ERROR", info.context), ReturnToTitle);
  return true;
}

}  // namespace GameRequest
