/*
 * Forwards the battle's calls to GameClient. Where the caller wants to hear of the outcome, Chain
 * hooks its callbacks to the returned request under the token of _lifetime, which ties them to
 * this link. The other calls are sent without a handler here.
 */
#include "battle/presentation/GameClientBattleLink.h"

#include <utility>

#include "battle/simulation/BattleEndRules.h"
#include "net/GameClient.h"

namespace {

// A template because the requests differ in response type, which the generic lambda accepts and
// ignores. An empty callback registers no handler, so an empty function is never called.
template <class Request, class Callback>
void Chain(Request& request, const eng::LifetimeToken& owner, Callback onSuccess,
           BattleTransport::ErrorCallback onError) {
  if (onSuccess) {
    request.OnSuccess(owner, [done = std::move(onSuccess)](const auto&) {
      done();
      return true;
    });
  }
  if (onError) {
    // The caller's bool goes back to the request unchanged, whereas the success handler above
    // reports true each time.
    request.OnError(owner, [fail = std::move(onError)](Protocol::ResponseCode code, const Core::ErrorInfo&) {
      return fail(code);
    });
  }
}

}  // namespace

void GameClientBattleLink::StartBattle() { GameClient::Instance().StartBattle(); }

void GameClientBattleLink::EndBattle(const BattleEndReport& report, std::function<void()> onAccepted) {
  const auto request = GameClient::Instance().EndBattle(report.winner, report.wave, report.randomState,
                                                        report.playTime, report.score);
  // Without an error callback a failure is not reported through this link; onAccepted runs on
  // success only.
  Chain(*request, _lifetime.Token(), std::move(onAccepted), nullptr);
}

void GameClientBattleLink::GetBattleResult(const std::string& battleId) { GameClient::Instance().GetBattleResult(battleId); }

void GameClientBattleLink::PauseBattle(bool pause) { GameClient::Instance().PauseBattle(pause); }

void GameClientBattleLink::LeaveBattle(std::function<void()> onLeft) {
  const auto request = GameClient::Instance().LeaveBattle();
  Chain(*request, _lifetime.Token(), std::move(onLeft), nullptr);
}

void GameClientBattleLink::SynchronizeBattle(const Core::BattleStepData& step, SuccessCallback onSuccess,
                                             ErrorCallback onError) {
  const auto request = GameClient::Instance().SynchronizeBattle(step);
  // Both outcomes reach the caller here, and its error callback gets the response code alone,
  // without the ErrorInfo.
  Chain(*request, _lifetime.Token(), std::move(onSuccess), std::move(onError));
}

void GameClientBattleLink::ReportAlive() { GameClient::Instance().ReportAlive(); }

void GameClientBattleLink::SwitchToSingleBattle(SuccessCallback onSuccess, ErrorCallback onError) {
  const auto request = GameClient::Instance().SwitchToSingleBattle();
  Chain(*request, _lifetime.Token(), std::move(onSuccess), std::move(onError));
}

void GameClientBattleLink::ReportCorruptBattle(std::vector<std::string> logs) {
  GameClient::Instance().ReportCorruptBattle(logs);
}
