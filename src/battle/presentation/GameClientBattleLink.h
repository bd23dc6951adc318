#pragma once

#include "battle/presentation/BattleServer.h"
#include "battle/simulation/BattleTransport.h"
#include "platform/engine/Lifetime.h"

// The battle's road to the game server: the screen's requests and the lockstep's, sent through
// GameClient::Instance(). Answers that arrive after the link is gone are dropped.
class GameClientBattleLink final : public BattleServer, public BattleTransport {
 public:
  void StartBattle() override;
  void EndBattle(const BattleEndReport& report, std::function<void()> onAccepted) override;
  void GetBattleResult(const std::string& battleId) override;
  void PauseBattle(bool pause) override;
  void LeaveBattle(std::function<void()> onLeft) override;

  void SynchronizeBattle(const Core::BattleStepData& step, SuccessCallback onSuccess, ErrorCallback onError) override;
  void ReportAlive() override;
  void SwitchToSingleBattle(SuccessCallback onSuccess, ErrorCallback onError) override;
  void ReportCorruptBattle(std::vector<std::string> logs) override;

 private:
  eng::LifetimeSource _lifetime;
};
